/*
 * Maps script names to game values by linear search: menu items by their names, options through
 * their menu item, and key codes to keys, with Key::Other when no code matches.
 */
#include "vorlek/script_names.h"

#include <algorithm>

namespace vorlek::script {

std::optional<MenuItem> MenuItemNamed(std::string_view name) {
    for (const MenuItem item : AllValues<MenuItem, kMenuItemCount>())
        if (NameOf(item) == name) return item;
    return std::nullopt;
}

std::string_view NameOf(Option option) { return NameOf(ItemSetting(option)); }

Key KeyOfCode(int code) {
    for (const KeyName& entry : kKeyNames)
        if (entry.code == code) return entry.key;
    return Key::Other;
}

}  // namespace vorlek::script
