#pragma once
// An animation controller: named triggers start short clips written in scene data. A clip
// moves, turns, scales and fades its object from one pose to another over its duration, and
// then holds the last pose.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine::fx {

struct AnimationClip {
    std::string trigger;  // the trigger that starts this clip
    float duration = 0.5f;
    std::string ease = "Linear";
    bool animateRotation = false;
    Vec3 rotationFrom, rotationTo;  // local Euler angles
    bool animateScale = false;
    Vec3 scaleFrom{1, 1, 1}, scaleTo{1, 1, 1};
    bool animatePosition = false;
    Vec3 positionFrom, positionTo;  // local position
    bool animateAlpha = false;
    float alphaFrom = 1, alphaTo = 1;  // the object's widget group, or its graphic
};

class Animator : public Component {
public:
    std::vector<AnimationClip> clips;
    // Scaled time by default, as the game's pause must stop animations too.
    bool useUnscaledTime = false;

    void Update() override;
    void OnDisable() override;

    // Starts the clip of that trigger from its beginning; unknown names are logged.
    void SetTrigger(const std::string& trigger);
    void ResetTrigger(const std::string& trigger);
    bool isPlaying() const { return current_ >= 0; }
    const std::string& currentTrigger() const;
    // Advances the running clip by dt (tests and previews).
    void Step(float dt);

private:
    void Apply(const AnimationClip& clip, float t);
    int current_ = -1;
    float elapsed_ = 0;
};

}  // namespace engine::fx
