#include "pad_library.h"

#include <dlfcn.h>

#include <utility>

namespace vorlek {
namespace {

constexpr const char* kLibrary = "libSDL2-2.0.so.0";

template <typename Function>
bool Take(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

}  // namespace

const SdlPad* LoadSdlPad() {
    // Only ever called on the window's thread.
    static SdlPad pad;
    static bool tried = false;
    static bool loaded = false;
    if (std::exchange(tried, true)) return loaded ? &pad : nullptr;
    // Kept loaded for the rest of the program, as the sound layer keeps it.
    void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return nullptr;
    loaded = Take(library, "SDL_SetHintWithPriority", pad.SetHintWithPriority) &&
             Take(library, "SDL_InitSubSystem", pad.InitSubSystem) &&
             Take(library, "SDL_QuitSubSystem", pad.QuitSubSystem) &&
             Take(library, "SDL_GameControllerUpdate", pad.GameControllerUpdate) &&
             Take(library, "SDL_PeepEvents", pad.PeepEvents) && Take(library, "SDL_FlushEvents", pad.FlushEvents) &&
             Take(library, "SDL_NumJoysticks", pad.NumJoysticks) &&
             Take(library, "SDL_IsGameController", pad.IsGameController) &&
             Take(library, "SDL_JoystickGetDeviceInstanceID", pad.JoystickGetDeviceInstanceID) &&
             Take(library, "SDL_GameControllerOpen", pad.GameControllerOpen) &&
             Take(library, "SDL_GameControllerClose", pad.GameControllerClose) &&
             Take(library, "SDL_GameControllerGetAttached", pad.GameControllerGetAttached) &&
             Take(library, "SDL_GameControllerGetJoystick", pad.GameControllerGetJoystick) &&
             Take(library, "SDL_JoystickInstanceID", pad.JoystickInstanceID);
    if (loaded) Take(library, "SDL_GameControllerPath", pad.GameControllerPath);
    return loaded ? &pad : nullptr;
}

}  // namespace vorlek
