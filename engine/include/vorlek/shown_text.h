// The English texts that the desktop window shows in the player's language.
#pragma once

#include <string_view>

namespace vorlek {

// Marks text as one that the window shows translated; where names the group a
// translator finds it in (and the window looks it up in). Qt's lupdate reads
// the call as its QT_TRANSLATE_NOOP (ui/CMakeLists.txt). The engine, the
// runner's print and every recording keep the text itself, in English, so
// that a game recorded in any language replays and checks.
constexpr std::string_view ShownText(std::string_view where, std::string_view text) {
    static_cast<void>(where);
    return text;
}

// The groups of the model's texts (the menu bar's captions are the window's own, in "Menu").
inline constexpr std::string_view kReadoutTexts = "Readout";
inline constexpr std::string_view kQuestionTexts = "Question";

}  // namespace vorlek
