/*
 * Opens a library through dlopen and finds its functions by name through dlsym.
 */
#include "shared_library.h"

#include <dlfcn.h>

namespace vorlek {

void* LibraryFunctions::Find(const char* name) const { return dlsym(library_, name); }

Result<void*> OpenLibrary(const char* file) {
    void* library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* error = dlerror();
        // Where dlopen gives no message, the file's name stands as the reason.
        return Failure{error != nullptr ? error : file};
    }
    return library;
}

}  // namespace vorlek
