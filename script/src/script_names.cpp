#include "vorlek/script_names.h"

#include <algorithm>

namespace vorlek::script {

std::optional<MenuItem> MenuItemNamed(std::string_view name) {
    for (const MenuName& entry : kMenuNames)
        if (entry.name == name) return entry.item;
    return std::nullopt;
}

std::string_view NameOf(MenuItem item) {
    const auto* entry =
        std::find_if(kMenuNames.begin(), kMenuNames.end(), [item](const MenuName& e) { return e.item == item; });
    return entry == kMenuNames.end() ? "?" : entry->name;
}

std::string_view NameOf(Label label) { return kLabelNames[static_cast<std::size_t>(label)]; }

std::string_view NameOf(Option option) { return NameOf(ItemSetting(option)); }

Key KeyOfCode(int code) {
    for (const KeyName& entry : kKeyNames)
        if (entry.code == code) return entry.key;
    return Key::Other;
}

}  // namespace vorlek::script
