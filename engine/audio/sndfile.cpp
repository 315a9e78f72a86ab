/*
 * Opens libsndfile and resolves the four functions clip reading needs, all or none. Library() does
 * this once with the configured file and shares the result, while Open() can be called directly
 * with another file and builds a new table each time.
 */
#include "engine/audio/sndfile.hpp"

#include <dlfcn.h>

#include <atomic>

#include "engine/core/library_symbol.hpp"
#include "engine/core/log.hpp"

#ifndef ZB_SNDFILE_LIBRARY
#define ZB_SNDFILE_LIBRARY "libsndfile.so.1"
#endif

namespace engine::audio::sndfile {

namespace {

std::atomic<bool> opened{false};

}  // namespace

Functions Open(const std::string& file) {
    // Local and never closed, like OpenAL: no pointer taken from it outlives it.
    void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // dlerror forgets its message once read and may return null, so the result is kept and
        // tested.
        const char* why = ::dlerror();
        log::Error("audio: libsndfile could not be opened ({}); sound clips stay silent", why ? why : "unknown");
        return {};
    }
    Functions f;
    const char* missing = nullptr;
    ResolveSymbol(handle, f.open_fd, "sf_open_fd", missing);
    ResolveSymbol(handle, f.readf_float, "sf_readf_float", missing);
    ResolveSymbol(handle, f.strerror, "sf_strerror", missing);
    ResolveSymbol(handle, f.close, "sf_close", missing);
    if (missing) {
        log::Error("audio: {} has no {}; sound clips stay silent", file, missing);
        ::dlclose(handle);
        return {};
    }
    return f;
}

const Functions& Library() {
    static const Functions functions = [] {
        Functions f = Open(LibraryName());
        // Set here rather than in Open(), so opening a file directly does not count as the library
        // being opened.
        if (f.usable()) opened = true;
        return f;
    }();
    return functions;
}

bool Opened() { return opened; }

const std::string& LibraryName() {
    static const std::string name = ZB_SNDFILE_LIBRARY;
    return name;
}

}  // namespace engine::audio::sndfile
