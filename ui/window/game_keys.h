// The game's keys as the window offers them: for each, its key on the
// keyboard, the gamepad's controls that press it, and the lines of the help
// and of About that tell the player of it. A key's script word and code, the
// recordings' format, are kKeyNames (vorlek/script_names.h).
//
// The lines are translated where they are used; lupdate reads this header
// for them.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include <QtCore/qnamespace.h>
#include <QtCore/qcoreapplication.h>

#include "vorlek/game.h"

namespace vorlek::ui {

// A gamepad's controls, by their places: A is the lowest of the four buttons
// on the right, B the right one, X the left one.
enum PadControl {
    kDpadLeft,
    kDpadRight,
    kDpadUp,
    kDpadDown,
    kStickLeft,
    kStickRight,
    kStickUp,
    kStickDown,
    kButtonA,
    kButtonB,
    kButtonX,
    kStart,
    kBack,
    kPadControlCount
};

//: A line of the help, which is at most 80 characters wide; a translation may take two lines.
inline constexpr const char* kHelpGameKeys =
    QT_TRANSLATE_NOOP("Help", "Left and Right move a piece, Up turns it, Down drops it, Q makes it a single block;");
//: A line of the game's keys, at most 31 characters: each key, then what it does.
inline constexpr const char* kAboutMoveAndTurn = QT_TRANSLATE_NOOP("vorlek::ui::AboutWindow", "Left Right move  Up turn");
//: A line of the game's keys, at most 31 characters: each key, then what it does.
inline constexpr const char* kAboutDropAndOneBlock = QT_TRANSLATE_NOOP("vorlek::ui::AboutWindow", "Down drop   Q one block");

struct GameKey {
    Key action;
    Qt::Key key;
    std::array<std::optional<PadControl>, 3> pad;  // in the game's window
    const char* helpLine;   // the line of --help that tells it, untranslated
    const char* aboutLine;  // the line of About that tells it, untranslated
};

// One row for each Key but Other, in the enum's order.
inline constexpr std::array<GameKey, kKeyCount - 1> kGameKeys{{
    {Key::Left, Qt::Key_Left, {kDpadLeft, kStickLeft}, kHelpGameKeys, kAboutMoveAndTurn},
    {Key::Right, Qt::Key_Right, {kDpadRight, kStickRight}, kHelpGameKeys, kAboutMoveAndTurn},
    {Key::Up, Qt::Key_Up, {kDpadUp, kStickUp, kButtonA}, kHelpGameKeys, kAboutMoveAndTurn},
    {Key::Down, Qt::Key_Down, {kDpadDown, kStickDown}, kHelpGameKeys, kAboutDropAndOneBlock},
    {Key::Q, Qt::Key_Q, {kButtonB, kButtonX}, kHelpGameKeys, kAboutDropAndOneBlock},
}};

// The pad's controls that are the window's own keys: Start and Back reach
// every window as the shortcuts they stand for; A, a game key in the game's
// window, is OK (Enter) in the others.
struct PadShortcut {
    PadControl control;
    Qt::Key key;
};
inline constexpr std::array<PadShortcut, 3> kPadShortcuts{{
    {kStart, Qt::Key_F3},
    {kBack, Qt::Key_F2},
    {kButtonA, Qt::Key_Return},
}};

namespace game_keys_check {
constexpr bool InKeyOrder() {
    for (std::size_t i = 0; i < kGameKeys.size(); ++i)
        if (kGameKeys[i].action != static_cast<Key>(i)) return false;
    return kGameKeys.size() == kKeyCount - 1 && Key::Other == static_cast<Key>(kKeyCount - 1);
}
// Each control does something: a game key in the game's window, a shortcut, or both (A).
constexpr bool EveryPadControlUsed() {
    for (int c = 0; c < kPadControlCount; ++c) {
        bool used = false;
        for (const GameKey& k : kGameKeys)
            for (const std::optional<PadControl>& p : k.pad) used = used || p == static_cast<PadControl>(c);
        for (const PadShortcut& s : kPadShortcuts) used = used || s.control == c;
        if (!used) return false;
    }
    return true;
}
constexpr bool NoControlTwiceInTheGame() {
    std::array<int, kPadControlCount> uses{};
    for (const GameKey& k : kGameKeys)
        for (const std::optional<PadControl>& p : k.pad)
            if (p && ++uses[static_cast<std::size_t>(*p)] > 1) return false;
    return true;
}
}  // namespace game_keys_check
static_assert(game_keys_check::InKeyOrder(), "kGameKeys needs one row for each Key but Other, in the enum's order");
static_assert(game_keys_check::EveryPadControlUsed(),
              "every pad control is a game key in kGameKeys or a shortcut in kPadShortcuts");
static_assert(game_keys_check::NoControlTwiceInTheGame(), "a pad control presses one game key at most");

// The game's key for a keyboard key; Other for every key not in kGameKeys.
constexpr Key KeyOf(int qtKey) {
    for (const GameKey& k : kGameKeys)
        if (k.key == qtKey) return k.action;
    return Key::Other;
}

// The key a pad's control presses: in the game's window its game key, or
// else its shortcut; elsewhere only the shortcuts. None for a control that
// does nothing there.
constexpr std::optional<Qt::Key> KeyOfPad(PadControl control, bool inGame) {
    if (inGame)
        for (const GameKey& k : kGameKeys)
            for (const std::optional<PadControl>& p : k.pad)
                if (p == control) return k.key;
    for (const PadShortcut& s : kPadShortcuts)
        if (s.control == control) return s.key;
    return std::nullopt;
}

}  // namespace vorlek::ui
