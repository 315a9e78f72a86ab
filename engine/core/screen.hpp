#pragma once
// Screen size and orientation of a world, as the app sees them. The platform keeps the pixel
// size up to date and resizes its window or offscreen frame when the orientation changes.
#include "engine/core/event.hpp"
#include "engine/core/math.hpp"

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

inline bool IsLandscape(ScreenOrientation o) {
    return o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight;
}

class Screen {
  public:
    // Pixels of the frame the app draws into.
    int width() const { return width_; }
    int height() const { return height_; }
    // Canvas reference resolution for the current orientation: 1080 x 1920 or 1920 x 1080.
    Vec2 referenceSize() const;
    // The canvas as laid out on this frame: the reference scaled to match the frame's width or
    // height, whichever keeps all of it in view, and grown along the other side to the frame's
    // aspect. Everything on the reference stays visible and undistorted; edge-anchored widgets
    // move out to the frame's edges and stretched ones (backgrounds) fill it.
    Vec2 canvasSize() const;
    static Vec2 CanvasSizeFor(Vec2 reference, int width, int height);

    ScreenOrientation orientation() const { return orientation_; }
    // Portrait and landscape swap the canvas; the platform follows through `orientationChanged`.
    void SetOrientation(ScreenOrientation orientation);

    // Which orientations the device may rotate to by itself. The desktop has no sensor, so
    // these are kept for the app to read back.
    bool autorotateToPortrait = true;
    bool autorotateToPortraitUpsideDown = true;
    bool autorotateToLandscapeLeft = true;
    bool autorotateToLandscapeRight = true;

    // Set by the platform (and by tests that need a device size).
    void SetSize(int width, int height);

    Event<ScreenOrientation> orientationChanged;

    static constexpr float kCanvasShort = 1080;
    static constexpr float kCanvasLong = 1920;

  private:
    int width_ = 1080;
    int height_ = 1920;
    ScreenOrientation orientation_ = ScreenOrientation::Portrait;
};

}  // namespace engine
