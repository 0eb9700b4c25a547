#include "menu_bar.h"

#include <array>
#include <cstddef>

#include "vorlek/enum_tables.h"
#include "vorlek/shown_text.h"

namespace vorlek::ui {
namespace {

constexpr MenuBarEntry Command(MenuItem item, std::string_view menu, std::string_view caption,
                               std::string_view shortcut = "") {
    return {item, menu, "", caption, shortcut};
}

constexpr MenuBarEntry Choice(MenuItem item, std::string_view submenu, std::string_view caption) {
    return {item, ShownText("Menu", "&Options"), submenu, caption, ""};
}

// The & before a letter makes it the caption's access key, as the desktop's
// toolkits write it: Alt and the letter open a menu, the letter alone chooses
// in an open one. It is never a letter the game takes (Q, P), so a player's
// keys never open a menu by a slip; the window shows no mark for it.
constexpr std::array<MenuBarEntry, kMenuItemCount> kMenuBar{{
    Command(MenuItem::NewGame, ShownText("Menu", "&Menu"), ShownText("Menu", "&New Game"), "F2"),
    Command(MenuItem::Pause, ShownText("Menu", "&Menu"), ShownText("Menu", "Pa&use"), "F3"),
    Command(MenuItem::Exit, ShownText("Menu", "&Menu"), ShownText("Menu", "E&xit")),
    Choice(MenuItem::Sound, "", ShownText("Menu", "&Sound")),
    Choice(MenuItem::NoSound, "", ShownText("Menu", "&No Sound")),
    Choice(MenuItem::AllLevels, ShownText("Menu", "&Levels"), ShownText("Menu", "Game With &All Levels")),
    Choice(MenuItem::FirstLevelOnly, ShownText("Menu", "&Levels"), ShownText("Menu", "Game With Only &First Level")),
    Choice(MenuItem::OneColour, ShownText("Menu", "Figur &Color"), ShownText("Menu", "&One color")),
    Choice(MenuItem::DifferentColours, ShownText("Menu", "Figur &Color"), ShownText("Menu", "&Different colors")),
    // "Hight Score" and "Figur Color" are the game's own captions, as players know them.
    Command(MenuItem::TopTen, ShownText("Menu", "&Hight Score"), ShownText("Menu", "&Top 10")),
    Command(MenuItem::About, ShownText("Menu", "&About"), ShownText("Menu", "&About Myself...")),
}};

// Whether a caption has exactly one access key, a letter the game's keys leave free.
constexpr bool HasFreeAccessKey(std::string_view caption) {
    if (caption.empty()) return true;  // no submenu
    int keys = 0;
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        const char key = caption[i + 1];
        const bool letter = (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z');
        if (!letter || key == 'Q' || key == 'q' || key == 'P' || key == 'p') return false;
        ++keys;
    }
    return keys == 1;
}

constexpr bool EachCaptionHasAFreeAccessKey() {
    for (const MenuBarEntry& entry : kMenuBar)
        if (!HasFreeAccessKey(entry.menu) || !HasFreeAccessKey(entry.submenu) || !HasFreeAccessKey(entry.caption))
            return false;
    return true;
}
static_assert(EachCaptionHasAFreeAccessKey(), "each menu, submenu and item caption needs one & before a letter other than Q or P");

constexpr MenuItem ItemOf(const MenuBarEntry& entry) { return entry.item; }
static_assert(OneRowEach<kMenuItemCount>(kMenuBar, ItemOf), "each menu item needs one entry on the menu bar");
constexpr std::array<std::size_t, kMenuItemCount> kEntryAt = RowOfEach<kMenuItemCount>(kMenuBar, ItemOf);

}  // namespace

std::span<const MenuBarEntry> MenuBarEntries() { return kMenuBar; }

const MenuBarEntry& MenuBarEntryOf(MenuItem item) { return kMenuBar[kEntryAt[static_cast<std::size_t>(item)]]; }

}  // namespace vorlek::ui
