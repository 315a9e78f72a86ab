#include "engine/platform/textures.hpp"

#include <SDL.h>
#include <SDL_image.h>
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
#include "engine/platform/system.hpp"
#include "engine/core/log.hpp"
#include "engine/core/paths.hpp"

namespace engine::platform {

namespace {

std::string Resolve(const std::string& path) {
    if (path.empty() || path.front() == '/') return path;
    return paths::Join(paths::AssetsFolder(), path);
}

Texture MakeTexture(SDL_Renderer* renderer, SDL_Surface* surface) {
    Texture t;
    if (!surface) return t;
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

bool RowsAreOpaque(const std::uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0) return false;
    const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // One AND over every alpha byte: cheap enough for a video frame.
    std::uint8_t all = 255;
    for (std::size_t i = 0; i < n; ++i) all &= rgba[i * 4 + 3];
    return all == 255;
}

bool SurfaceIsOpaque(SDL_Surface* surface) {
    if (!surface || surface->w <= 0 || surface->h <= 0) return false;
    const SDL_PixelFormat* f = surface->format;
    const bool indexed = SDL_ISPIXELFORMAT_INDEXED(f->format);
    if (!indexed && f->Amask == 0 && !SDL_HasColorKey(surface)) return true;
    if (!indexed && f->BytesPerPixel == 4 && !SDL_HasColorKey(surface)) {
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
        const std::uint32_t mask = f->Amask;
        std::uint32_t all = mask;
        for (int y = 0; y < surface->h; ++y) {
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
    const bool opaque = SurfaceIsOpaque(converted);
    SDL_FreeSurface(converted);
    return opaque;
}

bool TextureCache::IsSvg(const std::string& path) {
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".svg";
}

const Texture* TextureCache::Get(const std::string& path, int width, int height) {
    if (!renderer_) return nullptr;
    // Only vector pictures depend on the size asked for.
    if (!IsSvg(path)) width = height = 0;
    const auto key = std::make_tuple(path, width, height);
    auto it = entries_.find(key);
    if (it == entries_.end()) it = entries_.emplace(key, Load(path, width, height)).first;
    return &it->second;
}

bool TextureCache::NaturalSize(const std::string& path, int& width, int& height) {
    if (!renderer_) return false;
    if (IsSvg(path)) {
        if (const auto it = entries_.find(std::make_tuple(path, 0, 0)); it == entries_.end()) {
            if (const auto it2 = svgSizes_.find(path); it2 != svgSizes_.end()) {
                width = it2->second.first;
                height = it2->second.second;
                return width > 0;
            }
            // Only the root element is needed; pictures of ours state their size there.
            std::string head;
            if (std::FILE* f = std::fopen(Resolve(path).c_str(), "rb")) {
                head.resize(4096);
                head.resize(std::fread(head.data(), 1, head.size(), f));
                std::fclose(f);
            }
            int w = 0, h = 0;
            if (SvgStatedSize(head, w, h)) {
                svgSizes_[path] = {w, h};
                width = w;
                height = h;
                return true;
            }
        }
    }
    const Texture* t = Get(path);
    if (!t || t->width <= 0 || t->height <= 0) return false;
    width = t->width;
    height = t->height;
    return true;
}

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
            if (!std::isspace(static_cast<unsigned char>(tag[at - 1])) || eq + 1 >= tag.size() ||
                tag[eq] != '=')
                continue;
            const char quote = tag[eq + 1];
            if (quote != '"' && quote != '\'') continue;
            const std::size_t end = tag.find(quote, eq + 2);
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
        std::replace(numbers.begin(), numbers.end(), ',', ' ');
        float x = 0, y = 0, vw = 0, vh = 0;
        if (std::sscanf(numbers.c_str(), "%f %f %f %f", &x, &y, &vw, &vh) != 4 || vw <= 0 || vh <= 0)
            return false;
        const bool hasW = attribute("width").has_value(), hasH = attribute("height").has_value();
        // A width or height in some other unit, or a share, is not ours to read.
        if (hasW && !pixels(attribute("width"), w)) return false;
        if (hasH && !pixels(attribute("height"), h)) return false;
        if (!hasW) w = vw;
        if (!hasH) h = vh;
    }
    width = static_cast<int>(std::ceil(w));
    height = static_cast<int>(std::ceil(h));
    return width > 0 && height > 0;
}

Texture TextureCache::Load(const std::string& path, int width, int height) {
    ++loads_;
    const std::string file = Resolve(path);
    SDL_Surface* surface = nullptr;
    std::optional<std::string> document;
    bool fresh = false;  // rasterised now, not read back from the disk
    if (file.empty() || !std::filesystem::is_regular_file(file)) {
        log::Error("picture not found: {}", path);
        return Placeholder();
    }
    if (IsSvg(file)) {
        document = ReadFile(file, kLargestSvg);
        if (document && disk_) surface = disk_->Find(file, *document, width, height);
        if (document && !surface) {
            if (SDL_RWops* rw = SDL_RWFromConstMem(document->data(), static_cast<int>(document->size()))) {
                ++rasters_;
                surface = IMG_LoadSizedSVG_RW(rw, width, height);
                SDL_RWclose(rw);
            }
            fresh = surface != nullptr;
        }
    } else {
        surface = IMG_Load(file.c_str());
    }
    if (!surface) {
        log::Error("picture {} could not be read: {}", path, IMG_GetError());
        return Placeholder();
    }
    Texture t = MakeTexture(renderer_, surface);
    if (fresh && disk_) disk_->StoreLater(file, std::move(*document), width, height, surface);
    else SDL_FreeSurface(surface);
    if (!t.handle) return Placeholder();
    SDL_SetTextureScaleMode(t.handle, SDL_ScaleModeLinear);
    return t;
}

Texture TextureCache::Placeholder() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return {};
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 255, 255));
    Texture t = MakeTexture(renderer_, s);
    SDL_FreeSurface(s);
    t.placeholder = true;
    return t;
}

void TextureCache::Clear() {
    for (auto& [key, t] : entries_)
        if (t.handle) SDL_DestroyTexture(t.handle);
    entries_.clear();
    for (auto& [key, t] : streams_)
        if (t.handle) SDL_DestroyTexture(t.handle);
    streams_.clear();
}

const Texture* TextureCache::UpdateStream(const void* key, const std::uint8_t* rgba, int width, int height) {
    if (!renderer_ || !rgba || width <= 0 || height <= 0) return nullptr;
    Texture& t = streams_[key];
    if (t.handle && (t.width != width || t.height != height)) {
        SDL_DestroyTexture(t.handle);
        t = {};
    }
    if (!t.handle) {
        t.handle = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, width, height);
        if (!t.handle) {
            log::Error("could not make a streaming texture: {}", SDL_GetError());
            streams_.erase(key);
            return nullptr;
        }
        SDL_SetTextureBlendMode(t.handle, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t.handle, SDL_ScaleModeLinear);
        t.width = width;
        t.height = height;
    }
    if (SDL_UpdateTexture(t.handle, nullptr, rgba, width * 4) != 0)
        log::Error("could not update a texture: {}", SDL_GetError());
    t.opaque = RowsAreOpaque(rgba, width, height);
    return &t;
}

const Texture* TextureCache::Stream(const void* key) const {
    const auto it = streams_.find(key);
    return it == streams_.end() ? nullptr : &it->second;
}

void TextureCache::ReleaseStream(const void* key) {
    const auto it = streams_.find(key);
    if (it == streams_.end()) return;
    if (it->second.handle) SDL_DestroyTexture(it->second.handle);
    streams_.erase(it);
}

void TextureCache::SetRenderer(SDL_Renderer* renderer) {
    Clear();
    renderer_ = renderer;
}

// --- text -----------------------------------------------------------------------------------

TextCache::~TextCache() {
    Clear();
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
}

const std::vector<std::string>& TextCache::FontFilesFor(bool bold) {
    auto& files = fontFiles_[bold ? 1 : 0];
    if (!files) files = FontFiles(kFontFamily, bold);
    return *files;
}

TTF_Font* TextCache::Font(bool bold, int pixelSize) {
    const auto key = std::make_pair(bold, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = nullptr;
    for (const std::string& file : FontFilesFor(bold))
        if ((f = TTF_OpenFont(file.c_str(), pixelSize))) break;
    if (!f) {
        if (!fontErrorLogged_) log::Error("no font to draw text with: {}", TTF_GetError());
        fontErrorLogged_ = true;
        return nullptr;
    }
    fonts_[key] = f;
    return f;
}

std::string TextCache::KeyOf(const TextStyle& s) {
    return fmt::format("{}|{}|{}|{}|{}|", s.pixelSize, s.bold, s.wrapWidth, static_cast<int>(s.align),
                       s.lineSpacing) +
           s.text;
}

const Texture* TextCache::Get(const TextStyle& style) {
    if (!renderer_ || style.text.empty() || style.pixelSize <= 0) return nullptr;
    const std::string key = KeyOf(style);
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        Entry e;
        e.style = style;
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
    Texture t = MakeTexture(renderer_, block);
    SDL_FreeSurface(block);
    if (t.handle) SDL_SetTextureScaleMode(t.handle, SDL_ScaleModeLinear);
    return t;
}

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

void TextCache::Clear() {
    for (auto& [key, e] : entries_)
        if (e.texture.handle) SDL_DestroyTexture(e.texture.handle);
    entries_.clear();
}

void TextCache::SetRenderer(SDL_Renderer* renderer) {
    Clear();
    renderer_ = renderer;
}

}  // namespace engine::platform
