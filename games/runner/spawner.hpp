#pragma once
// The spawner: a ring of pool pieces placed one after the other at random across the band at the
// bottom of the field, quicker as the score grows.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/routine/routine.hpp"

namespace engine::ui {
class Image;
}

namespace Zumbalo::Tobal {

class Score;

class GeneratorObjects : public engine::Component {
  public:
    std::vector<engine::Handle<engine::ui::Image>> objects;
    float delayTime = 2;
    float timeInitial = 1;
    engine::Handle<Score> score;
    engine::Handle<engine::ui::Image> generatorObjects;
    float pointLeft = 0;
    float pointRight = 0;
    engine::Vec3 vectorInitial{0, -3974, 0};
    bool live = true;
    int countObstacle = 0;
    int valueValidate = 100;
    float saveDelayTime = 0;
    float saveTimeInitial = 0;

    static constexpr float kSpeedUp = 0.5f;
    // The shortest interval the speed-up reaches. Below it the pieces come too close for a small
    // child to steer between them; at zero a piece would follow every frame.
    static constexpr float kMinDelayTime = 0.8f;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    // The interval after this frame's score: shortened once a threshold is passed, never below
    // kMinDelayTime (an interval the scene sets shorter is left as it is).
    float AdjustLevel(float time);
    void ResetPosition();
    engine::Routine RandomInstanceObstacle();
};

}  // namespace Zumbalo::Tobal
