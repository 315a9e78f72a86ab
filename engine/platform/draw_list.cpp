/*
 * Turns renderer calls into lines of text and saves them with the textures they used. Clear, Fill,
 * Copy and Geometry each append one line, reading colour and blend state back from SDL at that
 * moment, so they must run before that state changes. Textures get an id on first use, and Write
 * later goes through them by that id. It puts the frame size and textures ahead of the recorded
 * lines, which keep their drawing order.
 */
#include "engine/platform/draw_list.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/atomic_file.hpp"
#include "engine/core/log.hpp"

namespace engine::platform {

namespace {

// Modes made with SDL_ComposeCustomBlendMode, having no fixed constant, come out as "other".
const char* BlendName(SDL_BlendMode mode) {
    switch (mode) {
        case SDL_BLENDMODE_NONE: return "none";
        case SDL_BLENDMODE_BLEND: return "blend";
        case SDL_BLENDMODE_ADD: return "add";
        case SDL_BLENDMODE_MOD: return "mod";
        case SDL_BLENDMODE_MUL: return "mul";
        default: return "other";
    }
}

// The texture's pixels as they are, through a target the size of the texture: static textures
// of the software renderer cannot be locked.
SDL_Surface* ReadTexture(SDL_Renderer* renderer, SDL_Texture* texture) {
    // The size must be known first: the target and the surface are both made to match it, so the
    // copy below neither scales nor crops.
    int w = 0, h = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0) return nullptr;
    SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!target || !surface) {
        if (target) SDL_DestroyTexture(target);
        if (surface) SDL_FreeSurface(surface);
        return nullptr;
    }
    // The render target and the texture's blend and modulation belong to the caller, so they are
    // kept here and put back after the read.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureBlendMode(texture, &blend);
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture, &a);
    // Without blending and with neutral modulation the copy carries colour and alpha over
    // unchanged; blending would mix them with what the new target holds.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    // The chain stops at the first call that fails, but the restoring below runs either way, and
    // the surface is given up only after it.
    bool ok = SDL_SetRenderTarget(renderer, target) == 0 && SDL_RenderCopy(renderer, texture, nullptr, nullptr) == 0 &&
              SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) == 0;
    SDL_SetRenderTarget(renderer, previous);
    SDL_SetTextureBlendMode(texture, blend);
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_SetTextureAlphaMod(texture, a);
    SDL_DestroyTexture(target);
    if (!ok) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

}  // namespace

// Textures are told apart by address, so drawing A, B, A gives ids 0, 1, 0. Both vectors grow
// together, which keeps refilled_ in step with the ids. The flag from the first use stands; a
// later call with another value does not change it. Null gets -1 and is not stored.
int DrawList::IdOf(SDL_Texture* texture, bool refilled) {
    if (!texture) return -1;
    const auto it = std::find(textures_.begin(), textures_.end(), texture);
    if (it != textures_.end()) return static_cast<int>(it - textures_.begin());
    textures_.push_back(texture);
    refilled_.push_back(refilled);
    return static_cast<int>(textures_.size()) - 1;
}

// Blend mode and colour and alpha modulation, as the texture draws now.
std::string DrawList::TextureState(SDL_Texture* texture) const {
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    if (texture) {
        SDL_GetTextureBlendMode(texture, &blend);
        SDL_GetTextureColorMod(texture, &r, &g, &b);
        SDL_GetTextureAlphaMod(texture, &a);
    }
    return fmt::format("{} {} {} {} {}", BlendName(blend), r, g, b, a);
}

// SDL_RenderClear takes its colour from the renderer's draw colour, so that is what gets recorded.
void DrawList::Clear(SDL_Renderer* renderer) {
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
    lines_.push_back(fmt::format("clear {} {} {} {}", r, g, b, a));
}

void DrawList::Fill(SDL_Renderer* renderer, const SDL_FRect& rect) {
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
    SDL_GetRenderDrawBlendMode(renderer, &blend);
    lines_.push_back(fmt::format("fill {} {} {} {} {} {} {} {} {}", BlendName(blend), r, g, b, a, rect.x, rect.y,
                                 rect.w, rect.h));
}

void DrawList::Copy(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& target,
                    double angle, SDL_RendererFlip flip, bool refilled) {
    // A missing source still fills four words, so a copy line has 17 words whether or not a part
    // was given.
    const SDL_Rect src = source ? *source : SDL_Rect{-1, -1, -1, -1};
    const std::string state = TextureState(texture);
    lines_.push_back(fmt::format("copy {} {} {} {} {} {} {} {} {} {} {} {}", IdOf(texture, refilled), state, src.x, src.y,
                                 src.w, src.h, target.x, target.y, target.w, target.h, angle,
                                 static_cast<int>(flip)));
}

void DrawList::Geometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount,
                        const int* indices, int indexCount, bool refilled) {
    // The state is one string of five words, filling a single placeholder here.
    const std::string state = TextureState(texture);
    std::string line = fmt::format("geometry {} {} {}", IdOf(texture, refilled), state, vertexCount);
    // Eight words a vertex, with the count ahead of them so a reader knows where the indices
    // begin. A quad of 4 vertices and 6 indices makes 8 + 32 + 1 + 6 = 47 words.
    for (int i = 0; i < vertexCount; ++i) {
        const SDL_Vertex& v = vertices[i];
        line += fmt::format(" {} {} {} {} {} {} {} {}", v.position.x, v.position.y, v.color.r, v.color.g, v.color.b,
                            v.color.a, v.tex_coord.x, v.tex_coord.y);
    }
    line += fmt::format(" {}", indexCount);
    for (int i = 0; i < indexCount; ++i) line += fmt::format(" {}", indices[i]);
    lines_.push_back(std::move(line));
}

bool DrawList::Write(SDL_Renderer* renderer, const std::string& folder) const {
    std::error_code ec;
    // The error code is not looked at: the saves below decide whether the call succeeds.
    std::filesystem::create_directories(folder, ec);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    std::string text = fmt::format("frame {} {}\n", w, h);
    for (std::size_t id = 0; id < textures_.size(); ++id) {
        Uint32 format = 0;
        SDL_ScaleMode scale = SDL_ScaleModeNearest;
        SDL_QueryTexture(textures_[id], &format, nullptr, nullptr, nullptr);
        SDL_GetTextureScaleMode(textures_[id], &scale);
        const std::string file = fmt::format("texture_{}.bmp", id);
        SDL_Surface* pixels = ReadTexture(renderer, textures_[id]);
        // A null surface skips the save and counts as a failure, like a BMP that could not be
        // written.
        const bool saved = pixels && SDL_SaveBMP(pixels, (folder + "/" + file).c_str()) == 0;
        if (pixels) SDL_FreeSurface(pixels);
        if (!saved) {
            log::Error("draw list {}: texture {} could not be saved: {}", folder, id, SDL_GetError());
            // Leaves before draws.txt is written; BMPs saved for earlier ids stay in the folder.
            return false;
        }
        text += fmt::format("texture {} {} {} {} {}\n", id, file, format,
                            refilled_[id] ? "streaming" : "static", static_cast<int>(scale));
    }
    // The drawing lines come after every texture line, so each id is declared before it is used.
    for (const auto& line : lines_) text += line + "\n";
    const std::string path = folder + "/draws.txt";
    if (!WriteFileAtomic(path, text)) {
        log::Error("draw list {} could not be written", path);
        return false;
    }
    return true;
}

}  // namespace engine::platform
