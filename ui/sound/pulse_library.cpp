#include "pulse_library.h"

#include <dlfcn.h>

#include <mutex>

namespace vorlek {
namespace {

constexpr const char* kLibrary = "libpulse.so.0";

}  // namespace

const PulseLibrary* LoadPulseLibrary(std::string& failure) {
    static std::once_flag once;
    static PulseLibrary pulse;
    static std::string reason;
    static bool loaded = false;
    std::call_once(once, [] {
        // Kept loaded for the rest of the program: its thread runs the library's code.
        void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            const char* error = dlerror();
            reason = error != nullptr ? error : kLibrary;
            return;
        }
        loaded = true;
#define VORLEK_PULSE_TAKE(name)                                                      \
    pulse.name = reinterpret_cast<decltype(pulse.name)>(dlsym(library, #name));     \
    if (pulse.name == nullptr && loaded) {                                          \
        loaded = false;                                                              \
        reason = std::string(kLibrary) + " has no " #name;                           \
    }
        VORLEK_PULSE_FUNCTIONS(VORLEK_PULSE_TAKE)
#undef VORLEK_PULSE_TAKE
    });
    failure = reason;
    return loaded ? &pulse : nullptr;
}

}  // namespace vorlek
