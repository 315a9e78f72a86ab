#pragma once
// The mechanics of a game where a character flies sideways at a fixed height, turns around on a
// tap and meets pieces that scroll past it: the flight in the character's own frame, the half
// turn, the scroll, the speed level and the running score. Nothing here knows a game's scene;
// each game feeds its own numbers (speeds, directions, steps) through these calls.
#include "engine/core/math.hpp"

namespace engine {
class Transform;
}

namespace Zumbalo::SideScroll {

// Speeds are in world units a second. The camera shows 10 world units across the 1920-unit
// height of the portrait canvas these games are laid out on.
inline constexpr float kCanvasUnitsPerWorldUnit = 192;

// The speed level every play starts at, and the score that opens the first step.
inline constexpr float kStartVelocityLevel = 3;
inline constexpr int kFirstThreshold = 100;
inline constexpr int kThresholdStep = 100;

// Moves the object by direction x speed x seconds, the direction taken in the object's own
// rotated frame: after a half turn about the vertical axis the same direction flies the other
// way. Scale plays no part. The canvas is flat, so depth is left as it was.
void FlyForward(engine::Transform& transform, engine::Vec3 direction, float speed, float seconds);

// Moves the object straight along y in world space: sign -1 scrolls down, +1 up.
void Scroll(engine::Transform& transform, float sign, float speed, float seconds);

// Gives the image the world rotation of the facing it turns to and returns the new isLeft:
// true means the next turn goes to rotationLeft.
bool TurnAround(engine::Transform& image, bool isLeft, engine::Vec3 rotationLeft, engine::Vec3 rotationRight);

// At most one level step: once the score is strictly above valueValidate, the threshold moves
// up by kThresholdStep and the speed by velocityStep. True when a step was taken.
bool StepLevel(float score, int& valueValidate, float& velocityLevel, float velocityStep);

// A score that grows with time is shown and compared as this: the nearest whole number, exact
// halves to the even neighbour (12.5 is 12, 13.5 is 14).
int RoundHalfEven(float value);

}  // namespace Zumbalo::SideScroll
