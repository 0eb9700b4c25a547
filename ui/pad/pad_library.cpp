/*
 * Loads SDL2's shared library once and fills an SdlPad with the game-controller functions the pads
 * call, each found by its exported name.
 */
#include "pad_library.h"

#include "shared_library.h"

namespace vorlek {

const Result<const SdlPad*>& LoadSdlPad() {
    // Kept loaded for the rest of the program, as the sound layer keeps it.
    return LoadLibrary<SdlPad>("libSDL2-2.0.so.0", [](LibraryFunctions& library, SdlPad& pad) {
        library.Take("SDL_SetHintWithPriority", pad.SetHintWithPriority);
        library.Take("SDL_InitSubSystem", pad.InitSubSystem);
        library.Take("SDL_QuitSubSystem", pad.QuitSubSystem);
        library.Take("SDL_GameControllerUpdate", pad.GameControllerUpdate);
        library.Take("SDL_PeepEvents", pad.PeepEvents);
        library.Take("SDL_FlushEvents", pad.FlushEvents);
        library.Take("SDL_NumJoysticks", pad.NumJoysticks);
        library.Take("SDL_IsGameController", pad.IsGameController);
        library.Take("SDL_JoystickGetDeviceInstanceID", pad.JoystickGetDeviceInstanceID);
        library.Take("SDL_GameControllerOpen", pad.GameControllerOpen);
        library.Take("SDL_GameControllerClose", pad.GameControllerClose);
        // Optional: an older SDL without it still loads, the field stays null, and such pads are
        // looked at on a timer instead.
        library.TakeIfThere("SDL_GameControllerPath", pad.GameControllerPath);
    });
}

}  // namespace vorlek
