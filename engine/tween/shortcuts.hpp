#pragma once
// Starting tweens in one call. Each returns the handle of the new tween, already playing; set
// its options on the handle. A tween of a transform has the transform's object as its target;
// the others take the target whose death ends them and by which Kill finds them (may be null,
// and then the getter and setter must outlive the tween).
//
// The tweens go to the tween system of the target's world: that of the transform's object, of
// the object or component given as target, or the world passed in for targets that are neither
// (or none). Without a tween system nothing starts: the error goes to the app log and the handle
// is inactive.
#include <cstddef>
#include <functional>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/tween/tween.hpp"

namespace engine {
class Transform;
class World;
}  // namespace engine

namespace engine::tween {

class Tweens;

// World position and rotation; local position, rotation and scale.
Tween DoMove(Transform& transform, Vec3 to, float duration);
Tween DoMoveX(Transform& transform, float to, float duration);
Tween DoMoveY(Transform& transform, float to, float duration);
Tween DoLocalMove(Transform& transform, Vec3 to, float duration);
// One axis only: another tween may move the other axes meanwhile.
Tween DoLocalMoveX(Transform& transform, float to, float duration);
Tween DoLocalMoveY(Transform& transform, float to, float duration);
// Euler angles in degrees, run straight from the start angles (no wrapping to the short way).
Tween DoRotate(Transform& transform, Vec3 to, float duration);
Tween DoLocalRotate(Transform& transform, Vec3 to, float duration);
Tween DoScale(Transform& transform, Vec3 to, float duration);
Tween DoScale(Transform& transform, float to, float duration);

// The target is a scene object or a component: it gives the world, and its death ends the tween.
// The forms with a world take any target, or none.
Tween DoFloat(std::function<float()> get, std::function<void(float)> set, float to, float duration,
              Object* target);
Tween DoFloat(World& world, std::function<float()> get, std::function<void(float)> set, float to,
              float duration, Object* target = nullptr);
Tween DoColor(std::function<Color()> get, std::function<void(Color)> set, Color to, float duration,
              Object* target);
Tween DoColor(World& world, std::function<Color()> get, std::function<void(Color)> set, Color to,
              float duration, Object* target = nullptr);
// Only the alpha moves; the colour channels are read afresh every frame, so a colour tween may
// run alongside.
Tween DoFade(std::function<Color()> get, std::function<void(Color)> set, float to, float duration,
             Object* target);
Tween DoFade(World& world, std::function<Color()> get, std::function<void(Color)> set, float to,
             float duration, Object* target = nullptr);

// A punch swings the value towards start + punch and back, `vibrato` times over the duration,
// with swings that shrink to nothing, and ends exactly at the start value. Elasticity (0 … 1)
// is how far the swings go past the start on the way back: 0 never, 1 as far as forwards.
// Positions and rotations are local. Punches and shakes run on the linear curve unless given
// another.
Tween DoPunchPosition(Transform& transform, Vec3 punch, float duration, int vibrato = 10,
                      float elasticity = 1);
Tween DoPunchScale(Transform& transform, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween DoPunchRotation(Transform& transform, Vec3 punch, float duration, int vibrato = 10,
                      float elasticity = 1);

struct ShakeOptions {
    // Random offsets a second.
    int vibrato = 10;
    // How far (degrees, 0 … 180) each offset's direction may stray from straight back.
    float randomness = 90;
    // Values rounded to whole units.
    bool snapping = false;
    // Offsets shrink towards the end; otherwise they keep their strength to the last.
    bool fadeOut = true;
};

// A shake moves the value through random offsets no larger than the strength on each axis and
// ends exactly at the start value. The offsets are drawn from the target's world's generator when
// the shake starts, so a seeded run repeats. A float strength shakes the axes a 2D scene sees: x and y of
// a position or scale, z of a rotation. Positions and rotations are local.
Tween DoShakePosition(Transform& transform, float duration, float strength, ShakeOptions options = {});
Tween DoShakePosition(Transform& transform, float duration, Vec3 strength, ShakeOptions options = {});
Tween DoShakeScale(Transform& transform, float duration, float strength, ShakeOptions options = {});
Tween DoShakeScale(Transform& transform, float duration, Vec3 strength, ShakeOptions options = {});
Tween DoShakeRotation(Transform& transform, float duration, float strength, ShakeOptions options = {});
Tween DoShakeRotation(Transform& transform, float duration, Vec3 strength, ShakeOptions options = {});

// Kill, with or without completing, and count through the tween system of the target's world
// (0 when it has none). "Every tween of the world" is KillAllTweens.
int KillTweensOf(const Transform& transform, bool complete = false);
int KillTweensOf(const Object* target, bool complete = false);
int KillAllTweens(World& world, bool complete = false);
std::size_t CountTweens(World& world);
std::size_t CountTweensOf(const Transform& transform);
std::size_t CountTweensOf(const Object* target);

}  // namespace engine::tween
