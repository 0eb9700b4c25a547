// The window's menu bar: where each of the game's menu items sits, its caption
// and its shortcut. What an item does, and which option it sets, is the
// model's (vorlek/window_model.h); what the window shows of it is here.
#pragma once

#include <span>
#include <string_view>

#include <QKeyCombination>

#include "vorlek/window_model.h"

namespace vorlek::ui {

// The group the captions are translated in (vorlek/shown_text.h).
inline constexpr std::string_view kMenuTexts = "Menu";

struct MenuBarEntry {
    MenuItem item;
    // The captions, in English, each with & before its access key; the window
    // shows them translated.
    std::string_view menu;      // the menu of the menu bar that holds the item
    std::string_view submenu;   // the submenu of that menu that holds it; empty for none
    std::string_view caption;
    std::string_view shortcut;  // a key name such as "F2"; empty for none
};

// The window's keys besides the items' shortcuts (MenuBarEntry::shortcut),
// which work from every window of the program as those do; the players'
// keys never take one of them (key_choice.h).
inline constexpr QKeyCombination kExitKey{Qt::ControlModifier, Qt::Key_Q};  // Exit, as in the desktop's other programs
inline constexpr Qt::Key kFullScreenKey = Qt::Key_F11;                      // Full Screen, on and off
// Leaves full screen, as it closes menus and windows.
inline constexpr Qt::Key kLeaveKey = Qt::Key_Escape;

// Every item once, in the order of the menu bar.
std::span<const MenuBarEntry> MenuBarEntries();
const MenuBarEntry& MenuBarEntryOf(MenuItem item);

}  // namespace vorlek::ui
