#include "engine/ui/backdrop.hpp"

#include <algorithm>
#include <cmath>

#include "engine/platform/platform.hpp"
#include "engine/ui/event_system.hpp"

namespace engine::ui {

namespace {

constexpr float kSlack = 0.5f;    // canvas units
constexpr float kMargin = 10.0f;  // canvas units of a picture's edge that are not repeated

bool Near(float a, float b) {
    return std::abs(a - b) < kSlack;
}

// Corners in the platform's order: lower-left, lower-right, upper-right, upper-left.
void Box(float x0, float y0, float x1, float y1, Vec2 out[4]) {
    out[0] = {x0, y0};
    out[1] = {x1, y0};
    out[2] = {x1, y1};
    out[3] = {x0, y1};
}

}  // namespace

bool DrawBackdrop(const DrawContext& ctx, const std::string& picture, const Rect& rect, Color color) {
    Vec2 c[4];
    RectCorners(ctx.matrix, rect, c);
    // Upright and not mirrored.
    if (!Near(c[0].y, c[1].y) || !Near(c[3].y, c[2].y) || !Near(c[0].x, c[3].x) || !Near(c[1].x, c[2].x))
        return false;
    if (c[1].x <= c[0].x || c[3].y <= c[0].y) return false;
    platform::Platform& platform = ctx.platform;
    const Vec2 canvas = platform.canvasSize(), reference = platform.referenceSize();
    const bool wide =
        canvas.x > reference.x + kSlack && Near(c[0].x, -canvas.x / 2) && Near(c[1].x, canvas.x / 2);
    const bool tall =
        canvas.y > reference.y + kSlack && Near(c[0].y, -canvas.y / 2) && Near(c[3].y, canvas.y / 2);
    if (!wide && !tall) return false;

    // The picture's place: the reference along a grown side, the rect along the other.
    const float x0 = wide ? -reference.x / 2 : c[0].x, x1 = wide ? reference.x / 2 : c[1].x;
    const float y0 = tall ? -reference.y / 2 : c[0].y, y1 = tall ? reference.y / 2 : c[3].y;
    const float ppu = platform.pixelsPerUnit();
    const platform::Texture* tex =
        platform.textures().Get(picture, static_cast<int>(std::lround((x1 - x0) * ppu)),
                                static_cast<int>(std::lround((y1 - y0) * ppu)));
    if (!tex) return true;
    Vec2 q[4];
    const int w = tex->width, h = tex->height;
    if (w < 4 || h < 4) {
        Box(c[0].x, c[0].y, c[1].x, c[3].y, q);
        platform.DrawQuad(tex, q, color);
        return true;
    }
    // The picture's outer margin is left out and the line just inside it carries on instead:
    // pictures often have an outline or a blended pixel along their edges, which repeated
    // across a wide band would become a stripe.
    const int mx = wide ? std::clamp(static_cast<int>(std::lround(kMargin * w / (x1 - x0))), 1, w / 4) : 0;
    const int my = tall ? std::clamp(static_cast<int>(std::lround(kMargin * h / (y1 - y0))), 1, h / 4) : 0;
    const float ux = (x1 - x0) / static_cast<float>(w),
                uy = (y1 - y0) / static_cast<float>(h);  // units per pixel
    const float ix0 = x0 + static_cast<float>(mx) * ux, ix1 = x1 - static_cast<float>(mx) * ux;
    const float iy0 = y0 + static_cast<float>(my) * uy, iy1 = y1 - static_cast<float>(my) * uy;
    // The bands go first and reach a little under the picture, so no pixel between them is
    // lost to rounding (not while fading, where the overlap would show), and a pixel past the
    // frame's edge, which the blitter's rounding down would otherwise leave bare.
    const float under = color.a >= 1 ? 2 / ppu : 0, past = 1 / ppu;
    if (wide) {
        Box(c[0].x - past, iy0, ix0 + under, iy1, q);
        platform.DrawQuad(*tex, {mx, my, 1, h - 2 * my}, q, color);
        Box(ix1 - under, iy0, c[1].x + past, iy1, q);
        platform.DrawQuad(*tex, {w - 1 - mx, my, 1, h - 2 * my}, q, color);
    }
    if (tall) {
        // The texture's first row is the picture's top.
        Box(ix0, iy1 - under, ix1, c[3].y + past, q);
        platform.DrawQuad(*tex, {mx, my, w - 2 * mx, 1}, q, color);
        Box(ix0, c[0].y - past, ix1, iy0 + under, q);
        platform.DrawQuad(*tex, {mx, h - 1 - my, w - 2 * mx, 1}, q, color);
    }
    Box(ix0, iy0, ix1, iy1, q);
    platform.DrawQuad(*tex, {mx, my, w - 2 * mx, h - 2 * my}, q, color);
    return true;
}

}  // namespace engine::ui
