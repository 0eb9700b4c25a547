#include "vorlek/window_model.h"

#include <algorithm>
#include <stdexcept>

namespace vorlek {
namespace {

constexpr MenuEntry Command(MenuItem item, std::string_view menu, std::string_view caption,
                            std::string_view shortcut = "") {
    return {item, menu, "", caption, shortcut, std::nullopt, false, false};
}

constexpr MenuEntry Choice(MenuItem item, std::string_view submenu, std::string_view caption, Option option, bool value,
                           bool checkedAtStart) {
    return {item, "Options", submenu, caption, "", option, value, checkedAtStart};
}

constexpr std::array<MenuEntry, kMenuItemCount> kMenu{{
    Command(MenuItem::NewGame, "Menu", "New Game", "F2"),
    Command(MenuItem::Pause, "Menu", "Pause", "F3"),
    Command(MenuItem::Exit, "Menu", "Exit"),
    Choice(MenuItem::Sound, "", "Sound", Option::Sound, true, true),
    Choice(MenuItem::NoSound, "", "No Sound", Option::Sound, false, false),
    Choice(MenuItem::AllLevels, "Levels", "Game With All Levels", Option::AllLevels, true, false),
    Choice(MenuItem::FirstLevelOnly, "Levels", "Game With Only First Level", Option::AllLevels, false, true),
    Choice(MenuItem::OneColour, "Figur Color", "One color", Option::DifferentColours, false, false),
    Choice(MenuItem::DifferentColours, "Figur Color", "Different colors", Option::DifferentColours, true, true),
    Command(MenuItem::TopTen, "Hight Score", "Top 10"),
    Command(MenuItem::About, "About", "About Myself..."),
}};

constexpr std::array<ReadoutEntry, kLabelCount> kReadouts{{
    {Label::Score, "0", true},
    {Label::Rows, "0", true},
    {Label::Level, "No level", true},
    {Label::GameOver, "You loose", false},
    {Label::Paused, "Paused", false},
}};

}  // namespace

std::span<const MenuEntry> MenuEntries() { return kMenu; }

const MenuEntry& EntryOf(MenuItem item) {
    const auto* entry = std::find_if(kMenu.begin(), kMenu.end(), [item](const MenuEntry& e) { return e.item == item; });
    if (entry == kMenu.end()) throw std::out_of_range("no such menu item");
    return *entry;
}

std::optional<MenuItem> PartnerOf(MenuItem item) {
    const MenuEntry& entry = EntryOf(item);
    if (!entry.option) return std::nullopt;
    for (const MenuEntry& other : kMenu)
        if (other.option == entry.option && other.item != item) return other.item;
    return std::nullopt;
}

MenuItem ItemSetting(Option option) {
    for (const MenuEntry& entry : kMenu)
        if (entry.option == option && entry.optionValue) return entry.item;
    throw std::out_of_range("no menu item sets this option");
}

MenuMarks::MenuMarks() {
    for (const MenuEntry& entry : kMenu) marks_[Index(entry.item)] = entry.checkedAtStart;
}

void MenuMarks::Click(MenuItem item) {
    const std::optional<MenuItem> partner = PartnerOf(item);
    if (!partner) return;
    marks_[Index(*partner)] = false;
    marks_[Index(item)] = true;
}

std::span<const ReadoutEntry> ReadoutEntries() { return kReadouts; }

Readouts::Readouts() {
    for (const ReadoutEntry& entry : kReadouts) {
        texts_[Index(entry.label)] = entry.startText;
        shown_[Index(entry.label)] = entry.shownAtStart;
    }
}

}  // namespace vorlek
