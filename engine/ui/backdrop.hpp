#pragma once
// Pictures stretched across the whole canvas (backgrounds, header bands) are drawn for the
// reference canvas. On a frame of another aspect the canvas is longer along one side, and
// stretching the picture that far would distort it; instead it keeps its reference length along
// that side, centred, and its edge pixels carry on to the canvas edges.
#include <string>

#include "engine/core/transform.hpp"
#include "engine/ui/widgets.hpp"

namespace engine::ui {

// Draws the picture that way and returns true when `rect` (under ctx.matrix) is upright and
// spans the canvas along a side the canvas grew on; otherwise draws nothing and returns false.
bool DrawBackdrop(const DrawContext& ctx, const std::string& picture, const Rect& rect, Color color);

}  // namespace engine::ui
