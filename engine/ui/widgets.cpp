#include "engine/ui/widgets.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/platform.hpp"
#include "engine/ui/backdrop.hpp"
#include "engine/ui/event_system.hpp"

namespace engine::ui {

// The enum runs row by row, three to a row, so its order matters: LowerCenter is 7, 7 % 3 = 1 and
// 7 / 3 = 2, which gives {0.5, 1}.
Vec2 AnchorShare(TextAnchor anchor) {
    const int i = static_cast<int>(anchor);
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

// --- canvas ---------------------------------------------------------------------------------

void Canvas::ApplyLayout() {
    // Nested canvases are laid out by their parents like any other rect.
    const GameObject* parent = gameObject().parent();
    if (parent && parent->GetComponentInParent<Canvas>()) return;
    Transform& t = transform();
    t.SetPivot({0.5f, 0.5f});
    t.SetSize(world().screen().canvasSize());
    // A canvas under a plain parent takes the size but keeps its own position.
    if (!parent) t.SetAnchoredPosition({0, 0});
}

// --- graphics -------------------------------------------------------------------------------

Color Graphic::FinalColor(float alpha) const {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * alpha};
}

namespace {

// An upright SVG far larger than the frame (a background drawn past the screen on every side, so
// any screen's shape is covered) is rasterised only where the frame shows it: the part of the
// whole raster inside the frame, with a pixel to spare, drawn where the whole would have put it.
// False when the picture is not such: it is drawn whole.
bool DrawShownPart(const DrawContext& ctx, const std::string& picture, const Rect& rect, int width, int height,
                   Color color) {
    platform::Platform& platform = ctx.platform;
    const float ppu = platform.pixelsPerUnit();
    const Vec2 canvas = platform.canvasSize();
    if (width <= 0 || height <= 0 || ppu <= 0) return false;
    if (static_cast<float>(width) <= canvas.x * ppu + 1 && static_cast<float>(height) <= canvas.y * ppu + 1)
        return false;
    Vec2 c[4];
    RectCorners(ctx.matrix, rect, c);
    // Upright and not mirrored: lower-left, lower-right, upper-right, upper-left.
    constexpr float kSlack = 1e-3f;
    const float left = c[0].x, right = c[1].x, bottom = c[0].y, top = c[3].y;
    const float spanX = right - left, spanY = top - bottom;
    if (spanX <= 0 || spanY <= 0) return false;
    if (std::abs(c[1].y - bottom) > kSlack * spanY || std::abs(c[2].y - top) > kSlack * spanY ||
        std::abs(c[3].x - left) > kSlack * spanX || std::abs(c[2].x - right) > kSlack * spanX)
        return false;
    platform::TextureCache& textures = platform.textures();
    if (!textures.CanCrop(picture)) return false;

    const float spare = 1 / ppu;
    const float fx0 = std::max(left, -canvas.x / 2 - spare), fx1 = std::min(right, canvas.x / 2 + spare);
    const float fy0 = std::max(bottom, -canvas.y / 2 - spare), fy1 = std::min(top, canvas.y / 2 + spare);
    if (fx1 <= fx0 || fy1 <= fy0) return true;  // nothing of it on the screen
    // In pixels of the whole raster, rows from the top, grown out to whole pixels.
    const auto pixel = [](float share, int size, bool up) {
        const float v = share * static_cast<float>(size);
        // A hair of float error must not cost a whole pixel more.
        const float whole = std::round(v);
        const int p = std::abs(v - whole) < 1e-3f ? static_cast<int>(whole)
                                                  : static_cast<int>(up ? std::ceil(v) : std::floor(v));
        return std::clamp(p, 0, size);
    };
    const int x0 = pixel((fx0 - left) / spanX, width, false), x1 = pixel((fx1 - left) / spanX, width, true);
    const int y0 = pixel((top - fy1) / spanY, height, false), y1 = pixel((top - fy0) / spanY, height, true);
    if (x1 <= x0 || y1 <= y0) return true;
    if (x0 == 0 && y0 == 0 && x1 == width && y1 == height) return false;
    const platform::Texture* tex = textures.Get(picture, width, height, platform::RasterPart{x0, y0, x1 - x0, y1 - y0});
    // Placed in frame pixels, along the whole picture's. The software blitter drops the fractions
    // of a copy's corner and size, so the part is laid over the whole pixels the whole picture
    // would have been copied to (elsewhere that is within a pixel of its own place); and a corner
    // or size a hair under a whole pixel would lose that pixel, so each is held a hair past it.
    const auto place = [](float from, float to, int size, int p0, int p1, float& start, float& end) {
        constexpr float kHair = 4e-3f;
        // As the blitter takes them: a hair under a whole pixel is that pixel (the frame's own
        // rounding), anything else loses its fraction.
        const auto whole = [](float v) { return std::abs(v - std::round(v)) < 0.01f ? std::round(v) : std::trunc(v); };
        const float base = whole(from), span = whole(to - from);
        float s = base + span * static_cast<float>(p0) / static_cast<float>(size);
        float w = span * static_cast<float>(p1 - p0) / static_cast<float>(size);
        if (std::abs(s - std::round(s)) < kHair) s = std::round(s) + (std::round(s) < 0 ? -kHair : kHair);
        if (std::abs(w - std::round(w)) < kHair) w = std::round(w) + kHair;
        start = s;
        end = s + w;
    };
    const Vec2 upperLeft = platform.CanvasToFrame({left, top}), lowerRight = platform.CanvasToFrame({right, bottom});
    float px0 = 0, px1 = 0, py0 = 0, py1 = 0;
    place(upperLeft.x, lowerRight.x, width, x0, x1, px0, px1);
    place(upperLeft.y, lowerRight.y, height, y0, y1, py0, py1);
    const Vec2 q[4] = {platform.FrameToCanvas({px0, py1}), platform.FrameToCanvas({px1, py1}),
                       platform.FrameToCanvas({px1, py0}), platform.FrameToCanvas({px0, py0})};
    platform.DrawQuad(tex, q, color);
    return true;
}

}  // namespace

void Image::Draw(const DrawContext& ctx) {
    Rect r = transform().rect();
    if (r.width == 0 || r.height == 0) return;
    if (sprite && !preserveAspect && DrawBackdrop(ctx, sprite.path, r, FinalColor(ctx.alpha))) return;
    const float ppu = ctx.platform.pixelsPerUnit();
    const platform::Texture* tex = nullptr;
    if (sprite) {
        platform::TextureCache& textures = ctx.platform.textures();
        int nw = 0, nh = 0;
        if (!preserveAspect) {
            const int w = static_cast<int>(std::lround(std::abs(r.width) * ppu)),
                      h = static_cast<int>(std::lround(std::abs(r.height) * ppu));
            if (platform::TextureCache::IsSvg(sprite.path) &&
                DrawShownPart(ctx, sprite.path, r, w, h, FinalColor(ctx.alpha)))
                return;
            tex = textures.Get(sprite.path, w, h);
        } else if (textures.NaturalSize(sprite.path, nw, nh)) {
            // Fit the picture inside the rect, centred, keeping its proportions; an SVG is
            // rasterised only at the fitted size.
            const float aspect = static_cast<float>(nw) / static_cast<float>(nh);
            const float w = std::min(r.width, r.height * aspect);
            const float h = w / aspect;
            r = {r.x + (r.width - w) / 2, r.y + (r.height - h) / 2, w, h};
            tex = textures.Get(sprite.path, static_cast<int>(std::lround(w * ppu)),
                               static_cast<int>(std::lround(h * ppu)));
        }
    }
    Vec2 corners[4];
    RectCorners(ctx.matrix, r, corners);
    ctx.platform.DrawQuad(tex, corners, FinalColor(ctx.alpha));
}

void Text::Draw(const DrawContext& ctx) {
    if (text.empty() || fontSize <= 0) return;
    const Color fill = FinalColor(ctx.alpha);
    if (fill.a <= 0) return;
    const Rect r = transform().rect();
    const float ppu = ctx.platform.pixelsPerUnit();
    platform::TextStyle style;
    style.text = text;
    style.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * ppu)));
    style.bold = bold;
    style.wrapWidth = wrap ? std::max(1, static_cast<int>(std::lround(r.width * ppu))) : 0;
    const Vec2 share = AnchorShare(alignment);
    style.align = share.x == 0 ? platform::TextAlign::Left
                  : share.x == 1 ? platform::TextAlign::Right
                                 : platform::TextAlign::Center;
    style.lineSpacing = lineSpacing;
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    style.r = byte(fill.r);
    style.g = byte(fill.g);
    style.b = byte(fill.b);
    // The outline is drawn into the text's own picture, which then fades as one: a fading label
    // takes its outline along instead of leaving a dark ghost.
    if (outlineWidth > 0 && outlineColor.a > 0) {
        style.outlinePixels = static_cast<int>(std::lround(outlineWidth * ppu));
        style.outlineR = byte(outlineColor.r);
        style.outlineG = byte(outlineColor.g);
        style.outlineB = byte(outlineColor.b);
        style.outlineA = byte(outlineColor.a);
    }
    // A turned label is turned in its picture and drawn upright around the same centre.
    // Only a turn with an even scale: a stretched or mirrored label stays a quad of its own.
    const Vec3 ex = ctx.matrix.TransformVector({1, 0, 0}), ey = ctx.matrix.TransformVector({0, 1, 0});
    const float sx = std::hypot(ex.x, ex.y), sy = std::hypot(ey.x, ey.y);
    const bool turned = sx > 0 && std::abs(sx - sy) < 1e-3f * sx && std::abs(ex.y) > 1e-4f * sx &&
                        std::abs(ex.x * ey.x + ex.y * ey.y) < 1e-3f * sx * sy && ex.x * ey.y - ex.y * ey.x > 0;
    if (turned) style.turnTenths = static_cast<int>(std::lround(std::atan2(ex.y, ex.x) * 1800.0 / 3.14159265358979));
    const platform::Texture* tex = ctx.platform.texts().Get(style);
    if (!tex) return;
    // The glyphs' block is placed by the alignment; the outline reaches past it.
    const float m = static_cast<float>(style.outlinePixels) / ppu;
    const platform::Texture* upright = tex;
    if (style.turnTenths != 0) {
        platform::TextStyle flat = style;
        flat.turnTenths = 0;
        // Only its size is needed: the block the turned picture holds.
        upright = ctx.platform.texts().Get(flat);
        if (!upright) return;
    }
    const float w = static_cast<float>(upright->width) / ppu - 2 * m, h = static_cast<float>(upright->height) / ppu - 2 * m;
    const Rect box{r.x + (r.width - w) * share.x - m, r.y + (r.height - h) * (1 - share.y) - m, w + 2 * m,
                   h + 2 * m};
    Vec2 corners[4];
    if (style.turnTenths == 0) {
        RectCorners(ctx.matrix, box, corners);
        ctx.platform.DrawQuad(tex, corners, Color{1, 1, 1, fill.a});
        return;
    }
    const Vec3 centre = ctx.matrix.TransformPoint({box.x + box.width / 2, box.y + box.height / 2, 0});
    const float hw = static_cast<float>(tex->width) / ppu * sx / 2, hh = static_cast<float>(tex->height) / ppu * sy / 2;
    corners[0] = {centre.x - hw, centre.y - hh};
    corners[1] = {centre.x + hw, centre.y - hh};
    corners[2] = {centre.x + hw, centre.y + hh};
    corners[3] = {centre.x - hw, centre.y + hh};
    ctx.platform.DrawQuad(tex, corners, Color{1, 1, 1, fill.a});
}

// --- widget groups and selectables ----------------------------------------------------------

bool GroupsAllowInteraction(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        bool stop = false;
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!g->interactable) return false;
            // Noted rather than acted on at once, so another group on the same object can still
            // refuse; only the parents are skipped.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return true;
}

Graphic* Selectable::target() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return gameObject().GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && GroupsAllowInteraction(gameObject());
}

void Selectable::OnPointerDown(const PointerEvent&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    UpdateTint();
}

// Clears the press without asking IsInteractable, so a widget switched off while held does not
// stay pressed.
void Selectable::OnPointerUp(const PointerEvent&) {
    pressed_ = false;
    // The up of a press can come after the widget was hidden; it keeps the plain tint it left with.
    if (isActiveAndEnabled()) UpdateTint();
}

void Selectable::OnDisable() {
    pressed_ = false;
    // The target may sit on another object that stays visible, and must not keep a pressed or
    // disabled tint.
    if (Graphic* g = target()) g->tint = Color::White();
}

void Selectable::UpdateTint() {
    Graphic* g = target();
    if (!g) return;
    // Disabled wins over pressed. LateUpdate comes through here too, so a change to the flag or to
    // a group above shows without any notification.
    g->tint = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
}

void Button::OnPointerClick(const PointerEvent&) { Press(); }

// Taps and code share this path, so the interactable check sits here and not in OnPointerClick.
void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

void Toggle::SetIsOn(bool on) {
    // Setting the same state raises nothing, which also lets two toggles mirror each other from
    // their events without looping.
    if (on == isOn) return;
    isOn = on;
    ApplyLayout();
    onValueChanged.Invoke();
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (!IsInteractable()) return;
    SetIsOn(!isOn);
}

void Toggle::ApplyLayout() {
    // Only the tint's alpha changes, so the graphic's own colour survives being switched off.
    if (Graphic* g = graphic.Get()) g->tint.a = isOn ? 1.0f : 0.0f;
}

// --- slider ---------------------------------------------------------------------------------

float Slider::Clamped(float v) const {
    // std::clamp needs its bounds in order, and minValue may be the larger one.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    // Holds for a swapped range too: from 10 to 0, value 4 gives -6 / -10 = 0.6.
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetValue(float v) {
    const float next = Clamped(v);
    // Compared after clamping, so asking for 5 on a 0 to 1 slider already at 1 raises no event.
    if (next == value) return;
    value = next;
    ApplyLayout();
    onValueChanged.Invoke();
}

void Slider::ApplyLayout() {
    const float n = normalizedValue();
    const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    auto set = [axis](Vec2 v, float f) {
        if (axis == 0) v.x = f;
        else v.y = f;
        return v;
    };
    if (GameObject* fill = fillRect.Get()) {
        Transform& t = fill->transform();
        // At n = 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed. The anchors of the
        // other axis keep their values.
        t.SetAnchorMin(set(t.anchorMin(), reversed ? 1 - n : 0));
        t.SetAnchorMax(set(t.anchorMax(), reversed ? 1 : n));
    }
    if (GameObject* handle = handleRect.Get()) {
        Transform& t = handle->transform();
        const float at = reversed ? 1 - n : n;
        t.SetAnchorMin(set(t.anchorMin(), at));
        t.SetAnchorMax(set(t.anchorMax(), at));
    }
}

void Slider::SetValueFromPointer(Vec2 p) {
    // The handle moves inside its parent's rect: that is the track the finger is measured on.
    const GameObject* area = &gameObject();
    // Without a handle the fill's parent serves as the track, and without either the slider's own
    // rect.
    if (GameObject* h = handleRect.Get(); h && h->parent()) area = h->parent();
    else if (GameObject* f = fillRect.Get(); f && f->parent()) area = f->parent();
    const Rect r = area->transform().rect();
    // Measuring in the track's own space keeps the result right when the track is moved, scaled or
    // rotated.
    const Vec3 local = area->transform().WorldMatrix().AffineInverse().TransformPoint({p.x, p.y, 0});
    const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const float length = vertical ? r.height : r.width;
    if (length == 0) return;
    // The rect need not start at 0: with r.x = -100, width 200 and local.x = 50, n is 150 / 200 =
    // 0.75, and a reversed slider gets 0.25.
    float n = vertical ? (local.y - r.y) / length : (local.x - r.x) / length;
    n = std::clamp(n, 0.0f, 1.0f);
    SetNormalizedValue(reversed ? 1 - n : n);
}

void Slider::OnPointerDown(const PointerEvent& e) {
    // The base call comes first because it sets pressed_, which OnDrag relies on; the value then
    // jumps to the finger without waiting for a drag.
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetValueFromPointer(e.position);
}

void Slider::OnDrag(const PointerEvent& e) {
    // pressed_ is set only by an accepted press and cleared on disable, so a drag whose press was
    // refused, or that was cut off by hiding the slider, moves nothing.
    if (IsInteractable() && pressed_) SetValueFromPointer(e.position);
}

}  // namespace engine::ui
