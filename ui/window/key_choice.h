// Which key the player may choose for an action of the keyboard, why another
// is refused, and the [keys] section of the settings file that keeps the
// choice. The Keys window and the settings file go by the same rule: an
// action takes a key alone that no other action has and that the menus do
// not use (their shortcuts, Escape, Ctrl, Alt with the access keys).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QKeyCombination>
#include <QString>

#include "game_keys.h"

namespace vorlek::ui {

// An action's name in the settings file: the game key's script word (Left,
// Right, Up, Down, Q), as recordings write it, and Pause.
std::string_view WordOf(KeyAction action);
std::optional<KeyAction> ActionNamed(std::string_view word);

// Why a key cannot be an action's.
struct Refusal {
    enum Kind {
        kAnotherAction,  // it is the key of other
        kMenuKey,        // an item's shortcut: F2, F3, F11, Ctrl+Q
        kLeaving,        // Escape, which closes menus and windows and leaves full screen
        kAccessKey,      // Alt and the access key of a menu of the menu bar
        kHeldForMenus,   // Ctrl, Alt or Meta alone, which the menus' keys are held with
        kNotAlone,       // a key with Ctrl, Alt or Meta, which no game key takes
        kMovesFocus,     // Tab, which moves between a window's controls
        kNoKey,          // a key the keyboard gives no name
    };
    Kind kind;
    QKeyCombination key;
    std::optional<KeyAction> other = {};  // kAnotherAction
    // kMenuKey and kAccessKey: the item's or menu's caption, untranslated, and its translation's context.
    const char* context = nullptr;
    const char* caption = nullptr;
};

// Ctrl, Alt, AltGr, Meta or Super: the keys the menus' keys are held with.
bool IsHeldForMenus(Qt::Key key);

// None when action may take key. Shift and the keypad are no part of a
// game's key: the game takes a key whatever Shift does.
std::optional<Refusal> RefusalOf(const PlayerKeys& keys, KeyAction action, QKeyCombination key);

// A refusal in words: shown, in the player's language with the actions'
// names as the Keys window lists them; else in English with the actions'
// words, for standard error.
QString Why(const Refusal& refusal, bool shown);

// A key's name: shown, as the player's language writes it; else in Qt's
// portable key text, as the settings file keeps it.
QString KeyName(QKeyCombination key, bool shown);

// The [keys] section as read: for each line not taken, what was wrong with
// it, in English, and the action it named keeps its key.
struct KeysRead {
    PlayerKeys keys;
    std::vector<std::string> problems;
};
KeysRead ReadKeys(const std::vector<std::pair<QString, QString>>& lines);
// The key an action keeps in the settings file; none while it is the game's own.
std::optional<QString> KeptKey(const PlayerKeys& keys, KeyAction action);

}  // namespace vorlek::ui
