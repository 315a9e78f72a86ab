/*
 * Works out where the window opens, and turns that placement into one line of text and back.
 * RememberedWindowRect needs the window to lie wholly inside the usable area of a display with the
 * same bounds, while FirstWindowRect works from the usable area alone. ParsePlacement reads nine
 * numbers in the order FormatPlacement writes them, so the two must change together.
 */
#include "engine/platform/window_placement.hpp"

#include <algorithm>
#include <sstream>

namespace engine::platform {
namespace {

// Smaller than this the app cannot be used, so a remembered window this small is not restored.
constexpr int kSmallest = 90;

bool Inside(const PixelRect& inner, const PixelRect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

}  // namespace

PixelRect FirstWindowRect(const PixelRect& usable) {
    int height = usable.height * 9 / 10;
    int width = height * 9 / 16;
    // A narrow area is limited by its width: 600x1200 first gives height 1080 and width 607, over
    // the 540 allowed, so the width becomes 540 and the height 960.
    if (width > usable.width * 9 / 10) {
        width = usable.width * 9 / 10;
        height = width * 16 / 9;
    }
    width = std::max(width, 1);
    height = std::max(height, 1);
    return {usable.x + (usable.width - width) / 2, usable.y + (usable.height - height) / 2, width, height};
}

std::optional<PixelRect> RememberedWindowRect(const WindowPlacement& placement,
                                              const std::vector<Display>& displays) {
    const PixelRect& w = placement.window;
    if (w.width < kSmallest || w.height < kSmallest) return std::nullopt;
    // The first display with matching bounds settles the answer, even when the window lies outside
    // its usable area.
    for (const Display& d : displays)
        if (d.bounds == placement.display) return Inside(w, d.usable) ? std::optional(w) : std::nullopt;
    return std::nullopt;
}

std::string FormatPlacement(const WindowPlacement& p) {
    std::ostringstream out;
    out << p.window.x << ' ' << p.window.y << ' ' << p.window.width << ' ' << p.window.height << ' '
        << (p.fullScreen ? 1 : 0) << ' ' << p.display.x << ' ' << p.display.y << ' ' << p.display.width << ' '
        << p.display.height;
    return out.str();
}

std::optional<WindowPlacement> ParsePlacement(const std::string& text) {
    std::istringstream in(text);
    WindowPlacement p;
    int full = -1;
    in >> p.window.x >> p.window.y >> p.window.width >> p.window.height >> full >> p.display.x >>
        p.display.y >> p.display.width >> p.display.height;
    if (!in || (full != 0 && full != 1)) return std::nullopt;
    in >> std::ws;
    // Only white space may follow the ninth number; any other text left over refuses the whole
    // line.
    if (!in.eof()) return std::nullopt;
    if (p.window.width <= 0 || p.window.height <= 0 || p.display.width <= 0 || p.display.height <= 0)
        return std::nullopt;
    p.fullScreen = full == 1;
    return p;
}

}  // namespace engine::platform
