/*
 * Keeps pictures, lines of text and streamed pixels as SDL textures, so a frame draws from what is
 * already made. A picture request goes from Get to Load, which looks in the disk store, rasterises
 * a small SVG on the spot, or gives a large one to the rasteriser and returns a clear pixel that a
 * later Get replaces through Collect. Text is laid out in white by Rasterise, coloured and
 * outlined by Paint, and rotated by Turn when asked. Handles are raw and owned by the caches'
 * maps, so whatever drops an entry must also destroy its texture. Textures belong to one renderer,
 * hence both SetRenderer methods clear before they switch.
 */
#include "engine/platform/textures.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/atomic_file.hpp"
#include "engine/platform/image_library.hpp"
#include "engine/platform/system.hpp"
#include "engine/core/log.hpp"
#include "engine/core/paths.hpp"

namespace engine::platform {

namespace {

// Relative paths are taken from the assets folder. An empty path stays empty instead of becoming
// the folder itself, so Load can report it as a missing picture.
std::string Resolve(const std::string& path) {
    if (path.empty() || path.front() == '/') return path;
    return paths::Join(paths::AssetsFolder(), path);
}

// Copies the surface into a texture and leaves the surface to the caller to free. On failure the
// serial and opacity may already be set, so callers must test the handle and nothing else.
Texture MakeTexture(SDL_Renderer* renderer, SDL_Surface* surface) {
    Texture t;
    if (!surface) return t;
    t.serial = NextTextureSerial();
    t.opaque = SurfaceIsOpaque(surface);
    t.handle = SDL_CreateTextureFromSurface(renderer, surface);
    if (!t.handle) {
        log::Error("could not make a texture: {}", SDL_GetError());
        return t;
    }
    SDL_SetTextureBlendMode(t.handle, SDL_BLENDMODE_BLEND);
    t.width = surface->w;
    t.height = surface->h;
    return t;
}

// Larger than any picture of ours; a bigger file is not read whole.
constexpr std::size_t kLargestSvg = 16u << 20;

}  // namespace

std::uint64_t NextTextureSerial() {
    // Textures are made on the frame loop's thread only.
    static std::uint64_t last = 0;
    // Incremented before it is returned, so the first texture gets 1.
    return ++last;
}

// Expects rows packed without gaps, four bytes a pixel; there is no pitch to allow for padding.
bool RowsAreOpaque(const std::uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0) return false;
    const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // One AND over every alpha byte: cheap enough for a video frame.
    std::uint8_t all = 255;
    // Byte 3 of each pixel is its alpha. One pixel at 254 among 255s leaves 254 in the result, and
    // no later pixel can bring the lost bit back.
    for (std::size_t i = 0; i < n; ++i) all &= rgba[i * 4 + 3];
    return all == 255;
}

// Answers from the format when it can, from the alpha bits of 32-bit pixels next, and through a
// converted copy for the rest.
bool SurfaceIsOpaque(SDL_Surface* surface) {
    if (!surface || surface->w <= 0 || surface->h <= 0) return false;
    const SDL_PixelFormat* f = surface->format;
    const bool indexed = SDL_ISPIXELFORMAT_INDEXED(f->format);
    // With neither alpha bits nor a colour key, no pixel can be transparent. Palettes are kept out
    // of this, as their colours may carry alpha of their own.
    if (!indexed && f->Amask == 0 && !SDL_HasColorKey(surface)) return true;
    if (!indexed && f->BytesPerPixel == 4 && !SDL_HasColorKey(surface)) {
        // Pixels that cannot be reached cannot be vouched for, so a failed lock counts as not
        // opaque.
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
        const std::uint32_t mask = f->Amask;
        // Starting from the mask drops the colour bits at the first AND, so only alpha is left to
        // compare.
        std::uint32_t all = mask;
        // Row by row, stopping at the first row with a transparent pixel: most pictures have
        // one in their first row.
        for (int y = 0; y < surface->h && (all & mask) == mask; ++y) {
            // Rows are stepped by pitch in bytes, since a surface may pad them beyond its width.
            const auto* row =
                reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                       static_cast<std::ptrdiff_t>(y) * surface->pitch);
            for (int x = 0; x < surface->w; ++x) all &= row[x];
        }
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        return (all & mask) == mask;
    }
    // Palettes and colour keys: as the texture will hold it.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!converted) return false;
    // The copy has four bytes a pixel and an alpha channel, which is what the row scan above
    // reads, so the recursion goes one level deep.
    const bool opaque = SurfaceIsOpaque(converted);
    SDL_FreeSurface(converted);
    return opaque;
}

bool TextureCache::IsSvg(const std::string& path) {
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    // tolower is undefined for a negative char, which bytes of a UTF-8 name can be; hence the
    // unsigned char.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".svg";
}

// Makes every empty crop the same four zeros, so the whole picture has one key. Load and TrimCrops
// both rely on a crop width of 0 meaning the whole.
TextureCache::Key TextureCache::KeyOf(const std::string& path, int width, int height, const RasterPart& crop) {
    if (crop.empty()) return {path, width, height, 0, 0, 0, 0};
    return {path, width, height, crop.x, crop.y, crop.width, crop.height};
}

const Texture* TextureCache::Get(const std::string& path, int width, int height) {
    return Get(path, width, height, RasterPart{});
}

// The returned pointer leads into entries_ and lasts until that entry is erased by ReleaseUser,
// TrimCrops or Clear. A crop that cannot be cut gives the whole picture instead, so the caller
// must go by the size of the texture it gets.
const Texture* TextureCache::Get(const std::string& path, int width, int height, const RasterPart& crop) {
    if (!renderer_) return nullptr;
    // Only vector pictures depend on the size asked for.
    if (!IsSvg(path)) width = height = 0;
    // Only the part inside the picture; all of it is the whole picture.
    RasterPart part;
    if (!crop.empty() && width > 0 && height > 0) {
        // Clips the crop to the picture: x -10 and width 50 in a picture 100 wide gives x0 = 0 and
        // x1 = 40, a part 40 wide.
        const int x0 = std::max(crop.x, 0), y0 = std::max(crop.y, 0);
        const int x1 = std::min(crop.x + crop.width, width), y1 = std::min(crop.y + crop.height, height);
        // A crop that covers everything leaves the part empty and so shares the whole picture's
        // entry. One that lies wholly outside ends the same way.
        if (x1 > x0 && y1 > y0 && (x1 - x0 < width || y1 - y0 < height)) part = {x0, y0, x1 - x0, y1 - y0};
    }
    const bool cut = !part.empty() && CanCrop(path);
    const Key key = KeyOf(path, width, height, cut ? part : RasterPart{});
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        it = entries_.emplace(key, Entry{Load(key), {}}).first;
        // Stamped before trimming: TrimCrops drops the lowest stamp, and the new entry must not be
        // the one taken while the iterator still points at it.
        it->second.asked = ++asks_;
        if (cut) TrimCrops(key);
    } else if (it->second.texture.pending) {
        // A finished raster is picked up only here, when its picture is asked for again. The entry
        // is changed in place, so its address stays the same.
        Collect(key, it->second.texture);
    }
    Entry& e = it->second;
    e.asked = ++asks_;
    // Each user is listed once, however often it asks. When user_ is null the null is listed too,
    // and since ReleaseUser ignores null such an entry outlasts every release.
    if (std::find(e.users.begin(), e.users.end(), user_) == e.users.end()) e.users.push_back(user_);
    return &e.texture;
}

// Counts pictures only, not streams. One still being rasterised counts as the single pixel it
// shows.
std::size_t TextureCache::pixelsHeld() const {
    std::size_t n = 0;
    for (const auto& [key, e] : entries_)
        n += static_cast<std::size_t>(e.texture.width) * static_cast<std::size_t>(e.texture.height);
    return n;
}

// Drops the least recently asked crops of one picture at one size until kMostCrops are left. The
// key must not refer into entries_, as entries are erased while it is in use.
void TextureCache::TrimCrops(const Key& key) {
    const auto& [path, width, height, x, y, w, h] = key;
    for (;;) {
        // Every crop of the picture at the size sorts after its whole raster, in one run.
        auto it = entries_.lower_bound({path, width, height, 0, 0, 1, 0});
        Entries::iterator oldest = entries_.end();
        int count = 0;
        for (; it != entries_.end() && std::get<0>(it->first) == path && std::get<1>(it->first) == width &&
               std::get<2>(it->first) == height;
             ++it) {
            // A crop width of 0 is the whole raster, which is neither counted nor dropped.
            if (std::get<5>(it->first) == 0) continue;
            ++count;
            if (oldest == entries_.end() || it->second.asked < oldest->second.asked) oldest = it;
        }
        // Each pass removes one crop and then counts afresh, because the erased iterator cannot be
        // used again.
        if (count <= kMostCrops) return;
        Erase(oldest);
    }
}

// Returns the next entry, so a loop can erase as it goes. The pending job is looked up by the
// entry's own key and must therefore be dropped before the entry is.
TextureCache::Entries::iterator TextureCache::Erase(Entries::iterator it) {
    if (it->second.texture.handle) SDL_DestroyTexture(it->second.texture.handle);
    if (const auto p = pending_.find(it->first); p != pending_.end()) {
        rasteriser_.Drop(p->second.ticket);
        pending_.erase(p);
    }
    return entries_.erase(it);
}

// Tries to cut one pixel out of a 2 by 2 picture, using only the start of the file. The cut itself
// is thrown away; what counts is whether CropSvg accepts the root element.
bool TextureCache::CanCrop(const std::string& path) {
    if (!IsSvg(path)) return false;
    return CropSvg(Head(path), 2, 2, 0, 0, 1, 1).has_value();
}

// Reads a file's first 4096 bytes once and keeps them. An empty text is kept for a file that does
// not open, and Clear leaves these texts alone, since they do not depend on the renderer.
const std::string& TextureCache::Head(const std::string& path) {
    auto it = heads_.find(path);
    if (it != heads_.end()) return it->second;
    // Only the root element is needed; pictures of ours state their size there.
    std::string head;
    if (std::FILE* f = std::fopen(Resolve(path).c_str(), "rb")) {
        head.resize(4096);
        // The second resize cuts the buffer to what was read: a file of 1200 bytes leaves 1200,
        // with no zeros after them.
        head.resize(std::fread(head.data(), 1, head.size(), f));
        std::fclose(f);
    }
    return heads_.emplace(path, std::move(head)).first->second;
}

// Takes the user off every entry and erases those it was the last to hold. Entries it did not use
// are passed over.
void TextureCache::ReleaseUser(const void* user) {
    if (!user) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        Entry& e = it->second;
        const auto at = std::find(e.users.begin(), e.users.end(), user);
        const bool used = at != e.users.end();
        if (used) e.users.erase(at);
        if (!used || !e.users.empty()) {
            ++it;
            continue;
        }
        // Freed now, before the next scene loads its own: the two never pile up. A picture the
        // next scene shares is read again (from the raster cache, for an SVG).
        it = Erase(it);
    }
}

bool TextureCache::NaturalSize(const std::string& path, int& width, int& height) {
    if (!renderer_) return false;
    if (IsSvg(path)) {
        // Only when no raster at the natural size is held is the size read from the text.
        // Otherwise the raster's own dimensions, through Get below, are the answer.
        if (const auto it = entries_.find(KeyOf(path, 0, 0)); it == entries_.end()) {
            if (const auto it2 = svgSizes_.find(path); it2 != svgSizes_.end()) {
                width = it2->second.first;
                height = it2->second.second;
                return width > 0;
            }
            int w = 0, h = 0;
            // Nothing is stored when the text states no usable size, so svgSizes_ holds positive
            // sizes only and the picture is loaded below instead.
            if (SvgStatedSize(Head(path), w, h)) {
                svgSizes_[path] = {w, h};
                width = w;
                height = h;
                return true;
            }
        }
    }
    // For other formats the size is known only by loading. Get also lists the current user on the
    // entry, so asking for a size keeps the picture as drawing it would.
    const Texture* t = Get(path);
    if (!t || t->width <= 0 || t->height <= 0) return false;
    width = t->width;
    height = t->height;
    return true;
}

// Finds the size by searching the root tag's text, without an XML parser. width="120px" with
// height="80" gives 120 by 80; viewBox="0 0 24 12" alone gives 24 by 12. False means the text does
// not settle it.
bool TextureCache::SvgStatedSize(const std::string& document, int& width, int& height) {
    const std::size_t open = document.find("<svg");
    if (open == std::string::npos) return false;
    const std::size_t close = document.find('>', open);
    if (close == std::string::npos) return false;
    const std::string tag = document.substr(open, close - open);
    // The attribute's text; nothing when it is absent.
    auto attribute = [&tag](std::string_view name) -> std::optional<std::string> {
        for (std::size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
            const std::size_t eq = at + name.size();
            // White space must come before the name and an equals sign right after, so
            // "stroke-width" is not taken for "width". Looking one character back is within bounds
            // because the tag starts with "<svg". The length is tested before the character after
            // the name is read.
            if (!std::isspace(static_cast<unsigned char>(tag[at - 1])) || eq + 1 >= tag.size() ||
                tag[eq] != '=')
                continue;
            const char quote = tag[eq + 1];
            if (quote != '"' && quote != '\'') continue;
            const std::size_t end = tag.find(quote, eq + 2);
            // A value whose closing quote is not inside the tag counts as absent.
            if (end == std::string::npos) return std::nullopt;
            return tag.substr(eq + 2, end - eq - 2);
        }
        return std::nullopt;
    };
    // A length in pixels: a bare number or "px"; other units are left to the rasteriser.
    auto pixels = [](const std::optional<std::string>& text, float& out) {
        if (!text) return false;
        const char* begin = text->c_str();
        char* end = nullptr;
        const double v = std::strtod(begin, &end);
        if (end == begin) return false;
        // What follows the number is its unit. "120px" leaves "px" and passes, "100%" leaves "%"
        // and does not. Only spaces at the end are trimmed, so "12px " passes while "12 px" is
        // refused.
        std::string unit(end);
        while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.back()))) unit.pop_back();
        if (!unit.empty() && unit != "px") return false;
        out = static_cast<float>(v);
        return out > 0;
    };
    float w = 0, h = 0;
    if (!pixels(attribute("width"), w) || !pixels(attribute("height"), h)) {
        // No size of its own: the view box's.
        const auto box = attribute("viewBox");
        if (!box) return false;
        std::string numbers = *box;
        // The four numbers may be parted by commas or spaces; turning commas into spaces lets one
        // format read "0,0,24,24" as well.
        std::replace(numbers.begin(), numbers.end(), ',', ' ');
        float x = 0, y = 0, vw = 0, vh = 0;
        if (std::sscanf(numbers.c_str(), "%f %f %f %f", &x, &y, &vw, &vh) != 4 || vw <= 0 || vh <= 0)
            return false;
        const bool hasW = attribute("width").has_value(), hasH = attribute("height").has_value();
        // A width or height in some other unit, or a share, is not ours to read.
        if (hasW && !pixels(attribute("width"), w)) return false;
        // The first test stops at a width it cannot read, so the height may not have been looked
        // at yet and is read again here.
        if (hasH && !pixels(attribute("height"), h)) return false;
        if (!hasW) w = vw;
        if (!hasH) h = vh;
    }
    // Rounded up, so a width of 23.2 gets 24 pixels and its last fraction is not cut off.
    width = static_cast<int>(std::ceil(w));
    height = static_cast<int>(std::ceil(h));
    return width > 0 && height > 0;
}

// A missing or unreadable picture comes back as Placeholder. Get stores that like any other
// texture, so the error is logged once and not at every frame.
Texture TextureCache::Load(const Key& key) {
    const auto& [path, fullWidth, fullHeight, cropX, cropY, cropWidth, cropHeight] = key;
    // A crop is its own document: the part's view box at the part's size. Everything after
    // (the raster cache's key, the rasteriser) sees only that.
    const bool crop = cropWidth > 0;
    const int width = crop ? cropWidth : fullWidth, height = crop ? cropHeight : fullHeight;
    ++loads_;
    const std::string file = Resolve(path);
    SDL_Surface* surface = nullptr;
    std::optional<std::string> document;
    bool fresh = false;  // rasterised now, not read back from the disk
    std::error_code ec;  // a name too long for the system is a missing picture, not an exception
    if (file.empty() || !std::filesystem::is_regular_file(file, ec)) {
        log::Error("picture not found: {}", path.size() > 200 ? path.substr(0, 200) + "..." : path);
        return Placeholder();
    }
    std::string why;
    if (IsSvg(file)) {
        document = ReadFile(file, kLargestSvg);
        if (document && crop) {
            // The cut document is complete before it replaces the one it was made from.
            document = CropSvg(*document, fullWidth, fullHeight, cropX, cropY, cropWidth, cropHeight);
            if (!document) why = "its root element gives no size in pixels to cut a part of";
        }
        if (document && disk_) {
            // The software renderer's textures are plain memory: the raster is read straight into
            // one, with no picture-sized copy on the way.
            SDL_Texture* direct = nullptr;
            // Offers the disk store a surface laid over a locked texture's memory. Whenever this
            // gives up, direct is null again, and what Find returns is then handled as an ordinary
            // surface.
            const auto allocate = [&](int w, int h) -> SDL_Surface* {
                if (!DrawsInMemory()) return nullptr;
                // In the rasteriser's own format, so a picture read back draws as it did when made.
                direct = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
                void* pixels = nullptr;
                int pitch = 0;
                // A pitch other than w * 4 is turned down, so the memory offered has no gaps
                // between rows.
                if (direct && SDL_LockTexture(direct, nullptr, &pixels, &pitch) == 0 && pitch == w * 4)
                    return SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, SDL_PIXELFORMAT_RGBA32);
                if (direct) SDL_DestroyTexture(direct);
                direct = nullptr;
                return nullptr;
            };
            surface = disk_->Find(path, *document, width, height, allocate);
            // A texture was set up, but Find may still have brought nothing. It is either
            // completed and returned here or destroyed, after which the SVG is rasterised below.
            if (direct) {
                Texture t;
                if (surface) {
                    t.handle = direct;
                    t.width = surface->w;
                    t.height = surface->h;
                    // The surface shares the locked texture's memory, so its pixels must be read
                    // before the unlock further down.
                    t.opaque = SurfaceIsOpaque(surface);
                    t.serial = NextTextureSerial();
                    t.linear = true;
                    SDL_FreeSurface(surface);  // the texture's memory stays
                }
                SDL_UnlockTexture(direct);
                if (!t.handle) {
                    SDL_DestroyTexture(direct);
                    surface = nullptr;
                } else {
                    SDL_SetTextureBlendMode(t.handle, SDL_BLENDMODE_BLEND);
                    SDL_SetTextureScaleMode(t.handle, SDL_ScaleModeLinear);
                    return t;
                }
            }
        }
        if (document && !surface && document->size() > kInlineSvgBytes) {
            // The record keeps the path as it was asked for, not the resolved file, because
            // disk_->Find above and StoreLater in Collect must be given the same name.
            pending_[key] = {++tickets_, path, width, height};
            // The document is moved away here and comes back with the result, where Collect needs
            // it to store the raster.
            rasteriser_.Start(tickets_, std::move(*document), width, height);
            return Nothing();
        }
        if (document && !surface) {
            ++rasters_;
            surface = RasteriseSvg(*document, width, height, SvgBudget{}, why);
            // Marks a raster worth storing. Bitmaps, and rasters that came from the disk store,
            // leave it false and are not written.
            fresh = surface != nullptr;
        }
    } else {
        surface = image::Load(file.c_str());
        if (!surface) why = SDL_GetError();
    }
    if (!surface) {
        log::Error("picture {} could not be read: {}", path, why);
        return Placeholder();
    }
    Texture t = MakeTexture(renderer_, surface);
    // StoreLater takes the surface over along with the document, so only the other branch frees
    // it. The texture must be made first, while the surface is still ours to read.
    if (fresh && disk_) disk_->StoreLater(path, std::move(*document), width, height, surface);
    else SDL_FreeSurface(surface);
    if (!t.handle) return Placeholder();
    SDL_SetTextureScaleMode(t.handle, SDL_ScaleModeLinear);
    t.linear = true;
    return t;
}

// Swaps the clear pixel for the finished raster, or for the placeholder when rasterising failed.
// While the job is waiting, both the entry and its pending record stay as they are.
void TextureCache::Collect(const Key& key, Texture& entry) {
    const auto it = pending_.find(key);
    if (it == pending_.end()) return;
    SvgRasteriser::Result result = rasteriser_.Take(it->second.ticket);
    if (result.state == SvgRasteriser::State::Waiting) return;
    // Copied out before the erase, which ends the record they come from.
    const std::string file = it->second.file;
    const int width = it->second.width, height = it->second.height;
    pending_.erase(it);
    // The old handle is dead from here on, so every path below must assign the whole entry.
    if (entry.handle) SDL_DestroyTexture(entry.handle);
    ++rasters_;
    if (result.state == SvgRasteriser::State::Failed) {
        log::Error("picture {} could not be read: {}", std::get<0>(key), result.why);
        entry = Placeholder();
        return;
    }
    Texture t = MakeTexture(renderer_, result.surface);
    // Stored even if the texture could not be made: the raster itself is good and spares the work
    // next time.
    if (disk_) disk_->StoreLater(file, std::move(result.document), width, height, result.surface);
    else SDL_FreeSurface(result.surface);
    if (!t.handle) {
        entry = Placeholder();
        return;
    }
    SDL_SetTextureScaleMode(t.handle, SDL_ScaleModeLinear);
    entry = t;
}

// The caller owns the texture. It comes back without a handle when the surface or the texture
// cannot be made.
Texture TextureCache::Solid(int size, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return {};
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, a));
    Texture t = MakeTexture(renderer_, s);
    SDL_FreeSurface(s);
    return t;
}

// One clear pixel to draw until the raster is there. The pending flag is what makes Get call
// Collect.
Texture TextureCache::Nothing() {
    Texture t = Solid(1, 0, 0, 0, 0);
    t.pending = true;
    return t;
}

// Whether this is SDL's software renderer, asked once and remembered until SetRenderer resets it.
bool TextureCache::DrawsInMemory() {
    if (!drawsInMemoryKnown_) {
        SDL_RendererInfo info;
        drawsInMemory_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && info.name &&
                         std::string_view(info.name) == "software";
        drawsInMemoryKnown_ = true;
    }
    return drawsInMemory_;
}

// An 8 by 8 magenta square, easy to spot on screen. It is not pending, so Get does not try the
// picture again while the entry lives.
Texture TextureCache::Placeholder() {
    Texture t = Solid(8, 255, 0, 255, 255);
    t.placeholder = true;
    return t;
}

// Drops all that belongs to the renderer, and the raster jobs still running for it. File heads and
// stated sizes stay, as they hold for any renderer.
void TextureCache::Clear() {
    for (auto& [key, e] : entries_)
        if (e.texture.handle) SDL_DestroyTexture(e.texture.handle);
    entries_.clear();
    for (const auto& [key, p] : pending_) rasteriser_.Drop(p.ticket);
    pending_.clear();
    for (auto& [key, t] : streams_)
        if (t.handle) SDL_DestroyTexture(t.handle);
    streams_.clear();
}

// Reuses the key's texture while size and format match: going from 1280 by 720 to 640 by 360
// destroys it and makes another. The pixels and the serial are left for the caller to fill in.
Texture* TextureCache::StreamTexture(const void* key, std::uint32_t format, int width, int height) {
    Texture& t = streams_[key];
    Uint32 has = 0;
    if (t.handle && (t.width != width || t.height != height ||
                     SDL_QueryTexture(t.handle, &has, nullptr, nullptr, nullptr) != 0 || has != format)) {
        SDL_DestroyTexture(t.handle);
        // Resets every field, so no flag or serial of the old texture passes to the new one.
        t = {};
    }
    if (!t.handle) {
        t.handle = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, width, height);
        if (!t.handle) {
            log::Error("could not make a streaming texture: {}", SDL_GetError());
            // The lookup above added an empty entry, which must not stay behind. The reference t
            // is dead after this.
            streams_.erase(key);
            return nullptr;
        }
        SDL_SetTextureBlendMode(t.handle, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t.handle, SDL_ScaleModeLinear);
        t.linear = true;
        t.refilled = true;
        t.width = width;
        t.height = height;
    }
    return &t;
}

// Takes packed RGBA rows, width * 4 bytes each, and scans all of them at every call to tell
// whether the picture is opaque.
const Texture* TextureCache::UpdateStream(const void* key, const std::uint8_t* rgba, int width, int height) {
    if (!renderer_ || !rgba || width <= 0 || height <= 0) return nullptr;
    Texture* t = StreamTexture(key, SDL_PIXELFORMAT_RGBA32, width, height);
    if (!t) return nullptr;
    if (SDL_UpdateTexture(t->handle, nullptr, rgba, width * 4) != 0)
        log::Error("could not update a texture: {}", SDL_GetError());
    t->opaque = RowsAreOpaque(rgba, width, height);
    // The handle stays the same from one update to the next, so only the new serial shows that the
    // pixels changed.
    t->serial = NextTextureSerial();
    return t;
}

// The planes come in the order Y, U, V, each with its own pitch. All three planes are tested for
// null; pitches must point at three values.
const Texture* TextureCache::UpdateYuvStream(const void* key, int width, int height,
                                             const std::uint8_t* const planes[3], const int pitches[3]) {
    if (!renderer_ || !planes || !planes[0] || !planes[1] || !planes[2] || width <= 0 || height <= 0) return nullptr;
    Texture* t = StreamTexture(key, SDL_PIXELFORMAT_IYUV, width, height);
    if (!t) return nullptr;
    if (SDL_UpdateYUVTexture(t->handle, nullptr, planes[0], pitches[0], planes[1], pitches[1], planes[2],
                             pitches[2]) != 0)
        log::Error("could not update a texture: {}", SDL_GetError());
    t->opaque = true;  // a video frame has no alpha
    t->serial = NextTextureSerial();
    return t;
}

// Lets the caller write straight into the texture's memory. The fill must step rows by the pitch
// it is given, write every pixel, since SDL does not promise the old ones, and not keep the
// pointer afterwards. Opacity is taken on the caller's word.
const Texture* TextureCache::FillStream(const void* key, std::uint32_t format, int width, int height, bool opaque,
                                        const std::function<void(std::uint8_t* pixels, int pitch)>& fill) {
    if (!renderer_ || !fill || width <= 0 || height <= 0) return nullptr;
    Texture* t = StreamTexture(key, format, width, height);
    if (!t) return nullptr;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(t->handle, nullptr, &pixels, &pitch) != 0) {
        log::Error("could not update a texture: {}", SDL_GetError());
        // Nothing was written, so the old serial stays and still matches the pixels.
        return t;
    }
    fill(static_cast<std::uint8_t*>(pixels), pitch);
    SDL_UnlockTexture(t->handle);
    t->opaque = opaque;
    t->serial = NextTextureSerial();
    return t;
}

// Looks up without adding, unlike the subscript in StreamTexture, so asking for an unknown key
// leaves no empty entry.
const Texture* TextureCache::Stream(const void* key) const {
    const auto it = streams_.find(key);
    return it == streams_.end() ? nullptr : &it->second;
}

// Pointers obtained earlier for this key are dead afterwards. An unknown key is ignored.
void TextureCache::ReleaseStream(const void* key) {
    const auto it = streams_.find(key);
    if (it == streams_.end()) return;
    if (it->second.handle) SDL_DestroyTexture(it->second.handle);
    streams_.erase(it);
}

// SDL frees a renderer's textures together with it, so call this before the old renderer is
// destroyed, or Clear would destroy them a second time.
void TextureCache::SetRenderer(SDL_Renderer* renderer) {
    Clear();
    renderer_ = renderer;
    drawsInMemoryKnown_ = false;
}

// --- text -----------------------------------------------------------------------------------

TextCache::~TextCache() {
    Clear();
    // Faces do not depend on the renderer and outlast Clear, so they are closed here. That has to
    // happen before TTF_Quit.
    for (OpenFace& f : fonts_)
        if (f.font) TTF_CloseFont(f.font);
}

// One look-up serves both weights. The reference leads into fontFiles_ and dies when Font replaces
// that list.
const std::vector<std::string>& TextCache::FontFilesFor(bool bold) {
    if (!fontFiles_) fontFiles_ = FontFiles(kFontFamily);
    return bold ? fontFiles_->bold : fontFiles_->regular;
}

// Keeps one open face per weight and resizes it on demand. The next call for the same weight may
// change the size behind a pointer returned earlier, so finish measuring and drawing before asking
// again.
TTF_Font* TextCache::Font(bool bold, int pixelSize) {
    OpenFace& face = fonts_[bold ? 1 : 0];
    if (!face.font) {
        for (const std::string& file : FontFilesFor(bold))
            if ((face.font = TTF_OpenFont(file.c_str(), pixelSize))) break;
        if (!face.font && !fontFiles_->lookedUp) {
            // The files found without fontconfig do not open: ask it after all.
            log::Warning("the installed font did not open ({}); fontconfig is asked", TTF_GetError());
            fontFiles_ = FontFiles(kFontFamily);
            for (const std::string& file : FontFilesFor(bold))
                if ((face.font = TTF_OpenFont(file.c_str(), pixelSize))) break;
        }
        if (!face.font) {
            if (!fontErrorLogged_) log::Error("no font to draw text with: {}", TTF_GetError());
            // Each new text tries the files again while there is no face; the flag keeps the
            // message to one.
            fontErrorLogged_ = true;
            return nullptr;
        }
        face.pixelSize = pixelSize;
    } else if (face.pixelSize != pixelSize) {
        // Sizing an open face is what opening it at that size does, glyph cache and all.
        if (TTF_SetFontSize(face.font, pixelSize) != 0) {
            log::Error("text at {} pixels could not be sized: {}", pixelSize, TTF_GetError());
            // Callers ask only for sizes above 0, so a 0 here matches none and the next call sets
            // the size afresh.
            face.pixelSize = 0;
            return nullptr;
        }
        face.pixelSize = pixelSize;
    }
    return face.font;
}

// Holds every style field that changes the pixels; a new one must be added here, or two different
// looks would share a texture. The text goes last because it may itself contain "|", while what
// stands before it has a fixed number of separators.
std::string TextCache::KeyOf(const TextStyle& s) {
    return fmt::format("{}|{}|{}|{}|{}|{},{},{}|{}:{},{},{},{}|{}|", s.pixelSize, s.bold, s.wrapWidth,
                       static_cast<int>(s.align), s.lineSpacing, s.r, s.g, s.b, s.outlinePixels, s.outlineR,
                       s.outlineG, s.outlineB, s.outlineA, s.turnTenths) +
           s.text;
}

const Texture* TextCache::Get(const TextStyle& style) {
    if (!renderer_ || style.text.empty() || style.pixelSize <= 0) return nullptr;
    const std::string key = KeyOf(style);
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        Entry e;
        e.style = style;
        // A failed attempt is stored as well, without a handle, so the same text is not tried
        // again at each frame it is asked for.
        e.texture = Rasterise(style);
        it = entries_.emplace(key, std::move(e)).first;
    }
    it->second.lastUsed = frame_;
    return it->second.texture.handle ? &it->second.texture : nullptr;
}

Texture TextCache::Rasterise(const TextStyle& style) {
    TTF_Font* font = Font(style.bold, style.pixelSize);
    if (!font) return {};
    ++rasterised_;

    auto widthOf = [font](const std::string& s) {
        int w = 0, h = 0;
        if (!s.empty()) TTF_SizeUTF8(font, s.c_str(), &w, &h);
        return w;
    };
    // Break into lines: hard breaks first, then words at the wrap width. A word wider than the
    // wrap width keeps a line of its own.
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The end counts as a start too, so text ending in a line break gets a last empty line: "a\n"
    // gives "a" and "".
    while (start <= style.text.size()) {
        std::size_t end = style.text.find('\n', start);
        if (end == std::string::npos) end = style.text.size();
        const std::string paragraph = style.text.substr(start, end - start);
        if (style.wrapWidth <= 0) {
            lines.push_back(paragraph);
        } else {
            std::string line;
            std::size_t p = 0;
            while (p <= paragraph.size()) {
                std::size_t q = paragraph.find(' ', p);
                if (q == std::string::npos) q = paragraph.size();
                const std::string word = paragraph.substr(p, q - p);
                const std::string candidate = line.empty() ? word : line + " " + word;
                // Two spaces in a row yield an empty word, which puts the second space back into
                // the line. An empty line takes any word, even one that is too wide, so no empty
                // line is pushed before it.
                if (line.empty() || widthOf(candidate) <= style.wrapWidth) {
                    line = candidate;
                } else {
                    lines.push_back(line);
                    line = word;
                }
                p = q + 1;
            }
            lines.push_back(line);
        }
        start = end + 1;
    }

    int widest = 0;
    for (const auto& l : lines) widest = std::max(widest, widthOf(l));
    const int blockWidth = std::max({widest, style.wrapWidth, 1});
    const int lineHeight = std::max(1, static_cast<int>(std::lround(TTF_FontLineSkip(font) * style.lineSpacing)));
    // The last line needs the font's full height, not the step: three lines at a step of 20 with a
    // font 24 high make 2 * 20 + 24 = 64.
    const int blockHeight =
        std::max(1, lineHeight * static_cast<int>(lines.size() - 1) + TTF_FontHeight(font));

    SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, blockWidth, blockHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!block) {
        log::Error("text surface: {}", SDL_GetError());
        return {};
    }
    // White with no coverage, so blending the lines in keeps the colour white at the edges.
    SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, 255, 255, 255, 0));
    const SDL_Color white{255, 255, 255, 255};
    int y = 0;
    for (const auto& l : lines) {
        if (!l.empty()) {
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, l.c_str(), white)) {
                int x = 0;
                if (style.align == TextAlign::Center) x = (blockWidth - s->w) / 2;
                if (style.align == TextAlign::Right) x = blockWidth - s->w;
                SDL_Rect dst{x, y, s->w, s->h};
                SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
                SDL_BlitSurface(s, nullptr, block, &dst);
                SDL_FreeSurface(s);
            } else {
                log::Error("text could not be drawn: {}", TTF_GetError());
            }
        }
        y += lineHeight;
    }
    SDL_Surface* picture = Paint(block, style);
    SDL_FreeSurface(block);
    // The angle is in tenths of a degree, so 450 is 45 degrees. Whole turns skip the resampling,
    // which would only soften the text.
    if (picture && style.turnTenths % 3600 != 0) {
        SDL_Surface* turned = Turn(picture, style.turnTenths / 10.0);
        SDL_FreeSurface(picture);
        picture = turned;
    }
    if (!picture) return {};
    Texture t = MakeTexture(renderer_, picture);
    SDL_FreeSurface(picture);
    if (t.handle) SDL_SetTextureScaleMode(t.handle, SDL_ScaleModeLinear);
    t.linear = true;
    return t;
}

// Goes over the output and works out where each pixel comes from, so the result has no holes. The
// source must be in ARGB8888, as Paint makes it, and stays the caller's to free.
SDL_Surface* TextCache::Turn(SDL_Surface* picture, double degrees) {
    const double a = degrees * 3.14159265358979323846 / 180.0, c = std::cos(a), s = std::sin(a);
    const int w = picture->w, h = picture->h;
    // The box that holds the turned picture, with two pixels to spare: 100 by 20 at 30 degrees
    // needs 96.6 by 67.3, which becomes 99 by 70.
    const int tw = static_cast<int>(std::ceil(std::abs(w * c) + std::abs(h * s))) + 2;
    const int th = static_cast<int>(std::ceil(std::abs(w * s) + std::abs(h * c))) + 2;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, tw, th, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) {
        log::Error("text surface: {}", SDL_GetError());
        return nullptr;
    }
    if (SDL_MUSTLOCK(picture)) SDL_LockSurface(picture);
    const auto* src = static_cast<const std::uint8_t*>(picture->pixels);
    auto* dst = static_cast<std::uint8_t*>(out->pixels);
    // Premultiplied while filtering, so the transparent edge does not bleed its colour in.
    auto texel = [&](int x, int y, float p[4]) {
        // Outside the picture all is clear, so samples that straddle the border fade out.
        if (x < 0 || y < 0 || x >= w || y >= h) {
            p[0] = p[1] = p[2] = p[3] = 0;
            return;
        }
        const std::uint32_t v =
            *reinterpret_cast<const std::uint32_t*>(src + static_cast<std::ptrdiff_t>(y) * picture->pitch + x * 4);
        const float al = static_cast<float>(v >> 24) / 255.0f;
        p[0] = static_cast<float>((v >> 16) & 0xff) * al;
        p[1] = static_cast<float>((v >> 8) & 0xff) * al;
        p[2] = static_cast<float>(v & 0xff) * al;
        p[3] = al;
    };
    const double cx = w / 2.0, cy = h / 2.0, ox = tw / 2.0, oy = th / 2.0;
    for (int y = 0; y < th; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(dst + static_cast<std::ptrdiff_t>(y) * out->pitch);
        for (int x = 0; x < tw; ++x) {
            // Rows run down: turning anticlockwise on screen takes each pixel back clockwise here.
            const double dx = x + 0.5 - ox, dy = y + 0.5 - oy;
            // The halves move between pixel centres and indices. With no turn and an output two
            // pixels wider, output column x reads source column x - 1, which centres the picture.
            const double sx = c * dx - s * dy + cx - 0.5, sy = s * dx + c * dy + cy - 0.5;
            const int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
            // Index -1 is let through, since its right or lower neighbour is row or column 0 and
            // still adds to the edge.
            if (x0 < -1 || y0 < -1 || x0 >= w || y0 >= h) {
                row[x] = 0;
                continue;
            }
            const float fx = static_cast<float>(sx - x0), fy = static_cast<float>(sy - y0);
            float p00[4], p10[4], p01[4], p11[4], m[4];
            texel(x0, y0, p00);
            texel(x0 + 1, y0, p10);
            texel(x0, y0 + 1, p01);
            texel(x0 + 1, y0 + 1, p11);
            for (int k = 0; k < 4; ++k)
                m[k] = (p00[k] * (1 - fx) + p10[k] * fx) * (1 - fy) + (p01[k] * (1 - fx) + p11[k] * fx) * fy;
            // Must come before the division by alpha below.
            if (m[3] <= 0) {
                row[x] = 0;
                continue;
            }
            auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 255.0f))); };
            // Divides the alpha back out of the colour. White at half coverage arrives as 127.5
            // with alpha 0.5, and is written as colour 255 with alpha 128.
            row[x] = (byte(m[3] * 255) << 24) | (byte(m[0] / m[3]) << 16) | (byte(m[1] / m[3]) << 8) | byte(m[2] / m[3]);
        }
    }
    if (SDL_MUSTLOCK(picture)) SDL_UnlockSurface(picture);
    return out;
}

// Makes a new surface, larger than the block by the outline's width on every side. The block's
// colour and alpha settings are changed on the way, which does no harm because Rasterise frees it
// next.
SDL_Surface* TextCache::Paint(SDL_Surface* block, const TextStyle& style) {
    const int m = std::max(0, style.outlinePixels);
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, block->w + 2 * m, block->h + 2 * m, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) {
        log::Error("text surface: {}", SDL_GetError());
        return nullptr;
    }
    SDL_SetSurfaceBlendMode(block, SDL_BLENDMODE_BLEND);
    if (m > 0) {
        // The glyphs in the outline's colour pushed out eight ways under the text. About three
        // copies overlap on the rim; each takes the share of opacity that makes three of them
        // the outline's own.
        const float a = static_cast<float>(style.outlineA) / 255.0f;
        // Solves 1 - (1 - each)^3 = a. An outline alpha of 128 is a = 0.502, so each copy gets
        // 0.207, or 53 of 255, and three on top of each other come back to 0.502.
        const float each = a >= 1 ? 1 : 1 - std::cbrt(1 - a);
        // No coverage in the outline's colour, so the blends below keep it at the edges.
        SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, style.outlineR, style.outlineG, style.outlineB, 0));
        SDL_SetSurfaceColorMod(block, style.outlineR, style.outlineG, style.outlineB);
        SDL_SetSurfaceAlphaMod(block, static_cast<std::uint8_t>(std::lround(each * 255)));
        // Shortens the diagonal shifts so that they reach about as far as the straight ones: for a
        // width of 3, 2.12 rounds to 2.
        const int d = static_cast<int>(std::lround(m * 0.70710678));
        const int ways[8][2] = {{m, 0}, {-m, 0}, {0, m}, {0, -m}, {d, d}, {d, -d}, {-d, d}, {-d, -d}};
        for (const auto& way : ways) {
            // Shifts run from -m to m, so the corner stays between 0 and 2 * m and every copy fits
            // in the output.
            SDL_Rect at{m + way[0], m + way[1], block->w, block->h};
            SDL_BlitSurface(block, nullptr, out, &at);
        }
        // Back to full opacity before the text itself, which would otherwise be as faint as one
        // copy of the outline.
        SDL_SetSurfaceAlphaMod(block, 255);
        SDL_SetSurfaceColorMod(block, style.r, style.g, style.b);
        SDL_Rect at{m, m, block->w, block->h};
        SDL_BlitSurface(block, nullptr, out, &at);
        return out;
    }
    // No outline: the coverage as it is, in the text's colour (what tinting white gave).
    if (SDL_MUSTLOCK(block)) SDL_LockSurface(block);
    if (SDL_MUSTLOCK(out)) SDL_LockSurface(out);
    const std::uint32_t rgb = (static_cast<std::uint32_t>(style.r) << 16) |
                              (static_cast<std::uint32_t>(style.g) << 8) | style.b;
    for (int y = 0; y < block->h; ++y) {
        const auto* from = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(block->pixels) +
                                                                  static_cast<std::ptrdiff_t>(y) * block->pitch);
        auto* to = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(out->pixels) +
                                                    static_cast<std::ptrdiff_t>(y) * out->pitch);
        // Keeps the coverage and sets the colour even where alpha is 0, so linear filtering at an
        // edge mixes in the text's own colour.
        for (int x = 0; x < block->w; ++x) to[x] = (from[x] & 0xff000000u) | rgb;
    }
    if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
    if (SDL_MUSTLOCK(block)) SDL_UnlockSurface(block);
    return out;
}

// Call once a frame. Old texts are looked for at every 30th frame only, so one may outlive
// keepFrames by a little: last used at 100 with a limit of 60, it goes at 180. A pointer from Get
// must not be kept across this call.
void TextCache::EndFrame(int keepFrames) {
    ++frame_;
    if (frame_ % 30 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > keepFrames) {
            if (it->second.texture.handle) SDL_DestroyTexture(it->second.texture.handle);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

// Drops the textures only; open faces and the list of font files stay for the next text.
void TextCache::Clear() {
    for (auto& [key, e] : entries_)
        if (e.texture.handle) SDL_DestroyTexture(e.texture.handle);
    entries_.clear();
}

void TextCache::SetRenderer(SDL_Renderer* renderer) {
    // As with the picture cache, the old textures must go while their renderer still exists.
    Clear();
    renderer_ = renderer;
}

}  // namespace engine::platform
