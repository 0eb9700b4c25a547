#include "sdl_audio.h"

#include <dlfcn.h>

#include <mutex>

namespace vorlek {
namespace {

constexpr const char* kLibrary = "libSDL2-2.0.so.0";

template <typename Function>
bool Take(void* library, const char* name, Function& function, std::string& failure) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (function == nullptr && failure.empty()) failure = std::string(kLibrary) + " has no " + name;
    return function != nullptr;
}

}  // namespace

const SdlAudio* LoadSdlAudio(std::string& failure) {
    static std::once_flag once;
    static SdlAudio audio;
    static std::string reason;
    static bool loaded = false;
    std::call_once(once, [] {
        // Kept loaded for the rest of the program: SDL's threads run its code.
        void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            const char* error = dlerror();
            reason = error != nullptr ? error : kLibrary;
            return;
        }
        loaded = Take(library, "SDL_SetHintWithPriority", audio.SetHintWithPriority, reason) &&
                 Take(library, "SDL_InitSubSystem", audio.InitSubSystem, reason) &&
                 Take(library, "SDL_QuitSubSystem", audio.QuitSubSystem, reason) &&
                 Take(library, "SDL_GetError", audio.GetError, reason) &&
                 Take(library, "SDL_OpenAudioDevice", audio.OpenAudioDevice, reason) &&
                 Take(library, "SDL_CloseAudioDevice", audio.CloseAudioDevice, reason) &&
                 Take(library, "SDL_PauseAudioDevice", audio.PauseAudioDevice, reason) &&
                 Take(library, "SDL_GetAudioDeviceStatus", audio.GetAudioDeviceStatus, reason);
    });
    failure = reason;
    return loaded ? &audio : nullptr;
}

}  // namespace vorlek
