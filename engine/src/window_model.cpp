/*
 * Holds the game window's menu and read-out tables as compile-time data and answers queries on
 * them. Each menu entry is either a plain command or a choice that sets one option to a value.
 * Choices that share an option are partners, such as Sound and NoSound, and MenuMarks keeps their
 * check marks so that clicking one clears the other. PerformMenuCommand sends an item to its
 * MenuCommands call or, for a choice, through MenuMarks::Click and then OptionChanged. Static
 * asserts check the tables' shape, which the lookups by enum index below rely on.
 */
#include "vorlek/window_model.h"

#include "vorlek/enum_tables.h"
#include "vorlek/shown_text.h"

namespace vorlek {
namespace {

// A command carries no option and no settings key, and starts unchecked.
constexpr MenuEntry Command(MenuItem item) { return {item, std::nullopt, false, false, ""}; }

// value is what the option becomes when this item is picked; only the item whose value is true
// carries the settings key.
constexpr MenuEntry Choice(MenuItem item, Option option, bool value, bool checkedAtStart,
                           std::string_view settingsKey = "") {
    return {item, option, value, checkedAtStart, settingsKey};
}

constexpr std::array<MenuEntry, kMenuItemCount> kMenu{{
    Command(MenuItem::NewGame),
    Command(MenuItem::Pause),
    Command(MenuItem::Exit),
    Choice(MenuItem::Sound, Option::Sound, true, true, "options/sound"),
    Choice(MenuItem::NoSound, Option::Sound, false, false),
    Choice(MenuItem::AllLevels, Option::AllLevels, true, false, "options/allLevels"),
    Choice(MenuItem::FirstLevelOnly, Option::AllLevels, false, true),
    Choice(MenuItem::OneColour, Option::DifferentColours, false, false),
    Choice(MenuItem::DifferentColours, Option::DifferentColours, true, true, "options/differentColours"),
    Command(MenuItem::TopTen),
    Command(MenuItem::About),
}};

// "You loose" is the game's own text, as players know it; it stays as it is.
constexpr std::array<ReadoutEntry, kLabelCount> kReadouts{{
    {Label::Score, "0", true, ReadoutKind::Text},
    {Label::Rows, "0", true, ReadoutKind::Text},
    {Label::Level, ShownText("Readout", "No level"), true, ReadoutKind::Text},
    {Label::GameOver, ShownText("Readout", "You loose"), false, ReadoutKind::Message},
    {Label::Paused, ShownText("Readout", "Paused"), false, ReadoutKind::Message},
}};

// Every item has one entry; every option is set by one item.
constexpr MenuItem ItemOf(const MenuEntry& entry) { return entry.item; }
static_assert(OneRowEach<kMenuItemCount>(kMenu, ItemOf), "each menu item needs one entry in the menu table, and kMenuItemCount its count");

// Counts, for each option, the items that turn it on. The extra pass at i == kOptionCount must
// find none, so a kOptionCount that is one too small fails here.
constexpr bool EachOptionSetOnce() {
    for (std::size_t i = 0; i <= kOptionCount; ++i) {
        int setters = 0;
        // An entry without an option compares unequal to any Option, so commands never count.
        for (const MenuEntry& entry : kMenu) setters += entry.option == static_cast<Option>(i) && entry.optionValue;
        if (setters != (i < kOptionCount ? 1 : 0)) return false;
    }
    return true;
}
static_assert(EachOptionSetOnce(), "each option needs one menu item that turns it on, and kOptionCount its count");

// Readouts::Readouts and the label lookups index by Label, so row i must hold label i.
constexpr bool ReadoutsInLabelOrder() {
    for (std::size_t i = 0; i < kReadouts.size(); ++i)
        if (kReadouts[i].label != static_cast<Label>(i)) return false;
    return true;
}
static_assert(ReadoutsInLabelOrder(), "the read-outs are listed by Label, one each");

// Where each item's entry lies in the menu table, by MenuItem.
constexpr std::array<std::size_t, kMenuItemCount> kEntryAt = RowOfEach<kMenuItemCount>(kMenu, ItemOf);

// The item that turns each option on, by Option: every option has one, as
// EachOptionSetOnce holds.
constexpr std::array<MenuItem, kOptionCount> kSetterOf = [] {
    std::array<MenuItem, kOptionCount> setters{};
    // Only the item whose value is true is stored, so each slot names the item that turns that
    // option on.
    for (const MenuEntry& entry : kMenu)
        if (entry.option && entry.optionValue) setters[static_cast<std::size_t>(*entry.option)] = entry.item;
    return setters;
}();

// Each option is kept under a key of its own, given by the item that turns it on.
constexpr bool EachOptionKeptOnce() {
    for (const MenuEntry& entry : kMenu) {
        const bool setter = entry.option && entry.optionValue;
        // A setter must have a key, and any other item must have none.
        if (setter == entry.settingsKey.empty()) return false;
        // Only setters hold keys, so a match here is two setters sharing one key.
        for (const MenuEntry& other : kMenu)
            if (&other != &entry && setter && other.settingsKey == entry.settingsKey) return false;
    }
    return true;
}
static_assert(EachOptionKeptOnce(), "the item that turns an option on names the settings key it is kept under");

}  // namespace

std::span<const MenuEntry> MenuEntries() { return kMenu; }

// Constant-time lookup through kEntryAt rather than a scan of kMenu.
const MenuEntry& EntryOf(MenuItem item) { return kMenu[kEntryAt[static_cast<std::size_t>(item)]]; }

// Gives the other item bound to the same option, for example Sound gives NoSound. A command gives
// nothing.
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
    // Commands carry no mark.
    if (!EntryOf(item).option) return;
    const std::optional<MenuItem> partner = PartnerOf(item);
    if (!partner) {
        // A check item of its own: each click turns it over.
        marks_[Index(item)] = !marks_[Index(item)];
        return;
    }
    // Clearing the partner first lets a click on an item that is already checked leave it checked.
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
            // The marks change before OptionChanged runs, so the host already sees the new check
            // state when it is told.
            marks.Click(item);
            commands.OptionChanged(item);
            return;
    }
}

std::span<const ReadoutEntry> ReadoutEntries() { return kReadouts; }

// Every label starts with its table text and visibility.
Readouts::Readouts() {
    for (const ReadoutEntry& entry : kReadouts) {
        texts_[Index(entry.label)] = entry.startText;
        shown_[Index(entry.label)] = entry.shownAtStart;
    }
}

}  // namespace vorlek
