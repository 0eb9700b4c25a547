// The words of the script language and of its output. They are the control
// names of the window that the runner stands in for; scripts, their expected
// outputs and recorded games rely on them, so they live here and nowhere else.
//
// Glossary of the printed names:
//   Label2    the score read-out            Label4    the rows read-out
//   lblLevel  the level read-out            Label6    the game-over message "You loose"
//   Label8    the "Paused" message          Timer1    the gravity timer
//   Form2     the About window              Form3     the high-score window
//   Text1     the high-score window's name box
//   EntryPending, EntryRank   the entry that waits for a name, and its place
//   mnuNew New Game, mnuPause Pause, mnuEnd Exit, mnuHT Top 10, mnuA About,
//   mnuSoun / mnuNSoun   sound on / off,
//   mnuWL / mnuNoL       all levels / the first level only,
//   mnuFdif / mnuFon     different colours / one colour.
//   The state line names the fields of the game record and the score; flags
//   print as -1 (true) and 0 (false).
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "vorlek/enum_tables.h"
#include "vorlek/game.h"
#include "vorlek/window_model.h"

namespace vorlek::script {

// The script word of each menu item.
constexpr std::string_view NameOf(MenuItem item) {
    switch (item) {
        case MenuItem::NewGame: return "mnuNew";
        case MenuItem::Pause: return "mnuPause";
        case MenuItem::Exit: return "mnuEnd";
        case MenuItem::Sound: return "mnuSoun";
        case MenuItem::NoSound: return "mnuNSoun";
        case MenuItem::AllLevels: return "mnuWL";
        case MenuItem::FirstLevelOnly: return "mnuNoL";
        case MenuItem::DifferentColours: return "mnuFdif";
        case MenuItem::OneColour: return "mnuFon";
        case MenuItem::TopTen: return "mnuHT";
        case MenuItem::About: return "mnuA";
    }
    return {};
}
static_assert(NamesExactly<MenuItem>(kMenuItemCount, [](MenuItem item) { return NameOf(item); }),
              "every menu item needs its own script word in NameOf(MenuItem)");

// The printed name of each read-out.
constexpr std::string_view NameOf(Label label) {
    switch (label) {
        case Label::Score: return "Label2";
        case Label::Rows: return "Label4";
        case Label::Level: return "lblLevel";
        case Label::GameOver: return "Label6";
        case Label::Paused: return "Label8";
    }
    return {};
}
static_assert(NamesExactly<Label>(kLabelCount, [](Label label) { return NameOf(label); }),
              "every read-out needs its own printed name in NameOf(Label)");

// The word of each cue in the runner's output.
constexpr std::string_view NameOf(Cue cue) {
    switch (cue) {
        case Cue::Step: return "step";
        case Cue::Landing: return "landing";
        case Cue::Row: return "row";
    }
    return {};
}
static_assert(NamesExactly<Cue>(kCueCount, [](Cue cue) { return NameOf(cue); }),
              "every cue needs its own printed name in NameOf(Cue)");

// Keys by the codes of the window's original platform, and by name.
struct KeyName {
    std::string_view name;
    int code;
    Key key;
};
inline constexpr std::array<KeyName, kKeyCount - 1> kKeyNames{{
    {"Left", 37, Key::Left},
    {"Up", 38, Key::Up},
    {"Right", 39, Key::Right},
    {"Down", 40, Key::Down},
    {"Q", 81, Key::Q},
}};
// Every key the game knows has its name and code; Other has none.
constexpr std::string_view NameOf(Key key) {
    for (const KeyName& name : kKeyNames)
        if (name.key == key) return name.name;
    return {};
}
static_assert(NamesExactly<Key>(kKeyCount - 1, [](Key key) { return NameOf(key); }) && Key::Other == Key(kKeyCount - 1),
              "every key but Other, the last, needs its own script word and code in kKeyNames");

inline constexpr std::string_view kAboutWindow = "Form2";
inline constexpr std::string_view kHighScoreWindow = "Form3";
inline constexpr std::string_view kNameBox = "Text1";

std::optional<MenuItem> MenuItemNamed(std::string_view name);
// The name of the item whose mark turns the option on, as the options line prints it.
std::string_view NameOf(Option option);
// A key code as the engine knows it: one of the five keys or Other.
Key KeyOfCode(int code);

}  // namespace vorlek::script
