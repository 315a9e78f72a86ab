#pragma once
// Where the window opens. The first time it fits the display's usable area (the screen less
// panels and docks) as a phone would stand on it; afterwards it opens where the user left it,
// but only on the display it was left on, and only while that display is still there.
#include <optional>
#include <string>
#include <vector>

namespace engine::platform {

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

struct Display {
    PixelRect bounds;  // the whole screen, in desktop coordinates
    PixelRect usable;  // less the panels and docks
};

// The window as it was left: its size and place out of full screen, whether it was full screen,
// and the bounds of the display it was on.
struct WindowPlacement {
    PixelRect window;
    bool fullScreen = false;
    PixelRect display;
    bool operator==(const WindowPlacement&) const = default;
};

// Portrait 9:16, at most 90 % of the usable height and no wider than the usable width, centred
// in the usable area.
PixelRect FirstWindowRect(const PixelRect& usable);

// The remembered window, when its display is one of these (the same bounds) and the window lies
// on that display's usable area, else nothing.
std::optional<PixelRect> RememberedWindowRect(const WindowPlacement& placement,
                                              const std::vector<Display>& displays);

// "x y width height fullScreen displayX displayY displayWidth displayHeight"; Parse refuses
// anything else, and sizes that are not positive.
std::string FormatPlacement(const WindowPlacement& placement);
std::optional<WindowPlacement> ParsePlacement(const std::string& text);

}  // namespace engine::platform
