#pragma once
// Functions looked up by name in a library opened on first use, so the program does not load it
// at start: each lookup fills its pointer, and the first name the library lacks is kept, for the
// one log line that says why the library cannot be used.
#include <dlfcn.h>

namespace engine {

template <typename F>
void ResolveSymbol(void* library, F& to, const char* name, const char*& firstMissing) {
    to = reinterpret_cast<F>(::dlsym(library, name));
    if (!to && !firstMissing) firstMissing = name;
}

}  // namespace engine
