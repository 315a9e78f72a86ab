#pragma once
// Caches of what the renderer draws: pictures loaded from files and rasterised text. Both keep
// a texture until its key changes, so an unchanged frame loads and rasterises nothing.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/platform/raster_cache.hpp"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace engine::platform {

struct Texture {
    SDL_Texture* handle = nullptr;
    int width = 0, height = 0;
    bool placeholder = false;  // the file was missing or unreadable
    // Every pixel's alpha is full, so drawing it at full alpha is a plain copy, which the
    // software renderer does far faster than a blend.
    bool opaque = false;
};

// True when no pixel of the surface is the least transparent (a colour key counts as such).
bool SurfaceIsOpaque(SDL_Surface* surface);
// The same for RGBA rows packed `width` pixels apart.
bool RowsAreOpaque(const std::uint8_t* rgba, int width, int height);

// PNG through SDL_image; SVG rasterised at the size asked for (0 x 0: its own size), each file
// and size once, and kept on disk between runs when a raster folder is set.
class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextureCache() { Clear(); }
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Never null while the renderer exists: a missing file logs once and gives a magenta square.
    // Paths are under the assets folder unless absolute.
    const Texture* Get(const std::string& path, int width = 0, int height = 0);
    // The size Get(path) would give (a missing picture's is its placeholder's), without
    // rasterising an SVG for it when its root element states the size; false without a renderer.
    bool NaturalSize(const std::string& path, int& width, int& height);
    // Files read so far (tests check nothing is read twice).
    int loadCount() const { return loads_; }
    // SVG pictures rasterised so far (not those found in the raster cache on disk).
    int rasterCount() const { return rasters_; }
    // Where rasterised SVG pictures are kept between runs; an empty folder keeps none.
    void SetRasterFolder(std::string folder) { disk_ = std::make_unique<RasterCache>(std::move(folder)); }
    void Clear();

    // Textures refilled in place from RGBA rows (video frames), kept under a key the caller picks
    // until released or the cache is cleared. UpdateStream uploads the rows (making or resizing
    // the texture as needed); null when the renderer cannot make one.
    const Texture* UpdateStream(const void* key, const std::uint8_t* rgba, int width, int height);
    // The texture last uploaded under the key; null when there is none (never made, or cleared).
    const Texture* Stream(const void* key) const;
    void ReleaseStream(const void* key);
    void SetRenderer(SDL_Renderer* renderer);

    static bool IsSvg(const std::string& path);
    // The pixel size an SVG's root element gives (width and height in pixels, or else its view
    // box), rounded up as the rasteriser does; false when the document gives none we can read.
    static bool SvgStatedSize(const std::string& document, int& width, int& height);

private:
    Texture Load(const std::string& path, int width, int height);
    Texture Placeholder();

    SDL_Renderer* renderer_;
    std::map<std::tuple<std::string, int, int>, Texture> entries_;
    std::map<const void*, Texture> streams_;
    // SVG sizes read from their root element, for pictures not rasterised at their own size.
    std::map<std::string, std::pair<int, int>> svgSizes_;
    std::unique_ptr<RasterCache> disk_;
    int loads_ = 0;
    int rasters_ = 0;
};

enum class TextAlign { Left, Center, Right };

struct TextStyle {
    std::string text;
    int pixelSize = 14;
    bool bold = false;
    int wrapWidth = 0;  // pixels; 0 keeps every line whole
    TextAlign align = TextAlign::Left;
    float lineSpacing = 1;
    bool operator==(const TextStyle&) const = default;
};

// Text in white (the renderer tints it), lines broken at the wrap width and aligned inside the
// block. Entries unused for a while are freed, so a clock that changes every frame does not pile
// up textures.
class TextCache {
public:
    explicit TextCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Null for empty text or when no font could be opened.
    const Texture* Get(const TextStyle& style);
    int rasterCount() const { return rasterised_; }
    // Frees entries not drawn in the last `keepFrames` frames.
    void EndFrame(int keepFrames = 90);
    void Clear();
    void SetRenderer(SDL_Renderer* renderer);

    // The app's typeface.
    static constexpr const char* kFontFamily = "DejaVu Sans";

private:
    // The files to try for a weight, found once.
    const std::vector<std::string>& FontFilesFor(bool bold);

    struct Entry {
        TextStyle style;
        Texture texture;
        std::int64_t lastUsed = 0;
    };
    TTF_Font* Font(bool bold, int pixelSize);
    Texture Rasterise(const TextStyle& style);
    static std::string KeyOf(const TextStyle& style);

    SDL_Renderer* renderer_;
    std::unordered_map<std::string, Entry> entries_;
    std::map<std::pair<bool, int>, TTF_Font*> fonts_;
    std::optional<std::vector<std::string>> fontFiles_[2];  // regular, bold
    std::int64_t frame_ = 0;
    int rasterised_ = 0;
    bool fontErrorLogged_ = false;
};

}  // namespace engine::platform
