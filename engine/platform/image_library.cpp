/*
 * Loads SDL_image at run time and forwards three calls to it through function pointers. Each call
 * gets the shared Library from Get, lets Missing turn a failed opening into an SDL error, and only
 * then uses its pointer. The outcome of the first attempt, good or bad, is kept, so a failure is
 * not retried.
 */
#include "engine/platform/image_library.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>

#include "engine/core/log.hpp"

#ifndef ZB_SDL_IMAGE_LIBRARY
// A build can define its own name ahead of this default.
#define ZB_SDL_IMAGE_LIBRARY "libSDL2_image-2.0.so.0"
#endif

namespace engine::platform::image {

namespace {

struct Library {
    void* handle = nullptr;
    // decltype takes only the type from SDL_image's header; the function itself is not referenced,
    // so no link to the library is needed.
    decltype(&IMG_Init) init = nullptr;
    decltype(&IMG_Load) load = nullptr;
    decltype(&IMG_LoadSizedSVG_RW) loadSizedSvg = nullptr;
    decltype(&IMG_SavePNG) savePng = nullptr;
    std::string why;  // why it could not be opened
};

// Kept apart from Get so that Opened can answer without loading anything.
std::atomic<bool> opened{false};

template <typename F>
bool Resolve(Library& lib, F& to, const char* name) {
    to = reinterpret_cast<F>(SDL_LoadFunction(lib.handle, name));
    // Only the first missing name is kept as the reason.
    if (!to && lib.why.empty()) lib.why = std::string(name) + " is missing from " + LibraryName();
    return to != nullptr;
}

// Opened once, by whichever thread asks first; its log line waits for that call.
const Library& Get() {
    static const Library library = [] {
        Library lib;
        lib.handle = SDL_LoadObject(LibraryName().c_str());
        if (!lib.handle) {
            lib.why = SDL_GetError();
            log::Error("SDL_image could not be opened: {}", lib.why);
            return lib;
        }
        // A plain & does not short-circuit, so all four look-ups run.
        const bool all = Resolve(lib, lib.init, "IMG_Init") &
                         Resolve(lib, lib.load, "IMG_Load") & Resolve(lib, lib.loadSizedSvg, "IMG_LoadSizedSVG_RW") &
                         Resolve(lib, lib.savePng, "IMG_SavePNG");
        if (!all) {
            log::Error("SDL_image could not be opened: {}", lib.why);
            SDL_UnloadObject(lib.handle);
            // Clears the handle and pointers of the unloaded library but keeps the reason; Missing
            // goes by the null handle.
            lib = Library{.why = lib.why};
            return lib;
        }
        // Lack of PNG support is only logged: the library stays open for other formats.
        if ((lib.init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) log::Error("SDL_image has no PNG: {}", SDL_GetError());
        opened = true;
        return lib;
    }();
    return library;
}

// The caller's error, as SDL_image would have set it.
bool Missing(const Library& lib) {
    if (lib.handle) return false;
    // Set again on each call, since SDL keeps its error per thread and later calls may have
    // replaced it.
    SDL_SetError("SDL_image could not be opened: %s", lib.why.c_str());
    return true;
}

}  // namespace

const std::string& LibraryName() {
    static const std::string name = ZB_SDL_IMAGE_LIBRARY;
    return name;
}

SDL_Surface* Load(const char* file) {
    const Library& lib = Get();
    return Missing(lib) ? nullptr : lib.load(file);
}

SDL_Surface* LoadSizedSvg(SDL_RWops* source, int width, int height) {
    const Library& lib = Get();
    return Missing(lib) ? nullptr : lib.loadSizedSvg(source, width, height);
}

int SavePng(SDL_Surface* surface, const char* file) {
    const Library& lib = Get();
    return Missing(lib) ? -1 : lib.savePng(surface, file);
}

bool Opened() { return opened; }

}  // namespace engine::platform::image
