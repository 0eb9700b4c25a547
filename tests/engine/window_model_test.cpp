// The menus' model: which items a fresh window marks, how the option pairs
// act as radio choices, and which option each mark gives the engine.
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "vorlek/window_model.h"

namespace vorlek {
namespace {

// Each option pair is one Option, true when its first item is marked. The fresh marks therefore
// read Sound on, AllLevels off and DifferentColours on.
TEST(MenuMarks, AFreshWindowMarksSoundFirstLevelOnlyAndDifferentColours) {
    const MenuMarks marks;
    std::set<MenuItem> checked;
    for (const MenuEntry& entry : MenuEntries())
        if (marks.Checked(entry.item)) checked.insert(entry.item);
    EXPECT_EQ(checked, (std::set<MenuItem>{MenuItem::Sound, MenuItem::FirstLevelOnly, MenuItem::DifferentColours}));
    EXPECT_TRUE(marks.IsChecked(Option::Sound));
    EXPECT_FALSE(marks.IsChecked(Option::AllLevels));
    EXPECT_TRUE(marks.IsChecked(Option::DifferentColours));
}

// Clicking the same item twice shows that a click marks its item rather than toggling it: the
// partner stays unmarked and the option keeps the clicked item's value.
TEST(MenuMarks, EachPairActsAsRadioChoicesAlsoWhenTheMarkedItemIsClickedAgain) {
    struct Case {
        MenuItem clicked, partner;
        Option option;
        bool value;
    };
    const Case cases[] = {
        {MenuItem::Sound, MenuItem::NoSound, Option::Sound, true},
        {MenuItem::NoSound, MenuItem::Sound, Option::Sound, false},
        {MenuItem::AllLevels, MenuItem::FirstLevelOnly, Option::AllLevels, true},
        {MenuItem::FirstLevelOnly, MenuItem::AllLevels, Option::AllLevels, false},
        {MenuItem::DifferentColours, MenuItem::OneColour, Option::DifferentColours, true},
        {MenuItem::OneColour, MenuItem::DifferentColours, Option::DifferentColours, false},
    };
    for (const Case& c : cases) {
        MenuMarks marks;
        for (int click = 1; click <= 2; ++click) {
            marks.Click(c.clicked);
            EXPECT_TRUE(marks.Checked(c.clicked)) << "item " << static_cast<int>(c.clicked) << " click " << click;
            EXPECT_FALSE(marks.Checked(c.partner)) << "item " << static_cast<int>(c.clicked) << " click " << click;
            EXPECT_EQ(marks.IsChecked(c.option), c.value) << "item " << static_cast<int>(c.clicked);
        }
        // Each item names the other in its pair, so PartnerOf runs both ways.
        EXPECT_EQ(PartnerOf(c.clicked), c.partner);
    }
}

// A fresh MenuMarks is the reference, so any mark a command's click changed would show as a
// difference.
TEST(MenuMarks, CommandsAreNotCheckableAndChangeNoMark) {
    for (MenuItem item : {MenuItem::NewGame, MenuItem::Pause, MenuItem::Exit, MenuItem::TopTen, MenuItem::About}) {
        MenuMarks marks;
        marks.Click(item);
        EXPECT_EQ(marks, MenuMarks()) << "item " << static_cast<int>(item);
        EXPECT_FALSE(EntryOf(item).option.has_value());
        EXPECT_FALSE(PartnerOf(item).has_value());
    }
}

// Every item reaches its own command, and an option's item changes its marks
// before the window hears of it; a wrong case in the one switch shows here.
TEST(PerformMenuCommand, EachItemReachesItsCommandAndAnOptionIsMarkedBeforeItIsTold) {
    // Records each call it hears. The marks are held by reference, so OptionChanged reads them as
    // they stand when it is called, and "option marked" shows that the click was applied before
    // the window heard of it.
    struct Heard final : MenuCommands {
        explicit Heard(const MenuMarks& m) : marks(m) {}
        void NewGame() override { said.push_back("new game"); }
        void Pause() override { said.push_back("pause"); }
        void Exit() override { said.push_back("exit"); }
        void TopTen() override { said.push_back("top 10"); }
        void About() override { said.push_back("about"); }
        void OptionChanged(MenuItem item) override {
            said.push_back(std::string("option ") + (marks.Checked(item) ? "marked" : "unmarked"));
        }
        const MenuMarks& marks;
        std::vector<std::string> said;
    };
    const std::pair<MenuItem, const char*> cases[] = {
        {MenuItem::NewGame, "new game"},   {MenuItem::Pause, "pause"},
        {MenuItem::Exit, "exit"},          {MenuItem::TopTen, "top 10"},
        {MenuItem::About, "about"},        {MenuItem::Sound, "option marked"},
        {MenuItem::NoSound, "option marked"}, {MenuItem::AllLevels, "option marked"},
        {MenuItem::FirstLevelOnly, "option marked"}, {MenuItem::OneColour, "option marked"},
        {MenuItem::DifferentColours, "option marked"},
    };
    // The case count must equal the menu's entries, so an added item fails here until it gets its
    // row.
    ASSERT_EQ(std::size(cases), MenuEntries().size()) << "an item without its row here";
    for (const auto& [item, expected] : cases) {
        MenuMarks marks;
        // The copy clicked by MenuMarks::Click is the expected result: PerformMenuCommand must
        // change the marks exactly as a click does, and for commands that means not at all.
        MenuMarks clicked = marks;
        clicked.Click(item);
        Heard heard(marks);
        PerformMenuCommand(item, marks, heard);
        EXPECT_EQ(heard.said, std::vector<std::string>{expected}) << "item " << static_cast<int>(item);
        EXPECT_EQ(marks, clicked) << "item " << static_cast<int>(item);
    }
}

}  // namespace
}  // namespace vorlek
