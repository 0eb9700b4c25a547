#include "vorlek/window_model.h"

#include "vorlek/shown_text.h"

namespace vorlek {
namespace {

constexpr MenuEntry Command(MenuItem item, std::string_view menu, std::string_view caption,
                            std::string_view shortcut = "") {
    return {item, menu, "", caption, shortcut, std::nullopt, false, false, ""};
}

constexpr MenuEntry Choice(MenuItem item, std::string_view submenu, std::string_view caption, Option option, bool value,
                           bool checkedAtStart, std::string_view settingsKey = "") {
    return {item, ShownText("Menu", "&Options"), submenu, caption, "", option, value, checkedAtStart, settingsKey};
}

// The & before a letter makes it the caption's access key, as the desktop's
// toolkits write it: Alt and the letter open a menu, the letter alone chooses
// in an open one. It is never a letter the game takes (Q, P), so a player's
// keys never open a menu by a slip; the window shows no mark for it.
constexpr std::array<MenuEntry, kMenuItemCount> kMenu{{
    Command(MenuItem::NewGame, ShownText("Menu", "&Menu"), ShownText("Menu", "&New Game"), "F2"),
    Command(MenuItem::Pause, ShownText("Menu", "&Menu"), ShownText("Menu", "Pa&use"), "F3"),
    Command(MenuItem::Exit, ShownText("Menu", "&Menu"), ShownText("Menu", "E&xit")),
    Choice(MenuItem::Sound, "", ShownText("Menu", "&Sound"), Option::Sound, true, true,
           "options/sound"),
    Choice(MenuItem::NoSound, "", ShownText("Menu", "&No Sound"), Option::Sound, false, false),
    Choice(MenuItem::AllLevels, ShownText("Menu", "&Levels"), ShownText("Menu", "Game With &All Levels"),
           Option::AllLevels, true, false, "options/allLevels"),
    Choice(MenuItem::FirstLevelOnly, ShownText("Menu", "&Levels"), ShownText("Menu", "Game With Only &First Level"),
           Option::AllLevels, false, true),
    Choice(MenuItem::OneColour, ShownText("Menu", "Figur &Color"), ShownText("Menu", "&One color"),
           Option::DifferentColours, false, false),
    Choice(MenuItem::DifferentColours, ShownText("Menu", "Figur &Color"), ShownText("Menu", "&Different colors"),
           Option::DifferentColours, true, true, "options/differentColours"),
    // "Hight Score" and "Figur Color" are the game's own captions, as players know them.
    Command(MenuItem::TopTen, ShownText("Menu", "&Hight Score"), ShownText("Menu", "&Top 10")),
    Command(MenuItem::About, ShownText("Menu", "&About"), ShownText("Menu", "&About Myself...")),
}};

// "You loose" is the game's own text, as players know it; it stays as it is.
constexpr std::array<ReadoutEntry, kLabelCount> kReadouts{{
    {Label::Score, "0", true, ReadoutKind::Text},
    {Label::Rows, "0", true, ReadoutKind::Text},
    {Label::Level, ShownText("Readout", "No level"), true, ReadoutKind::Text},
    {Label::GameOver, ShownText("Readout", "You loose"), false, ReadoutKind::Message},
    {Label::Paused, ShownText("Readout", "Paused"), false, ReadoutKind::Message},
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
    for (const MenuEntry& entry : kMenu)
        if (!HasFreeAccessKey(entry.menu) || !HasFreeAccessKey(entry.submenu) || !HasFreeAccessKey(entry.caption))
            return false;
    return true;
}
static_assert(EachCaptionHasAFreeAccessKey(), "each menu, submenu and item caption needs one & before a letter other than Q or P");

// Every item is on the menu bar once; every option is set by one item.
constexpr bool EachItemOnce() {
    for (std::size_t i = 0; i <= kMenuItemCount; ++i) {
        int found = 0;
        for (const MenuEntry& entry : kMenu) found += entry.item == static_cast<MenuItem>(i);
        if (found != (i < kMenuItemCount ? 1 : 0)) return false;
    }
    return true;
}
static_assert(EachItemOnce(), "each menu item needs one entry in the menu table, and kMenuItemCount its count");

constexpr bool EachOptionSetOnce() {
    for (std::size_t i = 0; i <= kOptionCount; ++i) {
        int setters = 0;
        for (const MenuEntry& entry : kMenu) setters += entry.option == static_cast<Option>(i) && entry.optionValue;
        if (setters != (i < kOptionCount ? 1 : 0)) return false;
    }
    return true;
}
static_assert(EachOptionSetOnce(), "each option needs one menu item that turns it on, and kOptionCount its count");

constexpr bool ReadoutsInLabelOrder() {
    for (std::size_t i = 0; i < kReadouts.size(); ++i)
        if (kReadouts[i].label != static_cast<Label>(i)) return false;
    return true;
}
static_assert(ReadoutsInLabelOrder(), "the read-outs are listed by Label, one each");

// Where each item's entry lies in the menu table, by MenuItem: every item has
// one, as EachItemOnce holds.
constexpr std::array<std::size_t, kMenuItemCount> kEntryAt = [] {
    std::array<std::size_t, kMenuItemCount> at{};
    for (std::size_t i = 0; i < kMenu.size(); ++i) at[static_cast<std::size_t>(kMenu[i].item)] = i;
    return at;
}();

// The item that turns each option on, by Option: every option has one, as
// EachOptionSetOnce holds.
constexpr std::array<MenuItem, kOptionCount> kSetterOf = [] {
    std::array<MenuItem, kOptionCount> setters{};
    for (const MenuEntry& entry : kMenu)
        if (entry.option && entry.optionValue) setters[static_cast<std::size_t>(*entry.option)] = entry.item;
    return setters;
}();

// Each option is kept under a key of its own, given by the item that turns it on.
constexpr bool EachOptionKeptOnce() {
    for (const MenuEntry& entry : kMenu) {
        const bool setter = entry.option && entry.optionValue;
        if (setter == entry.settingsKey.empty()) return false;
        for (const MenuEntry& other : kMenu)
            if (&other != &entry && setter && other.settingsKey == entry.settingsKey) return false;
    }
    return true;
}
static_assert(EachOptionKeptOnce(), "the item that turns an option on names the settings key it is kept under");

}  // namespace

std::span<const MenuEntry> MenuEntries() { return kMenu; }

const MenuEntry& EntryOf(MenuItem item) { return kMenu[kEntryAt[static_cast<std::size_t>(item)]]; }

std::optional<MenuItem> PartnerOf(MenuItem item) {
    const MenuEntry& entry = EntryOf(item);
    if (!entry.option) return std::nullopt;
    for (const MenuEntry& other : kMenu)
        if (other.option == entry.option && other.item != item) return other.item;
    return std::nullopt;
}

MenuItem ItemSetting(Option option) { return kSetterOf[static_cast<std::size_t>(option)]; }

MenuMarks::MenuMarks() {
    for (const MenuEntry& entry : kMenu) marks_[Index(entry.item)] = entry.checkedAtStart;
}

void MenuMarks::Click(MenuItem item) {
    if (!EntryOf(item).option) return;
    const std::optional<MenuItem> partner = PartnerOf(item);
    if (!partner) {
        // A check item of its own: each click turns it over.
        marks_[Index(item)] = !marks_[Index(item)];
        return;
    }
    marks_[Index(*partner)] = false;
    marks_[Index(item)] = true;
}

void PerformMenuCommand(MenuItem item, MenuMarks& marks, MenuCommands& commands) {
    switch (item) {
        case MenuItem::NewGame: commands.NewGame(); return;
        case MenuItem::Pause: commands.Pause(); return;
        case MenuItem::Exit: commands.Exit(); return;
        case MenuItem::TopTen: commands.TopTen(); return;
        case MenuItem::About: commands.About(); return;
        case MenuItem::Sound:
        case MenuItem::NoSound:
        case MenuItem::AllLevels:
        case MenuItem::FirstLevelOnly:
        case MenuItem::OneColour:
        case MenuItem::DifferentColours:
            marks.Click(item);
            commands.OptionChanged(item);
            return;
    }
}

std::span<const ReadoutEntry> ReadoutEntries() { return kReadouts; }

Readouts::Readouts() {
    for (const ReadoutEntry& entry : kReadouts) {
        texts_[Index(entry.label)] = entry.startText;
        shown_[Index(entry.label)] = entry.shownAtStart;
    }
}

}  // namespace vorlek
