#!/usr/bin/python3
"""A blind player's game, as Orca speaks it.

Run by screen_reader.sh inside a session bus of its own, under openbox:
    screen_reader.py PROGRAM XKEYS SCRATCH_DIR LANGUAGE

Starts Orca with its debug log, where it writes every utterance as
"SPEECH OUTPUT: '...'" whether or not a speech server sounds it, then the
game, and plays as a blind player does, by keys alone. After each step what
Orca has said since the step began must hold the step's utterances, in their
order; other things said between them (the keys echoed, say) are let be.
The game's own state is read over the accessibility bus only to know when a
piece has landed, so that the next key waits for it.
"""
import os
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

PROGRAM, XKEYS, SCRATCH, LANGUAGE = sys.argv[1:5]
TITLE = "VORLEK Classic 2.0"
LOG = os.path.join(SCRATCH, "orca.log")
failures = []

# Orca writes its debug log through a buffer that fills before a line
# reaches the file; opened line-buffered, each utterance is there once said.
RUN_ORCA = r"""
import builtins, runpy, sys
log, prefs = sys.argv[1:3]
_open = builtins.open
def open_line_buffered(file, mode="r", buffering=-1, *args, **kwargs):
    if file == log and "w" in mode:
        buffering = 1
    return _open(file, mode, buffering, *args, **kwargs)
builtins.open = open_line_buffered
sys.argv = ["/usr/bin/orca", "--debug-file", log, "--user-prefs", prefs]
runpy.run_path("/usr/bin/orca", run_name="__main__")
"""

# The words Orca and the game say, in the language of the run. Orca's own
# words (roles, states) are its translation's; the game's are ours.
WORDS = {
    "en": {
        "frame": TITLE + " frame.",
        "area": "Game canvas.",
        "area name": "Game.",
        "no game": "No game yet. F2 starts one.",
        "new game": "notification New game.",
        "paused": "notification Paused.",
        "resumed": "notification Resumed.",
        "over, no place": r"notification You loose Score: (\d+)\. Not in the Top 10\.",
        "over, place 1": r"notification You loose Score: (\d+)\. Place 1 in the Top 10\.",
        "over": r"The game is over\. F2 starts a new one\. Score: (\d+)\.",
        # Options, a key at a time, and what each brings.
        "options": [
            ("alt+o", ["Sound.", "selected radio button"]),
            ("Down", ["No Sound.", "not selected radio button"]),
            ("Down", ["Levels."]),
            ("Right", ["Game With All Levels.", "not selected radio button"]),
            ("Down", ["Game With Only First Level.", "selected radio button"]),
            ("Escape", "Levels"),
            ("Down", ["Figur Color."]),
            ("Right", ["One color.", "not selected radio button"]),
            ("Down", ["Different colors.", "selected radio button"]),
            ("Escape", "Figur Color"),
            ("Down", ["Pause When Away check box checked."]),
            ("Down", ["Full Screen check box not checked."]),
        ],
        "menu": [("alt+m", ["New Game."]), ("Down", ["Pause check box not checked."])],
        "dialog": "Hight Score dialog.",
        "name box": "Your name text.",
        "where": r"Place 1, score (\d+)\.",
        "save failed": r"alert Hight Score\.",
        "why": r"The high score could not be saved\.\s+.*No such file or directory\.",
        "try again": "Try again push button.",
        "saved": "notification Saved, place 1.",
        "scores menu": "alt+h",
        "top 10 item": "Top 10.",
        "ok": "OK push button.",
        "table": ["Hight Score.", "table with 10 rows 3 columns"],
        "row": [r"Num {place}\.", r"Name {name}\.", r"Score {score}\."],
        "empty name": "Anonymous",
        # The Keys window: each action with its key, and a refused key's reason.
        "keys dialog": "Keys dialog Choose an action, then press its new key.",
        "first action": "Move left: Left push button.",
        "second action": "Move right: Right push button.",
        "waiting": "notification Press the new key for Move right.",
        "refused": "notification F2 is the menus' key for New Game.",
        "taken": "notification Down is already the key of Drop fast.",
        "set": "notification Move right: D.",
    },
    "de": {
        "frame": TITLE + " Rahmen.",
        "area": "Spiel Leinwand.",
        "no game": "Noch kein Spiel. F2 beginnt eines.",
        "new game": "Benachrichtigung Neues Spiel.",
        "paused": "Benachrichtigung Pause.",
        "resumed": "Benachrichtigung Weiter.",
        "options": [("alt+o", ["Ton.", "ausgewählt Radioknopf"]), ("Down", ["Kein Ton.", "nicht ausgewählt Radioknopf"])],
        "dialog": "Bestenliste Dialog.",
        "ok": "OK Druckknopf.",
        "scores menu": "alt+b",
        "top 10 item": "Top 10.",
        "table": ["Bestenliste.", "Tabelle mit 10 Zeilen 3 Spalten"],
        "row": [r"Nr\. {place}\.", r"Name {name}\.", r"Punkte {score}\."],
        "empty name": "Anonymous",
    },
}[LANGUAGE]


class Speech:
    """What Orca has said, in order, read from its debug log as it grows."""

    UTTERANCE = re.compile(r"SPEECH OUTPUT: '(.*?)'(?: voice=\S+)?\s?\{[^}]*\}\n", re.S)

    def __init__(self, path):
        self.path = path
        self.file = None
        self.pending = ""
        self.said = []

    def read(self):
        if self.file is None:
            if not os.path.exists(self.path):
                return
            self.file = open(self.path, encoding="utf-8", errors="replace")
        self.pending += self.file.read()
        end = 0
        for match in self.UTTERANCE.finditer(self.pending):
            self.said.append(match.group(1))
            end = match.end()
        # Keep what may begin an utterance not yet whole.
        start = self.pending.find("SPEECH OUTPUT: '", end)
        self.pending = self.pending[start:] if start >= 0 else self.pending[-32:]


speech = Speech(LOG)


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(condition, seconds=60):
    """Waits, reading Orca's log and handling the bus, until condition() is true."""
    end = time.monotonic() + seconds
    while True:
        pump()
        speech.read()
        try:
            result = condition()
        except Exception:  # an object that went away while it was read
            result = None
        if result:
            return result
        if time.monotonic() > end:
            return None
        time.sleep(0.05)


def in_order(said, patterns):
    """The matches of patterns, each against a later utterance than the one before; None if any is missing."""
    matches = []
    at = 0
    for pattern in patterns:
        for i in range(at, len(said)):
            match = re.fullmatch(pattern, said[i], re.S)
            if match:
                matches.append(match)
                at = i + 1
                break
        else:
            return None
    return matches


def step(name, action, *patterns, seconds=60):
    """Does action, then waits until Orca has said what the patterns match, in order.
    Literal texts are escaped; a text given as re.compile'd is a pattern."""
    expected = [p.pattern if isinstance(p, re.Pattern) else re.escape(p) for p in patterns]
    speech.read()
    start = len(speech.said)
    action()
    matches = wait_for(lambda: in_order(speech.said[start:], expected), seconds)
    if matches is None:
        failures.append(name)
        print("FAIL: %s: expected, in order:" % name, flush=True)
        for p in expected:
            print("    " + p, flush=True)
        print("  heard:", flush=True)
        for s in speech.said[start:]:
            print("    " + repr(s), flush=True)
        return None
    print("ok: %s: %s" % (name, " | ".join(m.group(0) for m in matches)), flush=True)
    return matches


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what, flush=True)
    return condition


def keys(*names):
    """Presses and releases each key in the game's window, which takes the focus."""
    subprocess.run([XKEYS, "key", TITLE, *names], check=True)


def chord(*names):
    """Keys pressed in whatever window has the focus; a name may hold modifiers: alt+o."""
    subprocess.run(["xdotool", "key", "--delay", "100", *names], check=True)


def walk_menu(name, keys):
    """A menu read a key at a time, each key pressed once what the one before
    brought is heard; a key that closes a submenu, which Orca says nothing of,
    comes with the submenu's name and is followed once the submenu is gone."""
    for key, then in keys:
        if isinstance(then, str):
            chord(key)
            check(wait_for(lambda: not menu_showing(then)), "%s: %s closes %s" % (name, key, then))
        else:
            step("%s: %s" % (name, key), lambda: chord(key), *then)


def menu_showing(name):
    """Whether the game's menu of this name is on the screen, read over the bus."""
    for accessible in walk(game_app()):
        if accessible.getRoleName() == "popup menu" and accessible.name == name:
            return accessible.getState().contains(pyatspi.STATE_SHOWING)
    raise LookupError("no menu " + name)


def walk(accessible):
    yield accessible
    for i in range(accessible.childCount):
        child = accessible.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def game_app():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "vorlek":
            return app
    raise LookupError("the game is not on the accessibility bus")


def game_area():
    for accessible in walk(game_app()):
        if accessible.getRoleName() == "canvas":
            return accessible
    return None


def name_box_holds(name):
    """Whether the high-score window's name box, read over the bus, holds name."""
    for accessible in walk(game_app()):
        if accessible.getRoleName() == "text":
            text = accessible.queryText()
            if text.getText(0, text.characterCount) == name:
                return True
    return False


def shown_score(area):
    """The score the game area tells last in its description."""
    return int(re.findall(r"\d+", area.description)[-1])


class Game:
    """The program under Orca, with a score file of its own."""

    def __init__(self, scores):
        self.process = subprocess.Popen([PROGRAM, "--scores", scores])

    def land(self):
        """The window comes up with the keyboard on the game area."""
        return step("the window opens on the game area", lambda: None,
                    WORDS["frame"], WORDS["area"], WORDS["no game"])

    def play_to_the_end(self, over):
        """Drops every piece at once until the game ends; the game's end said as over."""
        area = wait_for(game_area)
        ended = lambda: in_order(speech.said[start:], [over])
        speech.read()
        start = len(speech.said)
        deadline = time.monotonic() + 180
        while not ended() and time.monotonic() < deadline:
            before = shown_score(area)
            chord("Down")
            wait_for(lambda: ended() or shown_score(area) != before, 30)
        matches = ended()
        if not check(matches, "the game's end is said: " + over):
            return None
        print("ok: the game's end: " + matches[0].group(0), flush=True)
        final = int(matches[0].group(1))
        check(final == shown_score(area), "the score said at the end is the game's: %d" % final)
        # Nothing else was said of the game while it was played: no step, move or piece.
        notes = [s for s in speech.said[start:] if s.startswith(WORDS["new game"].split()[0] + " ")]
        check(len(notes) == 1, "one notification in a game played without pause: %s" % notes)
        return final

    def end(self):
        self.process.terminate()
        self.process.wait(30)


def orca():
    prefs = os.path.join(SCRATCH, "orca")
    return subprocess.Popen(["/usr/bin/python3", "-c", RUN_ORCA, LOG, prefs],
                            stdout=open(os.path.join(SCRATCH, "orca.out"), "w"), stderr=subprocess.STDOUT)


def write_table(path, entries):
    with open(path, "wb") as f:
        for name, score in entries:
            f.write(b'"%s","%d"\r\n' % (name.encode(), score))


def english():
    # A table that a short game cannot enter, and a table in a folder still missing.
    full = os.path.join(SCRATCH, "full.Scores.sys")
    write_table(full, [("Zed", 30000 - 100 * i) for i in range(10)])
    later = os.path.join(SCRATCH, "later")
    empty = os.path.join(later, "Scores.sys")

    print("--- a game without a Top 10 place", flush=True)
    game = Game(full)
    game.land()
    step("F2 starts a game", lambda: keys("F2"), WORDS["new game"])
    step("F3 pauses it", lambda: keys("F3"), WORDS["paused"])
    step("F3 again goes on", lambda: keys("F3"), WORDS["resumed"])
    step("P pauses it", lambda: keys("p"), WORDS["paused"])
    step("P again goes on", lambda: keys("p"), WORDS["resumed"])
    game.play_to_the_end(WORDS["over, no place"])
    # Orca's where-am-I, the keypad's Enter: the game area by name, then what it tells.
    step("where-am-I on the game area tells the end and the score", lambda: chord("KP_Enter"), WORDS["area name"],
         re.compile(WORDS["over"]))

    print("--- the menus", flush=True)
    walk_menu("Options, each item with its mark", WORDS["options"])
    step("Escape closes the menus and gives the game its keys", lambda: chord("Escape"), WORDS["area"])
    walk_menu("Menu, Pause with its mark", WORDS["menu"])
    step("Escape closes it", lambda: chord("Escape"), WORDS["area"])

    print("--- the Keys window", flush=True)
    step("Options > Keys... opens it on its first action, with its key", lambda: chord("alt+o", "k"),
         WORDS["keys dialog"], WORDS["first action"])
    step("Tab reaches the next action, with its key", lambda: chord("Tab"), WORDS["second action"])
    step("Enter chooses it and the window asks for its key", lambda: chord("Return"), WORDS["waiting"])
    step("a key of the menus is refused, and what it clashes with is said", lambda: chord("F2"), WORDS["refused"])
    step("chosen again", lambda: chord("Return"), WORDS["waiting"])
    step("another action's key is refused, and whose it is is said", lambda: chord("Down"), WORDS["taken"])
    step("chosen again", lambda: chord("Return"), WORDS["waiting"])
    step("a free key is the action's, said with it", lambda: chord("d"), WORDS["set"])
    step("Escape leaves the keys as they were and gives the game its keys", lambda: chord("Escape"), WORDS["frame"])
    check(not os.path.exists(os.path.join(SCRATCH, "config", "vorlek", "vorlek.ini")) or
          b"[keys]" not in open(os.path.join(SCRATCH, "config", "vorlek", "vorlek.ini"), "rb").read(),
          "Escape kept no key")

    print("--- away and back", flush=True)
    other = subprocess.Popen(["xmessage", "-name", "elsewhere", "Another program"])
    subprocess.run(["xdotool", "search", "--sync", "--name", "elsewhere", "windowactivate", "--sync"], check=True,
                   stdout=subprocess.DEVNULL)
    # Back on the window, nothing is said of a dialog: none is open.
    step("the window taken back says only itself", lambda: keys("Shift_L"), WORDS["frame"], WORDS["area"])
    said = speech.said[-20:]
    check(not any("unfocused" in s for s in said), "no dialog is said to be open: %s" % said)
    other.terminate()
    game.end()

    print("--- a game with a place, its name saved, the Top 10 read", flush=True)
    game = Game(empty)
    game.land()
    step("F2 starts a game", lambda: keys("F2"), WORDS["new game"])
    final = game.play_to_the_end(WORDS["over, place 1"])
    where = step("the high-score window asks for the name", lambda: None,
                 WORDS["dialog"], WORDS["name box"], re.compile(WORDS["where"]))
    if where and final is not None:
        check(int(where[2].group(1)) == final, "the name box tells the game's score")
    # The folder is not there yet: the save fails and says why.
    chord("A", "n", "n", "a")
    check(wait_for(lambda: name_box_holds("Anna")), "the name is typed into the box")
    step("a failed save says why", lambda: chord("Return"),
         re.compile(WORDS["save failed"]), re.compile(WORDS["why"]), WORDS["try again"])
    os.mkdir(later)
    step("tried again, it is saved, and said where", lambda: chord("Return"), WORDS["saved"])
    with open(empty, "rb") as f:
        check(f.read().startswith(b'"Anna","%d"' % (final or 0)), "the table holds the entry")

    step("the menu of the Top 10", lambda: chord(WORDS["scores menu"]), WORDS["top 10 item"])
    step("Top 10 opens on its OK button", lambda: chord("Return"), WORDS["dialog"], WORDS["ok"])
    row = lambda place, name, score: [p.format(place=place, name=re.escape(name), score=score) for p in WORDS["row"]]
    step("Tab reaches the table, read from its first row", lambda: chord("Tab"),
         *WORDS["table"], *map(re.compile, row(1, "Anna", final)))
    for place in range(2, 11):
        step("Down reads place %d" % place, lambda: chord("Down"), *map(re.compile, row(place, WORDS["empty name"], 0)))
    step("Home goes back to the first", lambda: chord("Home"), *map(re.compile, row(1, "Anna", final)))
    step("Escape closes the table", lambda: chord("Escape"), WORDS["frame"])
    game.end()


def german():
    game = Game(os.path.join(SCRATCH, "Scores.sys"))
    game.land()
    step("F2", lambda: keys("F2"), WORDS["new game"])
    step("F3", lambda: keys("F3"), WORDS["paused"])
    step("F3 again", lambda: keys("F3"), WORDS["resumed"])
    # Held still while the menus and the table are read.
    step("P", lambda: keys("p"), WORDS["paused"])
    walk_menu("Options", WORDS["options"])
    step("Escape", lambda: chord("Escape"), WORDS["area"])
    step("the menu of the Top 10", lambda: chord(WORDS["scores menu"]), WORDS["top 10 item"])
    step("the Top 10", lambda: chord("Return"), WORDS["dialog"], WORDS["ok"])
    step("its table", lambda: chord("Tab"), *WORDS["table"],
         *map(re.compile, [p.format(place=1, name=WORDS["empty name"], score=0) for p in WORDS["row"]]))
    game.end()


reader = orca()
try:
    if not wait_for(lambda: speech.said or reader.poll() is not None, 120) or not speech.said:
        # Orca will not run beside another Orca of the same user (a reader already on this desktop).
        with open(os.path.join(SCRATCH, "orca.out"), errors="replace") as out:
            sys.exit("Orca said nothing%s:\n%s" % (" and ended" if reader.poll() is not None else "", out.read()))
    english() if LANGUAGE == "en" else german()
finally:
    reader.terminate()
    try:
        reader.wait(30)
    except subprocess.TimeoutExpired:
        reader.kill()

print("screen reader: %s" % ("all as expected" if not failures else "%d failures" % len(failures)))
sys.exit(1 if failures else 0)
