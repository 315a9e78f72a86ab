/*
 * Climbs to the topmost parent and, if that is a canvas, divides its height by ten: a root 1280
 * high gives 128.
 */
#include "games/elevator/world_units.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/widgets.hpp"

namespace Zumbalo::ElevatorOfPipo {

float CanvasUnitsPerWorldUnit(const engine::GameObject& object) {
    constexpr float kPortraitHeight = 1920;
    const engine::GameObject* root = &object;
    while (root->parent()) root = root->parent();
    if (root->GetComponent<engine::ui::Canvas>()) {
        const float height = root->transform().size().y;
        // A height of zero uses the portrait value below.
        if (height > 0) return height / kWorldUnitsAcrossHeight;
    }
    return kPortraitHeight / kWorldUnitsAcrossHeight;
}

}  // namespace Zumbalo::ElevatorOfPipo
