/*
 * Keeps the latest video picture and draws it centred over a coloured background, uploading it to
 * a texture only when drawn. SetFrame stores the picture and marks it dirty; Draw binds the
 * surface to the platform it is drawing on, and Upload refreshes the texture if the picture is
 * newer or the cache has lost it. The address of the State object is the texture's key in the
 * cache, so the texture has to be released before that object goes away.
 */
#include "engine/video/video_surface.hpp"

#include <SDL.h>

#include <algorithm>

#include "engine/core/transform.hpp"
#include "engine/platform/platform.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/video/yuv_to_argb.hpp"

namespace engine::video {

struct VideoSurface::State {
    Picture picture;
    bool dirty = false;  // the picture is newer than the texture
    // Counts pictures accepted since construction; ClearFrame does not reset it.
    std::uint64_t received = 0;
    // The platform whose cache holds our texture, and a check that it still lives.
    platform::Platform* platform = nullptr;
    // Watches the platform without keeping it alive. The raw pointer above may be followed only
    // while this has not expired.
    std::weak_ptr<void> platformAlive;

    void ReleaseTexture() {
        if (platform && !platformAlive.expired()) platform->textures().ReleaseStream(this);
        platform = nullptr;
        platformAlive.reset();
    }
    ~State() { ReleaseTexture(); }
};

VideoSurface::VideoSurface() : state_(std::make_unique<State>()) {
    color = Color{0, 0, 0, 1};
}

VideoSurface::~VideoSurface() = default;

void VideoSurface::SetFrame(const Picture& picture) {
    // An empty picture leaves the last frame showing; ClearFrame is the way to remove it.
    if (picture.empty()) return;
    State& s = *state_;
    s.picture = picture;
    s.dirty = true;
    ++s.received;
}

void VideoSurface::ClearFrame() {
    State& s = *state_;
    s.picture = {};
    s.dirty = false;
    s.ReleaseTexture();
}

bool VideoSurface::hasFrame() const {
    return !state_->picture.empty();
}
int VideoSurface::frameWidth() const {
    return state_->picture.width;
}
int VideoSurface::frameHeight() const {
    return state_->picture.height;
}
std::uint64_t VideoSurface::framesReceived() const {
    return state_->received;
}

void VideoSurface::Draw(const ui::DrawContext& ctx) {
    const Rect r = transform().rect();
    if (r.width == 0 || r.height == 0) return;
    // The whole rect in the surface's colour: the bars around a picture of another shape.
    Vec2 corners[4];
    ui::RectCorners(ctx.matrix, r, corners);
    ctx.platform.DrawQuad(nullptr, corners, FinalColor(ctx.alpha));

    State& s = *state_;
    if (!hasFrame()) return;
    // The expiry test also catches a new platform created at the address of a dead one, which
    // comparing pointers would miss. Marking the picture dirty forces an upload into the new
    // cache.
    if (s.platform != &ctx.platform || s.platformAlive.expired()) {
        s.ReleaseTexture();
        s.platform = &ctx.platform;
        s.platformAlive = ctx.platform.lifetime();
        s.dirty = true;
    }
    const platform::Texture* tex = Upload(ctx.platform.textures());
    if (!tex) return;

    // Fits by the tighter side. A 1920x1080 picture in a 1080x1920 rect has aspect 1.778, so w =
    // min(1080, 3413) = 1080, h = 607.5, and the picture starts 656.25 below r.y. Taking absolute
    // sizes keeps the fit right for a rect with negative width or height.
    const float aspect = static_cast<float>(s.picture.width) / static_cast<float>(s.picture.height);
    const float w = std::min(std::abs(r.width), std::abs(r.height) * aspect);
    const float h = w / aspect;
    const Rect fitted{r.x + (r.width - w) / 2, r.y + (r.height - h) / 2, w, h};
    ui::RectCorners(ctx.matrix, fitted, corners);
    ctx.platform.DrawQuad(tex, corners, Color{tint.r, tint.g, tint.b, tint.a * ctx.alpha});
}

const platform::Texture* VideoSurface::Upload(platform::TextureCache& cache) {
    State& s = *state_;
    if (!hasFrame()) return nullptr;
    // A cleared cache (a new renderer) drops the texture; the picture kept here fills it again.
    if (const platform::Texture* kept = s.dirty ? nullptr : cache.Stream(&s)) return kept;
    s.dirty = false;
    const Picture& p = s.picture;
    if (cache.DrawsInMemory())
        return cache.FillStream(&s, SDL_PIXELFORMAT_ARGB8888, p.width, p.height, true,
                                [&p](std::uint8_t* pixels, int pitch) { I420ToArgb(p, pixels, pitch); });
    return cache.UpdateYuvStream(&s, p.width, p.height, p.planes.data(), p.pitches.data());
}

}  // namespace engine::video
