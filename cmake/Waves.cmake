# The cues' waves, read from the one list of them, assets/sound/waves.txt:
# VORLEK_WAVES, their file names in the order of Cue, for the copy beside the
# program and the install; and for the game, vorlek/cue_waves.h in
# VORLEK_GENERATED_DIR, which ui/sound/wave_cues.h holds to the cues.
set(vorlek_wave_list ${PROJECT_SOURCE_DIR}/assets/sound/waves.txt)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${vorlek_wave_list})
file(STRINGS ${vorlek_wave_list} vorlek_wave_lines REGEX "^[^#]")
set(VORLEK_WAVES)
set(vorlek_cue_waves)
foreach(line IN LISTS vorlek_wave_lines)
    if(NOT line MATCHES "^([a-z]+) +([A-Za-z0-9_-]+\\.wav)$")
        message(FATAL_ERROR "${vorlek_wave_list}: '${line}' is not a cue's word and its wave file")
    endif()
    list(APPEND VORLEK_WAVES ${CMAKE_MATCH_2})
    string(APPEND vorlek_cue_waves "    {\"${CMAKE_MATCH_1}\", \"${CMAKE_MATCH_2}\"},\n")
endforeach()
list(LENGTH VORLEK_WAVES vorlek_wave_count)
set(VORLEK_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
file(CONFIGURE OUTPUT ${VORLEK_GENERATED_DIR}/vorlek/cue_waves.h @ONLY CONTENT [[
// Made by the build from assets/sound/waves.txt: each cue's word and wave
// file, in the order of Cue. Change that list, not this file.
#pragma once

#include <array>
#include <string_view>

namespace vorlek {

struct CueWave {
    std::string_view word;  // the cue's word in the runner's output
    std::string_view file;  // its wave, in the sound folder
};

inline constexpr std::array<CueWave, @vorlek_wave_count@> kCueWaves{{
@vorlek_cue_waves@}};

}  // namespace vorlek
]])
