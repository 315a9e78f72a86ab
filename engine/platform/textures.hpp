#pragma once
// Caches of what the renderer draws: pictures loaded from files and rasterised text. Both keep
// a texture until its key changes, so an unchanged frame loads and rasterises nothing.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/platform/raster_cache.hpp"
#include "engine/platform/raster_pack.hpp"
#include "engine/platform/svg_rasteriser.hpp"
#include "engine/platform/system.hpp"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace engine::platform {

struct Texture {
    SDL_Texture* handle = nullptr;
    int width = 0, height = 0;
    bool placeholder = false;  // the file was missing or unreadable
    bool pending = false;      // an SVG still being rasterised: drawn as nothing until it is done
    // Every pixel's alpha is full, so drawing it at full alpha is a plain copy, which the
    // software renderer does far faster than a blend.
    bool opaque = false;
    // Stretched with linear filtering (else nearest).
    bool linear = false;
    // Its pixels are replaced as it plays (a stream: a video's frames).
    bool refilled = false;
    // Changes whenever the pixels do (a new texture, a stream refilled), so a frame can tell it
    // would draw exactly what it drew before.
    std::uint64_t serial = 0;
};

// A part of a picture's raster, in its pixels, rows counted from the top; an empty one: all of it.
struct RasterPart {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
};

// A serial no texture has had before.
std::uint64_t NextTextureSerial();

// True when no pixel of the surface is the least transparent (a colour key counts as such).
bool SurfaceIsOpaque(SDL_Surface* surface);
// The same for RGBA rows packed `width` pixels apart.
bool RowsAreOpaque(const std::uint8_t* rgba, int width, int height);

// PNG through SDL_image; SVG rasterised at the size asked for (0 x 0: its own size), each file
// and size once, and kept on disk between runs when a raster folder is set. A small SVG is
// rasterised at once; a larger one on the rasteriser's thread, appearing once it is done.
// A picture belongs to the users that asked for it (the scenes that draw it) and is freed when
// the last of them is released; one asked for with no user set stays until the cache is cleared.
class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextureCache() { Clear(); }
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Never null while the renderer exists: a missing file logs once and gives a magenta square.
    // Paths are under the assets folder unless absolute.
    const Texture* Get(const std::string& path, int width = 0, int height = 0);
    // Only the part `crop` of the SVG's raster at width x height, rasterised on its own: a
    // picture far larger than the screen costs no more than the part the screen shows. The
    // whole picture when the SVG cannot be cut (CanCrop) or the crop, kept inside the raster,
    // is empty or all of it.
    const Texture* Get(const std::string& path, int width, int height, const RasterPart& crop);
    // An SVG whose root element gives its size in pixels, so a part of it can be rasterised.
    bool CanCrop(const std::string& path);
    // Parts of one picture at one size kept at a time; the least recently asked for goes first
    // (a picture sliding across the screen asks for a new part every frame).
    static constexpr int kMostCrops = 4;
    // The size Get(path) would give (a missing picture's is its placeholder's), without
    // rasterising an SVG for it when its root element states the size; false without a renderer.
    bool NaturalSize(const std::string& path, int& width, int& height);
    // Files read so far (tests check nothing is read twice).
    int loadCount() const { return loads_; }
    // SVG pictures rasterised so far (not those found in the raster cache on disk).
    int rasterCount() const { return rasters_; }
    // Returns once every SVG handed to the rasteriser's thread is done; the next Get of each
    // gives its picture.
    void FinishRasterising() { rasteriser_.Finish(); }
    // SVG documents up to this size are rasterised on the caller's thread: ours take a few
    // milliseconds; a larger one could hold a frame for seconds.
    static constexpr std::size_t kInlineSvgBytes = 256u << 10;
    // Where rasterised SVG pictures are kept between runs; an empty folder keeps none. A picture
    // the folder lacks is read from the shipped pack, where there is one.
    void SetRasterFolder(std::string folder, std::shared_ptr<const RasterPack> shipped = nullptr) {
        disk_ = std::make_unique<RasterCache>(std::move(folder));
        disk_->UseShipped(std::move(shipped));
    }
    // Pictures read from the shipped pack so far.
    int shippedCount() const { return disk_ ? disk_->shippedReads() : 0; }
    void Clear();

    // Who the next Gets are for; null: no one in particular (kept for good).
    void SetUser(const void* user) { user_ = user; }
    // The user is gone: its pictures no one else asked for are freed.
    void ReleaseUser(const void* user);
    // Pictures held now (tests).
    std::size_t size() const { return entries_.size(); }
    // Pixels of every picture held now: what they cost in memory, four bytes each.
    std::size_t pixelsHeld() const;

    // Textures refilled in place from RGBA rows (video frames), kept under a key the caller picks
    // until released or the cache is cleared. UpdateStream uploads the rows (making or resizing
    // the texture as needed); null when the renderer cannot make one.
    const Texture* UpdateStream(const void* key, const std::uint8_t* rgba, int width, int height);
    // The same from I420 planes (a video's frames, which the renderer converts as it draws):
    // Y, U and V (half the width and height, rounded up), each with its pitch in bytes.
    const Texture* UpdateYuvStream(const void* key, int width, int height, const std::uint8_t* const planes[3],
                                   const int pitches[3]);
    // The same filled in place: `fill` writes the locked texture's pixels (in `format`, rows
    // `pitch` bytes apart) itself, so nothing is copied on the way.
    const Texture* FillStream(const void* key, std::uint32_t format, int width, int height, bool opaque,
                              const std::function<void(std::uint8_t* pixels, int pitch)>& fill);
    // The texture last uploaded under the key; null when there is none (never made, or cleared).
    const Texture* Stream(const void* key) const;
    void ReleaseStream(const void* key);
    void SetRenderer(SDL_Renderer* renderer);
    // The renderer keeps textures in plain memory (the software one), so locking one hands out
    // its own pixels.
    bool DrawsInMemory();

    static bool IsSvg(const std::string& path);
    // The pixel size an SVG's root element gives (width and height in pixels, or else its view
    // box), rounded up as the rasteriser does; false when the document gives none we can read.
    static bool SvgStatedSize(const std::string& document, int& width, int& height);

private:
    // The path, the whole raster's size, and the crop (x, y, width, height; zero width: none).
    using Key = std::tuple<std::string, int, int, int, int, int, int>;
    static Key KeyOf(const std::string& path, int width, int height, const RasterPart& crop = {});
    // The start of an SVG's file, where its root element is, read once per picture.
    const std::string& Head(const std::string& path);
    Texture Load(const Key& key);
    // The stream's texture in the format at the size, made again when either differs.
    Texture* StreamTexture(const void* key, std::uint32_t format, int width, int height);
    // A square of one colour.
    Texture Solid(int size, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
    Texture Placeholder();
    Texture Nothing();
    // A pending entry takes its picture once the rasteriser is done with it.
    void Collect(const Key& key, Texture& entry);

    struct Entry {
        Texture texture;
        // Null among them: asked for with no user, kept for good.
        std::vector<const void*> users;
        std::uint64_t asked = 0;  // when it was last asked for, in Gets
    };
    using Entries = std::map<Key, Entry>;
    // Frees the entry's texture and its raster under way.
    Entries::iterator Erase(Entries::iterator it);
    // Frees the least recently asked for parts of the picture at the size beyond kMostCrops.
    void TrimCrops(const Key& key);

    SDL_Renderer* renderer_;
    Entries entries_;
    std::uint64_t asks_ = 0;
    const void* user_ = nullptr;
    struct Pending {
        std::uint64_t ticket = 0;
        std::string file;  // the picture's name among the assets: the raster cache's key
        int width = 0, height = 0;  // of the raster asked for (a crop's own)
    };
    std::map<Key, Pending> pending_;
    std::uint64_t tickets_ = 0;
    bool drawsInMemory_ = false, drawsInMemoryKnown_ = false;
    std::map<const void*, Texture> streams_;
    // SVG sizes read from their root element, for pictures not rasterised at their own size.
    std::map<std::string, std::pair<int, int>> svgSizes_;
    std::map<std::string, std::string> heads_;
    std::unique_ptr<RasterCache> disk_;
    SvgRasteriser rasteriser_;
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
    // The colour is part of the picture (drawing it tinted would cost a blend stage per pixel);
    // only its alpha is left to the renderer.
    std::uint8_t r = 255, g = 255, b = 255;
    // An outline this many pixels wide around the glyphs, in the picture too (0: none); its
    // alpha is its own, the renderer's fades both.
    int outlinePixels = 0;
    std::uint8_t outlineR = 0, outlineG = 0, outlineB = 0, outlineA = 255;
    // Turned this many tenths of a degree anticlockwise, in the picture: an upright copy of it
    // is drawn many times faster than a turned quad. The picture grows to hold the turned block.
    int turnTenths = 0;
    bool operator==(const TextStyle&) const = default;
};

// Text in its colour with its outline, lines broken at the wrap width and aligned inside the
// block; an outline widens the picture by its width on every side. Entries unused for a while are freed, so a clock that changes every frame does not pile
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
    // The files to try for each weight, looked up by the caller (else on the first text).
    void UseFontFiles(FontFileLists files) { fontFiles_ = std::move(files); }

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
    // The white block of glyphs in the style's colours, outlined; a new surface.
    static SDL_Surface* Paint(SDL_Surface* block, const TextStyle& style);
    // The picture turned anticlockwise about its centre, filtered; a new surface.
    static SDL_Surface* Turn(SDL_Surface* picture, double degrees);
    static std::string KeyOf(const TextStyle& style);

    SDL_Renderer* renderer_;
    std::unordered_map<std::string, Entry> entries_;
    // One face a weight, set to the size each text asks for: a face opened at every size would
    // hold its own copy of the font's tables.
    struct OpenFace {
        TTF_Font* font = nullptr;
        int pixelSize = 0;
    };
    OpenFace fonts_[2];  // regular, bold
    std::optional<FontFileLists> fontFiles_;
    std::int64_t frame_ = 0;
    int rasterised_ = 0;
    bool fontErrorLogged_ = false;
};

}  // namespace engine::platform
