#include "engine/video/video_surface.hpp"

#include <algorithm>
#include <cstring>

#include "engine/core/transform.hpp"
#include "engine/platform/platform.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/video/decoder.hpp"

namespace engine::video {

struct VideoSurface::State {
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
    bool dirty = false;  // pixels newer than the texture
    std::uint64_t received = 0;
    // The platform whose cache holds our texture, and a check that it still lives.
    platform::Platform* platform = nullptr;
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

void VideoSurface::SetFrame(const std::uint8_t* i420, int width, int height) {
    if (!i420 || width <= 0 || height <= 0) return;
    State& s = *state_;
    s.pixels.resize(PlaneSizes(width, height).total);
    std::memcpy(s.pixels.data(), i420, s.pixels.size());
    s.width = width;
    s.height = height;
    s.dirty = true;
    ++s.received;
}

void VideoSurface::ClearFrame() {
    State& s = *state_;
    s.pixels.clear();
    s.pixels.shrink_to_fit();
    s.width = s.height = 0;
    s.dirty = false;
    s.ReleaseTexture();
}

bool VideoSurface::hasFrame() const {
    return state_->width > 0;
}
int VideoSurface::frameWidth() const {
    return state_->width;
}
int VideoSurface::frameHeight() const {
    return state_->height;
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
    if (s.platform != &ctx.platform || s.platformAlive.expired()) {
        s.ReleaseTexture();
        s.platform = &ctx.platform;
        s.platformAlive = ctx.platform.lifetime();
        s.dirty = true;
    }
    platform::TextureCache& cache = ctx.platform.textures();
    // A cleared cache (a new renderer) drops the texture; the pixels kept here fill it again.
    const platform::Texture* tex = s.dirty ? nullptr : cache.Stream(&s);
    if (!tex) tex = cache.UpdateYuvStream(&s, s.pixels.data(), s.width, s.height);
    s.dirty = false;
    if (!tex) return;

    const float aspect = static_cast<float>(s.width) / static_cast<float>(s.height);
    const float w = std::min(std::abs(r.width), std::abs(r.height) * aspect);
    const float h = w / aspect;
    const Rect fitted{r.x + (r.width - w) / 2, r.y + (r.height - h) / 2, w, h};
    ui::RectCorners(ctx.matrix, fitted, corners);
    ctx.platform.DrawQuad(tex, corners, Color{tint.r, tint.g, tint.b, tint.a * ctx.alpha});
}

}  // namespace engine::video
