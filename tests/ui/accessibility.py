#!/usr/bin/python3
"""The game as a screen reader finds it on the desktop's accessibility bus.

Run by accessibility.sh inside a session bus of its own, in an X server:
    accessibility.py PROGRAM XKEYS SCORES_FILE

Reads the tree through pyatspi (names, roles, states, relations, access
keys), reads the Top 10 of a table that somebody wrote with control
characters, a name of a thousand characters and a score of eleven digits,
listens for the events that a screen reader speaks while a game is played
by keys (a new game, a pause, going on, the score's value, the game's end),
and reads the Top 10 of the high-score window as a table.
"""
import os
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

PROGRAM, XKEYS, SCORES = sys.argv[1:4]
SPAWN_POINTS = int(sys.argv[4])  # the first score of a game
TITLE = "VORLEK Classic 2.0"
failures = []
events = []  # (type, role, name, detail1)


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what, flush=True)
    return condition


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(condition, seconds=30):
    """Waits, handling the bus's events, until condition() is true."""
    end = time.monotonic() + seconds
    while True:
        pump()
        try:
            result = condition()
        except Exception:  # an object that went away while it was read
            result = None
        if result:
            return result
        if time.monotonic() > end:
            return None
        time.sleep(0.05)


def heard(event):
    try:
        events.append((event.type, event.source.getRoleName(), event.source.name, event.detail1))
    except Exception:
        pass


def walk(accessible):
    yield accessible
    for i in range(accessible.childCount):
        child = accessible.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def find(root, role, name=None):
    for accessible in walk(root):
        if accessible.getRoleName() == role and (name is None or accessible.name == name):
            return accessible
    return None


def related(accessible, relation):
    for r in accessible.getRelationSet():
        if r.getRelationType().value_nick == relation:
            return [r.getTarget(i) for i in range(r.getNTargets())]
    return []


def has(accessible, state):
    return accessible.getState().contains(state)


def keys(*names):
    subprocess.run([XKEYS, "key", TITLE, *names], check=True)


def announced(words):
    """A notification shown with these words, as a screen reader speaks it."""
    return any(t == "object:state-changed:showing" and role == "notification" and name == words and d == 1
               for t, role, name, d in events)


def app_named(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            return app
    return None


# A table that whoever may write it filled with control characters (C0, DEL
# and the C1 ones that Windows-1252 leaves undefined), a name of a thousand
# characters and a score of eleven digits; its scores of 0 leave place 1 to
# the game played below.
rows = [(b"ctl\x01\x1b[31mRED\x07bell\x7f", b"0"), (b"c1\x81\x9d", b"0"), (b"W" * 1000, b"0")]
rows += [(b"Anonymous", b"0")] * 6 + [(b"Ten", b"99999999999")]
with open(SCORES, "wb") as table_file:
    table_file.write(b"".join(b'"%s","%s"\r\n' % row for row in rows))
CONTROLS = re.compile("[\x00-\x1f\x7f-\x9f]")

# Listening from before the program starts, so that it sends these from the first.
pyatspi.Registry.registerEventListener(heard, "object:state-changed:showing", "object:state-changed:checked",
                                       "object:property-change:accessible-name",
                                       "object:property-change:accessible-value")
game = subprocess.Popen([PROGRAM, "--scores", SCORES])
try:
    app = wait_for(lambda: app_named("vorlek"))
    if not app:
        sys.exit("the program never showed on the accessibility bus")
    frame = wait_for(lambda: find(app, "frame", TITLE))
    check(frame is not None, "a frame named " + TITLE)
    subprocess.run([XKEYS, "wait", TITLE, "30"], check=True, stdout=subprocess.DEVNULL)

    print("--- names, roles and relations", flush=True)
    area = find(frame, "canvas", "Game")
    if check(area is not None, "the game area: a canvas named Game"):
        check(has(area, pyatspi.STATE_FOCUSABLE), "the game area takes the keyboard")
        check(area.description == "No game yet. F2 starts one.", "the game area tells: [%s]" % area.description)
    for caption_name, shown in (("Score:", "0"), ("Lines:", "0"), ("Level:", "No level")):
        caption = find(frame, "label", caption_name)
        if not check(caption is not None, "a caption " + caption_name):
            continue
        targets = related(caption, "label-for")
        if check(len(targets) == 1, caption_name + " labels one read-out"):
            check(targets[0].name == shown, caption_name + " labels [%s]" % targets[0].name)
            check([c.name for c in related(targets[0], "labelled-by")] == [caption_name],
                  "the read-out after %s is labelled by it" % caption_name)
    score = related(find(frame, "label", "Score:"), "label-for")[0]
    check(score.queryValue().currentValue == 0, "the score's value is 0 at start")

    bar = find(frame, "menu bar")
    check(bar is not None and bar.name == "Menu bar", "the menu bar is named")
    # Each title of the bar, and each submenu's item, opens a popup menu of its name.
    for menu in ("Menu", "Options", "Levels", "Figur Color", "Hight Score", "About"):
        check(find(bar, "popup menu", menu) is not None, "a menu named " + menu)
    for role, name, checked in (("radio button", "Sound", True), ("radio button", "No Sound", False),
                                ("radio button", "Game With All Levels", False),
                                ("radio button", "Game With Only First Level", True),
                                ("radio button", "Different colors", True), ("check box", "Pause", False),
                                ("check box", "Pause When Away", True), ("check box", "Full Screen", False)):
        item = find(bar, role, name)
        if check(item is not None, "%s is a %s" % (name, role)):
            check(has(item, pyatspi.STATE_CHECKED) == checked, "%s %s checked" % (name, "is" if checked else "is not"))
    titles = [bar.getChildAtIndex(i) for i in range(bar.childCount)]
    bindings = [title.queryAction().getKeyBinding(0) for title in titles]
    check(bindings == ["Alt+M", "Alt+O", "Alt+H", "Alt+A"], "the menus' access keys: %s" % bindings)

    print("--- the Top 10 of a table with control characters and long texts", flush=True)
    top_ten = find(bar, "menu item", "Top 10")
    if check(top_ten is not None, "an item Top 10"):
        top_ten.queryAction().doAction(0)
        dialog = wait_for(lambda: find(app, "dialog", "Hight Score"))
        table = find(dialog, "table") if dialog else None
        if check(table is not None, "the Top 10 opens as a table"):
            t = table.queryTable()
            cells = [[t.getAccessibleAt(r, c) for c in range(3)] for r in range(10)]
            check(not any(CONTROLS.search(cell.name + cell.description) for row in cells for cell in row),
                  "no cell says a control character")
            check(cells[0][1].name == "Name ctl  [31mRED bell ", "controls as blanks: [%s]" % cells[0][1].name)
            check(cells[1][1].name == "Name c1  ", "C1 controls as blanks: [%s]" % cells[1][1].name)
            long_name = cells[2][1]
            check(long_name.name.startswith("Name WWW") and long_name.name.endswith("\u2026")
                  and len(long_name.name) < 60, "a long name cut as the window cuts it: [%s]" % long_name.name)
            check("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW" not in long_name.description,
                  "and nothing more told of it: %d characters" % len(long_name.description))
            long_score = cells[9][2].name
            check(long_score.startswith("Score 999") and long_score.endswith("\u2026")
                  and len(long_score) < len("Score 99999999999"), "a long score cut visibly: [%s]" % long_score)
        subprocess.run([XKEYS, "close", "Hight Score"], check=True)
        check(wait_for(lambda: find(app, "dialog", "Hight Score") is None), "the Top 10 closes")

    print("--- a game's events", flush=True)
    all_levels = find(bar, "radio button", "Game With All Levels")
    action = all_levels.queryAction()
    action.doAction([action.getName(i) for i in range(action.nActions)].index("Toggle"))
    check(wait_for(lambda: has(all_levels, pyatspi.STATE_CHECKED)), "Game With All Levels chosen through its action")
    check(wait_for(lambda: any(t == "object:state-changed:checked" and n == "Game With Only First Level" and d == 0
                               for t, _, n, d in events)), "its partner's mark is said to be cleared")

    keys("F2")
    check(wait_for(lambda: announced("New game, level 1")), "a new game is announced with its level")
    check(wait_for(lambda: any(t == "object:property-change:accessible-value" and n == str(SPAWN_POINTS)
                               for t, _, n, _ in events)), "the score's new value is sent")
    check(wait_for(lambda: score.queryValue().currentValue == SPAWN_POINTS),
          "the score's value is %d" % SPAWN_POINTS)
    keys("p")
    check(wait_for(lambda: announced("Paused")), "the pause is announced")
    check(wait_for(lambda: area.description.startswith("Paused. Falling: ")), "the game area tells: [%s]" % area.description)
    keys("p")
    check(wait_for(lambda: announced("Resumed")), "going on is announced")

    # Each Down drops the falling piece to the bottom, and the next comes in
    # (SPAWN_POINTS more) or the game ends; the well fills in the middle.
    game_end = re.compile(r"You loose Score: (\d+)\. (Place 1 in the Top 10|Not in the Top 10)")

    def ended():
        return any(role == "notification" and game_end.fullmatch(n) for _, role, n, _ in events)

    end = time.monotonic() + 120
    while time.monotonic() < end and not ended():
        before = score.queryValue().currentValue
        keys("Down")
        wait_for(lambda: ended() or score.queryValue().currentValue > before)
    said = [game_end.fullmatch(n) for t, role, n, d in events if role == "notification" and game_end.fullmatch(n) and d == 1]
    if check(said, "the game's end is announced"):
        final = said[-1].group(1)
        check(int(final) > 0, "with the final score: [%s]" % final)
        check(said[-1].group(2) == "Place 1 in the Top 10", "and its place in an empty table: [%s]" % said[-1].group(2))

        print("--- the high-score window", flush=True)
        dialog = wait_for(lambda: find(app, "dialog", "Hight Score"))
        if check(dialog is not None, "the high-score window is a dialog named Hight Score"):
            table = find(dialog, "table")
            if check(table is not None, "the Top 10 is a table"):
                t = table.queryTable()
                check((t.nRows, t.nColumns) == (10, 3), "10 rows of 3 columns: %s" % ((t.nRows, t.nColumns),))
                headers = [t.getColumnHeader(c).name for c in range(3)]
                check(headers == ["Num", "Name", "Score"], "the column headers: %s" % headers)
                # Each cell says its column's header first, so that a row read out whole tells what is what.
                check([t.getAccessibleAt(0, c).name for c in (0, 2)] == ["Num 1", "Score " + final],
                      "place 1 holds the new score: %s" % [t.getAccessibleAt(0, c).name for c in (0, 2)])
                check(t.getAccessibleAt(9, 0).name == "Num 10", "the last row is place 10")
            box = find(dialog, "text", "Your name")
            if check(box is not None, "the name box is named"):
                check(box.description == "Place 1, score " + final, "the name box tells where: [%s]" % box.description)

    print("--- the About window", flush=True)
    about_item = find(bar, "menu item", "About Myself...")
    if check(about_item is not None, "an item About Myself..."):
        action = about_item.queryAction()
        action.doAction(0)
        about = wait_for(lambda: find(app, "dialog", "About..."))
        check(about is not None, "the About window is a dialog named About...")
finally:
    game.terminate()
    game.wait(30)

print("accessibility: %s" % ("all as expected" if not failures else "%d failures" % len(failures)))
sys.exit(1 if failures else 0)
