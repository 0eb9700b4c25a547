// The game's keys as the window offers them: for each, its key on the
// keyboard unless the player has chosen another, the gamepad's controls that
// press it, what the Keys window calls it, and the lines of the help and of
// About that tell the player of it. A key's script word and code, the
// recordings' format, are kKeyNames (vorlek/script_names.h): a recording
// holds the game's key, whichever key of the keyboard the player pressed.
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
// About's lines take the player's keys, by their names, in the order of the
// keys that the line tells (a line tells the keys of its rows, in kGameKeys'
// order, and the pause).
//: A line of the game's keys, at most 31 characters with the keys Left, Right and Up: %1 and %2 the keys that move a piece left and right, %3 the one that turns it.
inline constexpr const char* kAboutMoveAndTurn = QT_TRANSLATE_NOOP("vorlek::ui::AboutWindow", "%1 %2 move  %3 turn");
//: A line of the game's keys, at most 31 characters with the keys Down and Q: %1 the key that drops a piece fast, %2 the one that makes it a single block.
inline constexpr const char* kAboutDropAndOneBlock = QT_TRANSLATE_NOOP("vorlek::ui::AboutWindow", "%1 drop   %2 one block");
//: A line of the game's keys, at most 31 characters with the key P: %1 the player's key that pauses, besides F3.
inline constexpr const char* kAboutNewGameAndPause = QT_TRANSLATE_NOOP("vorlek::ui::AboutWindow", "F2 new game  F3 %1 pause");

// What the Keys window calls each of the keyboard's actions.
//: An action of the keyboard, as the Keys window lists it with its key.
inline constexpr const char* kMoveLeftName = QT_TRANSLATE_NOOP("vorlek::ui::KeysWindow", "Move left");
//: An action of the keyboard, as the Keys window lists it with its key.
inline constexpr const char* kMoveRightName = QT_TRANSLATE_NOOP("vorlek::ui::KeysWindow", "Move right");
//: An action of the keyboard, as the Keys window lists it with its key.
inline constexpr const char* kTurnName = QT_TRANSLATE_NOOP("vorlek::ui::KeysWindow", "Turn");
//: An action of the keyboard, as the Keys window lists it with its key.
inline constexpr const char* kDropFastName = QT_TRANSLATE_NOOP("vorlek::ui::KeysWindow", "Drop fast");
//: An action of the keyboard, as the Keys window lists it with its key: the falling piece becomes one block.
inline constexpr const char* kSingleBlockName = QT_TRANSLATE_NOOP("vorlek::ui::KeysWindow", "Single block");
//: An action of the keyboard, as the Keys window lists it with its key: pause the game, and go on.
inline constexpr const char* kPauseName = QT_TRANSLATE_NOOP("vorlek::ui::KeysWindow", "Pause");

struct GameKey {
    Key action;
    Qt::Key key;  // unless the player chooses another
    std::array<std::optional<PadControl>, 3> pad;  // in the game's window
    const char* name;       // what the Keys window calls it, untranslated
    const char* helpLine;   // the line of --help that tells it, untranslated
    const char* aboutLine;  // the line of About that tells it, untranslated
};

// One row for each Key but Other, in the enum's order.
inline constexpr std::array<GameKey, kKeyCount - 1> kGameKeys{{
    {Key::Left, Qt::Key_Left, {kDpadLeft, kStickLeft}, kMoveLeftName, kHelpGameKeys, kAboutMoveAndTurn},
    {Key::Right, Qt::Key_Right, {kDpadRight, kStickRight}, kMoveRightName, kHelpGameKeys, kAboutMoveAndTurn},
    {Key::Up, Qt::Key_Up, {kDpadUp, kStickUp, kButtonA}, kTurnName, kHelpGameKeys, kAboutMoveAndTurn},
    {Key::Down, Qt::Key_Down, {kDpadDown, kStickDown}, kDropFastName, kHelpGameKeys, kAboutDropAndOneBlock},
    {Key::Q, Qt::Key_Q, {kButtonB, kButtonX}, kSingleBlockName, kHelpGameKeys, kAboutDropAndOneBlock},
}};

// The keyboard's second way to pause, besides the Pause item's F3: not a
// shortcut of the item, so that the name box still takes it as a letter.
inline constexpr Qt::Key kPauseKey = Qt::Key_P;

// What the keyboard plays: the game's keys, in kGameKeys' order, and the
// pause. The player chooses the key of each (Options > Keys...).
enum class KeyAction { Left, Right, Up, Down, Q, Pause };
inline constexpr std::size_t kKeyActionCount = kKeyCount;  // each Key but Other, and Pause

constexpr KeyAction ToAction(Key key) { return static_cast<KeyAction>(key); }
constexpr std::size_t IndexOf(KeyAction action) { return static_cast<std::size_t>(action); }
constexpr Qt::Key DefaultKey(KeyAction action) {
    return action == KeyAction::Pause ? kPauseKey : kGameKeys[IndexOf(action)].key;
}
constexpr const char* NameOf(KeyAction action) {
    return action == KeyAction::Pause ? kPauseName : kGameKeys[IndexOf(action)].name;
}
constexpr const char* AboutLineOf(KeyAction action) {
    return action == KeyAction::Pause ? kAboutNewGameAndPause : kGameKeys[IndexOf(action)].aboutLine;
}

// The key of each action as the player has them: the game's own until the
// player chooses others. Two actions never share a key (key_choice.h says
// which keys an action may take).
class PlayerKeys {
  public:
    constexpr PlayerKeys() {
        for (std::size_t i = 0; i < kKeyActionCount; ++i) keys_[i] = DefaultKey(static_cast<KeyAction>(i));
    }
    constexpr Qt::Key Of(KeyAction action) const { return keys_[IndexOf(action)]; }
    constexpr Qt::Key Of(Key key) const { return Of(ToAction(key)); }
    constexpr void Set(KeyAction action, Qt::Key key) { keys_[IndexOf(action)] = key; }
    constexpr bool IsDefault(KeyAction action) const { return Of(action) == DefaultKey(action); }
    // The action of a keyboard key; none for a key that plays nothing.
    constexpr std::optional<KeyAction> ActionOf(int qtKey) const {
        for (std::size_t i = 0; i < kKeyActionCount; ++i)
            if (keys_[i] == qtKey) return static_cast<KeyAction>(i);
        return std::nullopt;
    }
    // The game's key for a keyboard key; Other for the pause's and every key that plays nothing.
    constexpr Key GameKeyOf(int qtKey) const {
        const std::optional<KeyAction> action = ActionOf(qtKey);
        return action && *action != KeyAction::Pause ? static_cast<Key>(*action) : Key::Other;
    }
    constexpr bool operator==(const PlayerKeys&) const = default;

  private:
    std::array<Qt::Key, kKeyActionCount> keys_{};
};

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
    return kGameKeys.size() == kKeyCount - 1 && Key::Other == static_cast<Key>(kKeyCount - 1) &&
           static_cast<std::size_t>(KeyAction::Pause) == kGameKeys.size();
}
// The player's keys start as the game's own, each once.
constexpr bool DefaultsDiffer() {
    const PlayerKeys keys;
    for (std::size_t i = 0; i < kKeyActionCount; ++i)
        if (keys.ActionOf(keys.Of(static_cast<KeyAction>(i))) != static_cast<KeyAction>(i)) return false;
    return true;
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
static_assert(game_keys_check::InKeyOrder(),
              "kGameKeys needs one row for each Key but Other, in the enum's order, as KeyAction has them before Pause");
static_assert(game_keys_check::DefaultsDiffer(), "each action of the keyboard needs a key of its own");
static_assert(game_keys_check::EveryPadControlUsed(),
              "every pad control is a game key in kGameKeys or a shortcut in kPadShortcuts");
static_assert(game_keys_check::NoControlTwiceInTheGame(), "a pad control presses one game key at most");

// The key a pad's control presses: in the game's window the player's key
// for its game key, or else its shortcut; elsewhere only the shortcuts. None
// for a control that does nothing there.
constexpr std::optional<Qt::Key> KeyOfPad(PadControl control, bool inGame, const PlayerKeys& keys = {}) {
    if (inGame)
        for (const GameKey& k : kGameKeys)
            for (const std::optional<PadControl>& p : k.pad)
                if (p == control) return keys.Of(k.action);
    for (const PadShortcut& s : kPadShortcuts)
        if (s.control == control) return s.key;
    return std::nullopt;
}

}  // namespace vorlek::ui
