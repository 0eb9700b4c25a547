// The few functions of SDL's game controllers that the pads use, taken from
// the library only once something that may be a pad has appeared: a machine
// without one never loads SDL for it.
#pragma once

#include <SDL.h>

#include "vorlek/result.h"

namespace vorlek {

struct SdlPad {
    decltype(&::SDL_SetHintWithPriority) SetHintWithPriority = nullptr;
    decltype(&::SDL_InitSubSystem) InitSubSystem = nullptr;
    decltype(&::SDL_QuitSubSystem) QuitSubSystem = nullptr;
    decltype(&::SDL_GameControllerUpdate) GameControllerUpdate = nullptr;
    decltype(&::SDL_PeepEvents) PeepEvents = nullptr;
    decltype(&::SDL_FlushEvents) FlushEvents = nullptr;
    decltype(&::SDL_NumJoysticks) NumJoysticks = nullptr;
    decltype(&::SDL_IsGameController) IsGameController = nullptr;
    decltype(&::SDL_JoystickGetDeviceInstanceID) JoystickGetDeviceInstanceID = nullptr;
    decltype(&::SDL_GameControllerOpen) GameControllerOpen = nullptr;
    decltype(&::SDL_GameControllerClose) GameControllerClose = nullptr;
    // Since SDL 2.24; null before, and the pad is then looked at now and then
    // while no game runs instead of waking the game when it is used.
    decltype(&::SDL_GameControllerPath) GameControllerPath = nullptr;
};

// The library's functions, loaded at the first call; fails when the library
// or one of the functions it needs cannot be had.
const Result<const SdlPad*>& LoadSdlPad();

}  // namespace vorlek
