#include "engine/core/screen.hpp"

#include "engine/core/log.hpp"

namespace engine {

Vec2 Screen::referenceSize() const {
    return IsLandscape(orientation_) ? Vec2{kCanvasLong, kCanvasShort} : Vec2{kCanvasShort, kCanvasLong};
}

Vec2 Screen::canvasSize() const {
    return CanvasSizeFor(referenceSize(), width_, height_);
}

Vec2 Screen::CanvasSizeFor(Vec2 reference, int width, int height) {
    if (width <= 0 || height <= 0) return reference;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // Narrower than the reference: match the width and grow taller; wider: match the height.
    if (w * reference.y <= h * reference.x) return {reference.x, h * reference.x / w};
    return {w * reference.y / h, reference.y};
}

void Screen::SetOrientation(ScreenOrientation orientation) {
    if (orientation == orientation_) return;
    const bool swap = IsLandscape(orientation) != IsLandscape(orientation_);
    orientation_ = orientation;
    log::Info("screen orientation set to {}", static_cast<int>(orientation));
    // Without a platform listening, the pixel size turns with the device.
    if (swap && orientationChanged.Empty()) SetSize(height_, width_);
    orientationChanged.Invoke(orientation);
}

void Screen::SetSize(int width, int height) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
}

}  // namespace engine
