#pragma once
// The small example scene: a walker that, every `pause` seconds, draws a random spot and tweens
// there; each arrival raises a bound event that a tally counts.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/meta/bound_event.hpp"
#include "engine/routine/routine.hpp"

namespace host::showcase {

class ExampleWalker : public engine::Component {
public:
    float pause = 0.5f;
    float stepDuration = 0.4f;
    engine::Vec2 area{400, 600};
    int steps = 0;
    engine::BoundEvent onArrived;

    void OnEnable() override;
    engine::Routine Walk();

private:
    void Arrive();
};

class ExampleTally : public engine::Component {
public:
    int count = 0;
    // Counts one arrival and shows the count on the object's text, if it has one.
    void Count();
};

}  // namespace host::showcase
