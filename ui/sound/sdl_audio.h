// The few functions of SDL's audio that the player uses, taken from the
// library when the first cue needs them rather than when the program starts:
// SDL brings some thirty libraries with it, which would cost every start-up
// the time to load them.
#pragma once

#include <SDL.h>

#include "vorlek/result.h"

namespace vorlek {

struct SdlAudio {
    decltype(&::SDL_SetHintWithPriority) SetHintWithPriority = nullptr;
    decltype(&::SDL_InitSubSystem) InitSubSystem = nullptr;
    decltype(&::SDL_QuitSubSystem) QuitSubSystem = nullptr;
    decltype(&::SDL_GetError) GetError = nullptr;
    decltype(&::SDL_OpenAudioDevice) OpenAudioDevice = nullptr;
    decltype(&::SDL_CloseAudioDevice) CloseAudioDevice = nullptr;
    decltype(&::SDL_PauseAudioDevice) PauseAudioDevice = nullptr;
    decltype(&::SDL_GetAudioDeviceStatus) GetAudioDeviceStatus = nullptr;
};

// The library's functions, loaded at the first call; fails when the library or
// one of its functions cannot be had.
const Result<const SdlAudio*>& LoadSdlAudio();

}  // namespace vorlek
