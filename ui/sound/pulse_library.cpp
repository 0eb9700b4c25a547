#include "pulse_library.h"

#include "shared_library.h"

namespace vorlek {

const Result<const PulseLibrary*>& LoadPulseLibrary() {
    // Kept loaded for the rest of the program: its thread runs the library's code.
    return LoadLibrary<PulseLibrary>("libpulse.so.0", [](LibraryFunctions& library, PulseLibrary& pulse) {
#define VORLEK_PULSE_TAKE(name) library.Take(#name, pulse.name);
        VORLEK_PULSE_FUNCTIONS(VORLEK_PULSE_TAKE)
#undef VORLEK_PULSE_TAKE
    });
}

}  // namespace vorlek
