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

#include "vorlek/game.h"
#include "vorlek/window_model.h"

namespace vorlek::script {

struct MenuName {
    std::string_view name;
    MenuItem item;
};
inline constexpr std::array<MenuName, kMenuItemCount> kMenuNames{{
    {"mnuNew", MenuItem::NewGame},
    {"mnuPause", MenuItem::Pause},
    {"mnuEnd", MenuItem::Exit},
    {"mnuSoun", MenuItem::Sound},
    {"mnuNSoun", MenuItem::NoSound},
    {"mnuWL", MenuItem::AllLevels},
    {"mnuNoL", MenuItem::FirstLevelOnly},
    {"mnuFdif", MenuItem::DifferentColours},
    {"mnuFon", MenuItem::OneColour},
    {"mnuHT", MenuItem::TopTen},
    {"mnuA", MenuItem::About},
}};

// Indexed by Label.
inline constexpr std::array<std::string_view, kLabelCount> kLabelNames{"Label2", "Label4", "lblLevel", "Label6",
                                                                        "Label8"};

// Keys by the codes of the window's original platform, and by name.
struct KeyName {
    std::string_view name;
    int code;
    Key key;
};
inline constexpr std::array<KeyName, 5> kKeyNames{{
    {"Left", 37, Key::Left},
    {"Up", 38, Key::Up},
    {"Right", 39, Key::Right},
    {"Down", 40, Key::Down},
    {"Q", 81, Key::Q},
}};

inline constexpr std::string_view kAboutWindow = "Form2";
inline constexpr std::string_view kHighScoreWindow = "Form3";
inline constexpr std::string_view kNameBox = "Text1";

std::optional<MenuItem> MenuItemNamed(std::string_view name);
std::string_view NameOf(MenuItem item);
std::string_view NameOf(Label label);
// The name of the item whose mark turns the option on, as the options line prints it.
std::string_view NameOf(Option option);
// A key code as the engine knows it: one of the five keys or Other.
Key KeyOfCode(int code);

}  // namespace vorlek::script
