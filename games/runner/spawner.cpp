/*
 * Switches pool images on one after another at random spots across a band, starting again at the
 * first image after the last. A routine does the placing and waits delayTime between pieces, while
 * Update shortens that same field as the score grows, so a speed-up shows from the next wait on.
 * Awake saves the scene's delays, and disabling puts them and the threshold back for the next
 * play.
 */
#include "games/runner/spawner.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/widgets.hpp"
#include "games/runner/movement.hpp"
#include "games/shared/side_scroll.hpp"

namespace Zumbalo::Tobal {

void GeneratorObjects::Awake() {
    generatorObjects = gameObject().GetComponent<engine::ui::Image>();
    // The band is as wide as the spawner's own picture.
    const float band = transform().size().x;
    pointLeft = -0.5f * band;
    pointRight = 0.5f * band;
    saveDelayTime = delayTime;
    saveTimeInitial = timeInitial;
}

void GeneratorObjects::OnEnable() {
    ResetPosition();
    StartRoutine(RandomInstanceObstacle(), "RandomInstanceObstacle");
}

void GeneratorObjects::OnDisable() {
    delayTime = saveDelayTime;
    timeInitial = saveTimeInitial;
    valueValidate = SideScroll::kFirstThreshold;
}

void GeneratorObjects::Update() {
    delayTime = AdjustLevel(delayTime);
}

float GeneratorObjects::AdjustLevel(float time) {
    if (!score || !(score->scoreCount > static_cast<float>(valueValidate))) return time;
    valueValidate += SideScroll::kThresholdStep;
    // One passed threshold takes off kSpeedUp: 2 becomes 1.5, then 1, then max(0.5, 0.8) = 0.8.
    // The inner min keeps an interval of 0.6 at 0.6 instead of raising it to 0.8.
    return std::max(time - kSpeedUp, std::min(time, kMinDelayTime));
}

void GeneratorObjects::ResetPosition() {
    countObstacle = 0;
    for (auto& image : objects) {
        if (!image) continue;
        image->SetEnabled(false);
        image->transform().SetLocalPosition(vectorInitial);
    }
}

engine::Routine GeneratorObjects::RandomInstanceObstacle() {
    co_await engine::WaitSeconds{timeInitial};
    while (live) {
        const float x = world().random().Range(pointLeft, pointRight);
        if (countObstacle >= 0 && static_cast<std::size_t>(countObstacle) < objects.size()) {
            if (engine::ui::Image* image = objects[static_cast<std::size_t>(countObstacle)].Get()) {
                image->SetEnabled(true);
                image->transform().SetLocalPosition({x, transform().localPosition().y, 0});
            }
        }
        countObstacle += 1;
        co_await engine::WaitSeconds{delayTime};
        // With an empty pool this brings the index back to 0 after each wait.
        if (static_cast<std::size_t>(countObstacle) >= objects.size()) countObstacle = 0;
    }
}

}  // namespace Zumbalo::Tobal
