/*
 * Converts world units to canvas units by measuring the topmost ancestor's canvas afresh on each
 * call, with portrait figures as the fallback.
 */
#include "games/elevator/world_units.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/widgets.hpp"

namespace Zumbalo::ElevatorOfPipo {

namespace {

// The root canvas's size, or nothing when the object is not under a canvas.
engine::Vec2 CanvasSizeOf(const engine::GameObject& object) {
    const engine::GameObject* root = &object;
    while (root->parent()) root = root->parent();
    // Only the topmost object is checked, so a canvas lower down counts as none.
    return root->GetComponent<engine::ui::Canvas>() ? root->transform().size() : engine::Vec2{0, 0};
}

}  // namespace

float CanvasUnitsPerWorldUnit(const engine::GameObject& object) {
    constexpr float kPortraitHeight = 1920;
    const float height = CanvasSizeOf(object).y;
    return (height > 0 ? height : kPortraitHeight) / kWorldUnitsAcrossHeight;
}

float CanvasUnitsPerWorldUnitAcross(const engine::GameObject& object) {
    constexpr float kPortraitHeight = 1920;
    // The actual height plays no part here: a canvas 2160 wide gives 192 * 2 = 384.
    return kPortraitHeight / kWorldUnitsAcrossHeight * WidthScale(object);
}

float WidthScale(const engine::GameObject& object) {
    constexpr float kPortraitWidth = 1080;
    const float width = CanvasSizeOf(object).x;
    // A canvas with zero width also gives 1, so positions scaled by this never collapse to 0.
    return width > 0 ? width / kPortraitWidth : 1;
}

}  // namespace Zumbalo::ElevatorOfPipo
