// The main window's menu items and read-outs as plain data: which items are
// options, which pairs act as radio choices and which option each pair sets,
// the marks and texts a fresh window starts with. The desktop window builds
// its menus from this (where each item sits and how it is captioned is its
// own: ui/window/menu_bar.h), the headless runner clicks and prints from it; adding
// an option is one entry here plus its handling.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "vorlek/game.h"

namespace vorlek {

enum class MenuItem {
    NewGame, Pause, Exit,
    Sound, NoSound, AllLevels, FirstLevelOnly, OneColour, DifferentColours,
    TopTen, About,
};
inline constexpr std::size_t kMenuItemCount = 11;

struct MenuEntry {
    MenuItem item;
    // The option whose check mark the item carries, and the value that a
    // click on it gives the option; items without one are not checkable. Two
    // items of one option are a radio pair; an option with one item is a
    // check item that a click turns over, its value true.
    std::optional<Option> option;
    bool optionValue = false;
    bool checkedAtStart = false;
    // For the item whose mark turns its option on: the key the window keeps
    // the option under between runs (the settings file's own word, so that a
    // renamed item does not lose what players have kept). Empty for the rest.
    std::string_view settingsKey;
};

// Every item, in the order of MenuItem.
std::span<const MenuEntry> MenuEntries();
const MenuEntry& EntryOf(MenuItem item);
// The item of the same option with the other value, for a checkable item.
std::optional<MenuItem> PartnerOf(MenuItem item);
// The item whose mark turns the option on.
MenuItem ItemSetting(Option option);

// The check marks of the menu items.
class MenuMarks {
  public:
    MenuMarks();  // as a fresh window has them

    bool Checked(MenuItem item) const { return marks_[Index(item)]; }
    bool IsChecked(Option option) const { return Checked(ItemSetting(option)); }
    // A click on an item of a radio pair marks it, also when it is marked
    // already, and unmarks its partner; a click on a check item of its own
    // turns its mark over; a click on any other item changes no mark.
    void Click(MenuItem item);

    bool operator==(const MenuMarks&) const = default;

  private:
    static std::size_t Index(MenuItem item) { return static_cast<std::size_t>(item); }
    std::array<bool, kMenuItemCount> marks_{};
};

// What the menu's commands do where the game is shown: the window (and the
// replays it shows) and the runner. PerformMenuCommand is the one place that
// says which item is which command; its switch names every item, so an item
// added without its handling does not build.
class MenuCommands {
  public:
    virtual ~MenuCommands() = default;
    virtual void NewGame() = 0;
    virtual void Pause() = 0;
    virtual void Exit() = 0;
    virtual void TopTen() = 0;
    virtual void About() = 0;
    // A click on an option's item, its marks already changed: what acts on
    // the option at once (the sound) hears of it here.
    virtual void OptionChanged(MenuItem item) = 0;
};

void PerformMenuCommand(MenuItem item, MenuMarks& marks, MenuCommands& commands);

// A read-out shows a text that changes; a message is shown or hidden.
enum class ReadoutKind { Text, Message };

struct ReadoutEntry {
    Label label;
    std::string_view startText;
    bool shownAtStart;
    ReadoutKind kind;
};
std::span<const ReadoutEntry> ReadoutEntries();  // by Label

// The texts and visibility of the main window's read-outs and messages.
class Readouts {
  public:
    Readouts();  // as a fresh window has them

    const std::string& Text(Label label) const { return texts_[Index(label)]; }
    bool Shown(Label label) const { return shown_[Index(label)]; }
    void SetText(Label label, std::string_view text) { texts_[Index(label)] = text; }
    void SetShown(Label label, bool shown) { shown_[Index(label)] = shown; }

  private:
    static std::size_t Index(Label label) { return static_cast<std::size_t>(label); }
    std::array<std::string, kLabelCount> texts_;
    std::array<bool, kLabelCount> shown_{};
};

}  // namespace vorlek
