/*
 * Opens the OpenAL library on the first Library() call and keeps one table of its function
 * pointers for the whole process. The table is either complete or entirely null, because a single
 * unresolved name discards it. Opened() reads a separate flag, so asking does not trigger the
 * load.
 */
#include "engine/audio/openal.hpp"

#include <dlfcn.h>

#include <atomic>

#include "engine/core/library_symbol.hpp"
#include "engine/core/log.hpp"

#ifndef ZB_OPENAL_LIBRARY
#define ZB_OPENAL_LIBRARY "libopenal.so.1"
#endif

namespace engine::audio::al {

namespace {

std::atomic<bool> opened{false};

Functions Open() {
    // Local: nothing else in the process sees its names. Never closed, so no pointer taken from
    // it outlives it.
    void* handle = ::dlopen(LibraryName().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        log::Error("audio: OpenAL could not be opened ({}); sound sources run silently", why ? why : "unknown");
        return {};
    }
    Functions f;
    const char* missing = nullptr;
#define ZB_OPENAL_RESOLVE(name, type) ResolveSymbol(handle, f.name, #name, missing);
    ZB_OPENAL_FUNCTIONS(ZB_OPENAL_RESOLVE)
#undef ZB_OPENAL_RESOLVE
    if (missing) {
        log::Error("audio: {} has no {}; sound sources run silently", LibraryName(), missing);
        ::dlclose(handle);
        return {};
    }
    // Reached only once every function has resolved; a failed attempt leaves it false.
    opened = true;
    return f;
}

}  // namespace

const Functions& Library() {
    // Initialised once even if threads race here; a failed open is kept too and not retried.
    static const Functions functions = Open();
    return functions;
}

bool Opened() { return opened; }

const std::string& LibraryName() {
    static const std::string name = ZB_OPENAL_LIBRARY;
    return name;
}

}  // namespace engine::audio::al
