#pragma once
// SDL_image, opened on its first use. A warm start draws its first frame from the raster cache
// alone, and the library with the codecs it brings (PNG, JPEG, TIFF, WebP, ...) costs over half a
// megabyte of memory merely by being loaded. Each call fails as SDL_image's own would (null or
// -1, the reason in SDL_GetError) when the library cannot be opened; that is logged once.
// Safe from any thread.
#include <string>

struct SDL_Surface;
struct SDL_RWops;

namespace engine::platform::image {

// IMG_Load: a picture file in any format SDL_image reads.
SDL_Surface* Load(const char* file);
// IMG_LoadSizedSVG_RW: an SVG rasterised at the size (0 for its own); `source` stays open.
SDL_Surface* LoadSizedSvg(SDL_RWops* source, int width, int height);
// IMG_SavePNG.
int SavePng(SDL_Surface* surface, const char* file);
// Whether one of the calls above has opened the library. It stays open until the process ends
// (IMG_Quit would only close the codecs SDL_image opens itself, which the end does too).
bool Opened();

// The file the library is opened from.
const std::string& LibraryName();

}  // namespace engine::platform::image
