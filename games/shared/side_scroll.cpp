/*
 * Works out movement, facing, level steps and score rounding for side-scrolling games. The
 * functions keep no state: what lasts between calls stays with the caller, in the transform or the
 * level values it passes in.
 */
#include "games/shared/side_scroll.hpp"

#include <cmath>
#include <limits>

#include "engine/core/transform.hpp"

namespace Zumbalo::SideScroll {

void FlyForward(engine::Transform& transform, engine::Vec3 direction, float speed, float seconds) {
    // With no translation and unit scale this matrix only rotates. A unit direction at speed 3 for
    // 0.5 s gives a step of 3 x 0.5 x 192 = 288 canvas units.
    const engine::Mat4 facing = engine::Mat4::TRS({}, transform.eulerAngles(), engine::Vec3::One());
    const engine::Vec3 step =
        facing.TransformVector(direction) * (speed * seconds * kCanvasUnitsPerWorldUnit);
    const engine::Vec3 p = transform.position();
    transform.SetPosition({p.x + step.x, p.y + step.y, p.z});
}

void Scroll(engine::Transform& transform, float sign, float speed, float seconds) {
    const engine::Vec3 p = transform.position();
    transform.SetPosition({p.x, p.y + sign * speed * seconds * kCanvasUnitsPerWorldUnit, p.z});
}

bool TurnAround(engine::Transform& image, bool isLeft, engine::Vec3 rotationLeft,
                engine::Vec3 rotationRight) {
    image.SetEulerAngles(isLeft ? rotationLeft : rotationRight);
    return !isLeft;
}

bool StepLevel(float score, int& valueValidate, float& velocityLevel, float velocityStep) {
    // A jump in score is worked off one step a call: 350 against 100 takes three calls and ends at
    // 400. The negated test also turns NaN away.
    if (!(score > static_cast<float>(valueValidate))) return false;
    valueValidate += kThresholdStep;
    velocityLevel += velocityStep;
    return true;
}

int RoundHalfEven(float value) {
    if (!std::isfinite(value)) return 0;
    const double v = value;
    // Beyond what an int holds the score is pinned, not wrapped into a negative number.
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    const double below = std::floor(v);
    const double fraction = v - below;
    // Taking the floor keeps halves right below zero: -2.5 has below -3 and fraction 0.5, and as
    // -3 is odd the answer is -2.
    double rounded = fraction < 0.5 ? below : below + 1;
    if (fraction == 0.5 && std::fmod(below, 2.0) == 0) rounded = below;
    return static_cast<int>(rounded);
}

}  // namespace Zumbalo::SideScroll
