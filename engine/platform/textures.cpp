#include "engine/platform/textures.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <vector>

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

}  // namespace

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

Texture TextureCache::Load(const std::string& path, int width, int height) {
    ++loads_;
    const std::string file = Resolve(path);
    SDL_Surface* surface = nullptr;
    if (file.empty() || !std::filesystem::is_regular_file(file)) {
        log::Error("picture not found: {}", path);
        return Placeholder();
    }
    if (IsSvg(file)) {
        if (SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb")) {
            surface = IMG_LoadSizedSVG_RW(rw, width, height);
            SDL_RWclose(rw);
        }
    } else {
        surface = IMG_Load(file.c_str());
    }
    if (!surface) {
        log::Error("picture {} could not be read: {}", path, IMG_GetError());
        return Placeholder();
    }
    Texture t = MakeTexture(renderer_, surface);
    SDL_FreeSurface(surface);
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

const char* TextCache::FontPath(bool bold) {
    return bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

TTF_Font* TextCache::Font(bool bold, int pixelSize) {
    const auto key = std::make_pair(bold, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(FontPath(bold), pixelSize);
    if (!f) {
        // The font may also ship with the app's assets.
        const std::string local = paths::Join(paths::AssetsFolder(), bold ? "fonts/DejaVuSans-Bold.ttf"
                                                                           : "fonts/DejaVuSans.ttf");
        f = TTF_OpenFont(local.c_str(), pixelSize);
    }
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
