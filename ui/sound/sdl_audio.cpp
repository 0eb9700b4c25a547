/*
 * Fills an SdlAudio with the SDL audio functions, each looked up by its exported name in the
 * shared library and returned through LoadLibrary's result.
 */
#include "sdl_audio.h"

#include "shared_library.h"

namespace vorlek {

const Result<const SdlAudio*>& LoadSdlAudio() {
    // Kept loaded for the rest of the program: SDL's threads run its code.
    return LoadLibrary<SdlAudio>("libSDL2-2.0.so.0", [](LibraryFunctions& library, SdlAudio& audio) {
        // Each name must be SDL's exported symbol, since the field's type is taken from that
        // function's declaration; a field not taken here stays null.
        library.Take("SDL_SetHintWithPriority", audio.SetHintWithPriority);
        library.Take("SDL_InitSubSystem", audio.InitSubSystem);
        library.Take("SDL_QuitSubSystem", audio.QuitSubSystem);
        library.Take("SDL_GetError", audio.GetError);
        library.Take("SDL_OpenAudioDevice", audio.OpenAudioDevice);
        library.Take("SDL_CloseAudioDevice", audio.CloseAudioDevice);
        library.Take("SDL_PauseAudioDevice", audio.PauseAudioDevice);
        library.Take("SDL_GetAudioDeviceStatus", audio.GetAudioDeviceStatus);
    });
}

}  // namespace vorlek
