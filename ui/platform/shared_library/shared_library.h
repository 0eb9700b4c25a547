// A library of the system's taken when the first cue or the first pad needs
// it rather than when the program starts, its functions found by name: a
// machine without it still runs the game, and start-up loads nothing it may
// not use.
#pragma once

#include <string>

#include "vorlek/result.h"

namespace vorlek {

// The functions of one open library, taken one by one into Functions.
class LibraryFunctions {
  public:
    LibraryFunctions(void* library, const char* file) : library_(library), file_(file) {}

    // Puts the function called name into function; once one is missing,
    // nothing more is taken.
    template <typename Function>
    void Take(const char* name, Function& function) {
        if (!taken_) return;
        function = reinterpret_cast<Function>(Find(name));
        if (function == nullptr) taken_ = Failure{std::string(file_) + " has no " + name};
    }
    // Puts the function called name into function, or null where this
    // version of the library has none; the others are taken all the same.
    template <typename Function>
    void TakeIfThere(const char* name, Function& function) {
        function = taken_ ? reinterpret_cast<Function>(Find(name)) : nullptr;
    }
    // Every function taken, or which was missing.
    const Result<void>& Taken() const { return taken_; }

  private:
    void* Find(const char* name) const;

    void* library_;
    const char* file_;
    Result<void> taken_;
};

// Opens the library file, which stays loaded for the rest of the program:
// threads of its own may run its code. Fails with dlopen's words.
Result<void*> OpenLibrary(const char* file);

// The functions of the library file, which take puts into a Functions with
// LibraryFunctions::Take. The library is opened and its functions taken at the
// first call only, on whichever thread comes first; every call gives what that
// one found.
template <typename Functions>
const Result<const Functions*>& LoadLibrary(const char* file, void (*take)(LibraryFunctions&, Functions&)) {
    static Functions functions;
    static const Result<const Functions*> loaded = [&]() -> Result<const Functions*> {
        VORLEK_TRY_ASSIGN(void* const library, OpenLibrary(file));
        LibraryFunctions found(library, file);
        take(found, functions);
        VORLEK_TRY(found.Taken());
        return &functions;
    }();
    return loaded;
}

}  // namespace vorlek
