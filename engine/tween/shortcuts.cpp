/*
 * Builds drivers that read and write a value through a pair of functions, and starts them on the
 * Tweens system of a world. The world comes from the transform's game object, from the target, or
 * from the caller. A driver works from what Capture stored, so Capture has to come before its
 * other calls; value drivers then interpolate towards an end, while punches and shakes add an
 * offset that dies out. A start that fails logs an error and gives an empty Tween. The kill and
 * count functions look up the same system but return 0 quietly when there is none.
 */
#include "engine/tween/shortcuts.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/tween/tweens.hpp"

namespace engine::tween {
namespace {

// These overloads give ValueDriver one spelling for float, Vec3 and Color. They have to stay above
// it: inside a template, a call with float arguments finds only functions declared before the
// template.
float Plus(float a, float b) {
    return a + b;
}
float Minus(float a, float b) {
    return a - b;
}
Vec3 Plus(Vec3 a, Vec3 b) {
    return a + b;
}
Vec3 Minus(Vec3 a, Vec3 b) {
    return a - b;
}
// Works channel by channel, alpha included, without clamping, so a relative colour can end outside
// the usual range.
Color Plus(Color a, Color b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
Color Minus(Color a, Color b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}

// Moves a value from what the getter returns at Capture to an end value. Both functions must be
// callable; the factories for caller-supplied functions check that beforehand.
template <typename T>
class ValueDriver final : public Driver {
  public:
    ValueDriver(std::function<T()> get, std::function<void(T)> set, T to)
        : get_(std::move(get)), set_(std::move(set)), to_(to) {}

    void Capture(bool relative) override {
        // first_ keeps the original value for Rewind, since Shift moves start_ on. With a start of
        // 3 and to_ of 2, a relative tween ends at 5 and an absolute one at 2.
        start_ = first_ = get_();
        end_ = relative ? Plus(start_, to_) : to_;
    }
    void Apply(float e) override { set_(Lerp(start_, end_, e)); }
    // Writes the stored value itself rather than an interpolated one, so no rounding error is left
    // at either end.
    void ApplyExact(bool atEnd) override { set_(atEnd ? end_ : start_); }
    // Moves the range on by its own length: 3 to 5 becomes 5 to 7. The change has to be taken
    // before start_ is overwritten.
    void Shift() override {
        const T change = Minus(end_, start_);
        start_ = end_;
        end_ = Plus(end_, change);
    }
    void Rewind() override { set_(first_); }

  private:
    std::function<T()> get_;
    std::function<void(T)> set_;
    // The target as given, kept apart from end_ so that a later Capture can work out a new end
    // from it.
    T to_;
    T start_{}, end_{}, first_{};
};

// An offset from the start value as a function of progress; zero at both ends.
class OffsetDriver : public Driver {
  public:
    OffsetDriver(std::function<Vec3()> get, std::function<void(Vec3)> set)
        : get_(std::move(get)), set_(std::move(set)) {}

    // The relative flag has no meaning here, because the value returns to where it began. Prepare
    // runs on each Capture, which lets a subclass build fresh data.
    void Capture(bool) override {
        start_ = get_();
        Prepare();
    }
    // Adds the offset to the captured start, not to the current value, so steps do not pile up. It
    // also means another tween on the same property is overwritten. The clamp keeps Offset within
    // [0, 1], which ShakeDriver needs for its indexing.
    void Apply(float e) override { set_(Finish(start_ + Offset(std::clamp(e, 0.0f, 1.0f)))); }
    // Both ends are the start value, written as captured and without passing through Finish.
    void ApplyExact(bool) override { set_(start_); }
    void Rewind() override { set_(start_); }

  protected:
    virtual void Prepare() {}
    virtual Vec3 Offset(float t) const = 0;
    virtual Vec3 Finish(Vec3 v) const { return v; }

  private:
    std::function<Vec3()> get_;
    std::function<void(Vec3)> set_;
    Vec3 start_{};
};

// Swings along the punch vector and back, as a sine whose height falls in a straight line to zero.
// A vibrato below 1 counts as 1, and elasticity is held within [0, 1].
class PunchDriver final : public OffsetDriver {
  public:
    PunchDriver(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 punch, int vibrato,
                float elasticity)
        : OffsetDriver(std::move(get), std::move(set)),
          punch_(punch),
          swings_(static_cast<float>(std::max(vibrato, 1))),
          elasticity_(std::clamp(elasticity, 0.0f, 1.0f)) {}

  protected:
    Vec3 Offset(float t) const override {
        // swings_ is the number of full turns. Elasticity scales only the backward halves, so 0
        // means no swing past the start. With one swing and elasticity 0.5, t = 0.25 gives 0.75 of
        // the punch and t = 0.75 gives 0.25 * -0.5 = -0.125 of it.
        float w = std::sin(2 * kPi * swings_ * t);
        if (w < 0) w *= elasticity_;
        return punch_ * ((1 - t) * w);
    }

  private:
    Vec3 punch_;
    float swings_;
    float elasticity_;
};

// Follows a random path of straight segments that Prepare lays out in advance, so Offset gives the
// same result for the same t until the next Capture.
class ShakeDriver final : public OffsetDriver {
  public:
    ShakeDriver(std::function<Vec3()> get, std::function<void(Vec3)> set, float duration, Vec3 strength,
                ShakeOptions options, Random& random)
        : OffsetDriver(std::move(get), std::move(set)),
          random_(random),
          duration_(duration),
          strength_(strength),
          options_(options) {}

  protected:
    // The path runs from no offset through the random offsets and back to none.
    void Prepare() override {
        // The number of random points grows with the duration, so a longer shake gets more of them
        // instead of slower ones: vibrato 10 over 0.5 gives 5. At least one is made, even for zero
        // or negative vibrato.
        const int count =
            std::max(1, static_cast<int>(std::lround(std::max(0, options_.vibrato) * duration_)));
        const float randomness = std::clamp(options_.randomness, 0.0f, 180.0f);
        Random& random = random_;
        // Drops the path of an earlier Capture and starts again at no offset.
        points_.assign(1, Vec3{});
        // The order of the draws is part of the result: for the same state of the generator,
        // moving or adding one changes the whole shake.
        const float first = random.Range(0.0f, 360.0f);
        const float zSign = random.Value() < 0.5f ? -1.0f : 1.0f;
        float angle = first;
        for (int i = 1; i <= count; ++i) {
            // Each point lies roughly opposite the one before, off by up to randomness degrees.
            // With randomness 0 the path goes back and forth along one line.
            if (i > 1) angle += 180 + random.Range(-randomness, randomness);
            // Dividing by count + 1 keeps the last random point above zero: with 4 points the
            // factors are 0.8, 0.6, 0.4 and 0.2.
            const float fade =
                options_.fadeOut ? 1 - static_cast<float>(i) / static_cast<float>(count + 1) : 1;
            const float a = angle * kPi / 180;
            // Ties z to the swing in the plane: it has full size at the first point and changes
            // sign when the angle turns by 180 degrees. zSign picks the side it starts on.
            const float z = zSign * std::cos(a - first * kPi / 180);
            points_.push_back(
                {std::cos(a) * strength_.x * fade, std::sin(a) * strength_.y * fade, z * strength_.z * fade});
        }
        points_.push_back(Vec3{});
    }
    Vec3 Offset(float t) const override {
        // With 4 random points there are 6 in all and 5 segments, so t = 0.5 gives x = 2.5,
        // halfway between points 2 and 3.
        const int segments = static_cast<int>(points_.size()) - 1;
        const float x = t * static_cast<float>(segments);
        // At t = 1, x equals the number of segments; the limit keeps k + 1 inside the list and
        // lands on the last point.
        const int k = std::min(static_cast<int>(x), segments - 1);
        return Lerp(points_[k], points_[k + 1], x - static_cast<float>(k));
    }
    // Snapping rounds the resulting value, not the offset, so steps land on whole numbers even
    // from a fractional start.
    Vec3 Finish(Vec3 v) const override {
        return options_.snapping ? Vec3{std::round(v.x), std::round(v.y), std::round(v.z)} : v;
    }

  private:
    Random& random_;  // the target's world's, which outlives its tweens
    float duration_;
    Vec3 strength_;
    ShakeOptions options_;
    std::vector<Vec3> points_;
};

Random& RandomOf(Transform& t) {
    return t.gameObject().world().random();
}

// Gives null for a null world, so callers can pass on the result of WorldOf unchecked.
Tweens* SystemOf(World* world) {
    Tweens* tweens = world ? world->GetSystem<Tweens>() : nullptr;
    return tweens;
}

// Scene objects and components know their world; other targets do not.
World* WorldOf(const Object* target) {
    // A null target fails both casts and ends as no world.
    if (auto* go = dynamic_cast<const GameObject*>(target)) return &go->world();
    // A component is asked for its world only once it is attached.
    if (auto* c = dynamic_cast<const Component*>(target)) return c->attached() ? &c->world() : nullptr;
    return nullptr;
}

// The quiet lookup for killing and counting; starting a tween goes through TargetSystem, which
// logs a target without a world.
Tweens* SystemOf(const Object* target) {
    return SystemOf(WorldOf(target));
}

// A tween given by its target alone: without a world to run in, nothing starts.
Tweens* TargetSystem(const Object* target) {
    World* world = WorldOf(target);
    if (!world) log::Error("a tween could not start: its target is in no world (pass the world instead)");
    return world ? SystemOf(world) : nullptr;
}

Tween Launch(Tweens* tweens, std::unique_ptr<Driver> driver, float duration, Object* target) {
    // A null driver comes from a factory that has already logged the reason, so nothing more is
    // said here.
    if (!driver) return {};
    if (!tweens) {
        log::Error("a tween could not start: the world has no tween system (add one with AddSystem<Tweens>)");
        return {};
    }
    return tweens->Start(std::move(driver), duration, target);
}

// Names the game object as the tween's target. The accessors hold a plain reference to the
// transform, so they depend on that target for the check that it is still alive.
template <typename T>
Tween LaunchValue(Transform& t, std::function<T()> get, std::function<void(T)> set, T to, float duration) {
    GameObject& go = t.gameObject();
    return Launch(SystemOf(&go.world()), std::make_unique<ValueDriver<T>>(std::move(get), std::move(set), to),
                  duration, &go);
}

Tween LaunchOffset(Transform& t, std::unique_ptr<Driver> driver, float duration) {
    GameObject& go = t.gameObject();
    // The drivers shape their own motion over time, so progress has to run evenly. SetEase is
    // called on the empty Tween of a failed launch as well.
    return Launch(SystemOf(&go.world()), std::move(driver), duration, &go).SetEase(Ease::Linear);
}

// One axis of a vector: the other axes are read afresh at every step, so another tween may move
// them meanwhile.
Tween LaunchAxis(Transform& t, std::function<Vec3()> get, std::function<void(Vec3)> set, float Vec3::*axis,
                 float to, float duration) {
    // Both functions need the getter, so each holds its own copy. The setter reads the whole
    // vector, replaces one component and writes it back, which lets DoMoveX and DoMoveY run on one
    // transform together.
    return LaunchValue<float>(
        t, [get, axis] { return get().*axis; },
        [get, set, axis](float v) {
            Vec3 p = get();
            p.*axis = v;
            set(p);
        },
        to, duration);
}

// The accessors capture the transform itself: the tween checks its object is alive first.
std::function<Vec3()> Position(Transform& t) {
    return [&t] { return t.position(); };
}
std::function<void(Vec3)> SetPosition(Transform& t) {
    return [&t](Vec3 v) { t.SetPosition(v); };
}
std::function<Vec3()> LocalPosition(Transform& t) {
    return [&t] { return t.localPosition(); };
}
std::function<void(Vec3)> SetLocalPosition(Transform& t) {
    return [&t](Vec3 v) { t.SetLocalPosition(v); };
}
std::function<Vec3()> LocalEuler(Transform& t) {
    return [&t] { return t.localEulerAngles(); };
}
std::function<void(Vec3)> SetLocalEuler(Transform& t) {
    return [&t](Vec3 v) { t.SetLocalEulerAngles(v); };
}
std::function<Vec3()> LocalScale(Transform& t) {
    return [&t] { return t.localScale(); };
}
std::function<void(Vec3)> SetLocalScale(Transform& t) {
    return [&t](Vec3 v) { t.SetLocalScale(v); };
}

// A single strength shakes x and y only and leaves z still.
Vec3 PlaneStrength(float s) {
    return {s, s, 0};
}

}  // namespace

Tween DoMove(Transform& t, Vec3 to, float duration) {
    return LaunchValue<Vec3>(t, Position(t), SetPosition(t), to, duration);
}

Tween DoMoveX(Transform& t, float to, float duration) {
    return LaunchAxis(t, Position(t), SetPosition(t), &Vec3::x, to, duration);
}

Tween DoMoveY(Transform& t, float to, float duration) {
    return LaunchAxis(t, Position(t), SetPosition(t), &Vec3::y, to, duration);
}

Tween DoLocalMove(Transform& t, Vec3 to, float duration) {
    return LaunchValue<Vec3>(t, LocalPosition(t), SetLocalPosition(t), to, duration);
}

Tween DoLocalMoveX(Transform& t, float to, float duration) {
    return LaunchAxis(t, LocalPosition(t), SetLocalPosition(t), &Vec3::x, to, duration);
}

Tween DoLocalMoveY(Transform& t, float to, float duration) {
    return LaunchAxis(t, LocalPosition(t), SetLocalPosition(t), &Vec3::y, to, duration);
}

// Interpolates the angles as plain numbers and looks for no shorter way round: from a reading of
// 350 to 10 it passes 180 at the middle.
Tween DoRotate(Transform& t, Vec3 to, float duration) {
    return LaunchValue<Vec3>(
        t, [&t] { return t.eulerAngles(); }, [&t](Vec3 v) { t.SetEulerAngles(v); }, to, duration);
}

Tween DoLocalRotate(Transform& t, Vec3 to, float duration) {
    return LaunchValue<Vec3>(t, LocalEuler(t), SetLocalEuler(t), to, duration);
}

Tween DoScale(Transform& t, Vec3 to, float duration) {
    return LaunchValue<Vec3>(t, LocalScale(t), SetLocalScale(t), to, duration);
}

Tween DoScale(Transform& t, float to, float duration) {
    return DoScale(t, Vec3{to, to, to}, duration);
}

namespace {

// Calling an empty std::function throws, so both are tested here, before a driver can exist that
// would call them during an update.
std::unique_ptr<Driver> FloatDriver(std::function<float()> get, std::function<void(float)> set, float to) {
    if (!get || !set) {
        log::Error("a float tween needs both a getter and a setter");
        return {};
    }
    return std::make_unique<ValueDriver<float>>(std::move(get), std::move(set), to);
}

std::unique_ptr<Driver> ColorDriver(std::function<Color()> get, std::function<void(Color)> set, Color to) {
    if (!get || !set) {
        log::Error("a colour tween needs both a getter and a setter");
        return {};
    }
    return std::make_unique<ValueDriver<Color>>(std::move(get), std::move(set), to);
}

// Tweens alpha as a float. The setter reads the colour again at each step and replaces only its
// alpha, so the other channels can change meanwhile, for instance through another tween.
std::unique_ptr<Driver> FadeDriver(std::function<Color()> get, std::function<void(Color)> set, float to) {
    if (!get || !set) {
        log::Error("a fade needs both a getter and a setter");
        return {};
    }
    auto alpha = [get] { return get().a; };
    auto setAlpha = [get, set](float a) {
        Color c = get();
        c.a = a;
        set(c);
    };
    return std::make_unique<ValueDriver<float>>(alpha, setAlpha, to);
}

}  // namespace

Tween DoFloat(std::function<float()> get, std::function<void(float)> set, float to, float duration,
              Object* target) {
    // The driver is built and tested before the world is looked up, so missing accessors log just
    // their own error.
    auto driver = FloatDriver(std::move(get), std::move(set), to);
    return driver ? Launch(TargetSystem(target), std::move(driver), duration, target) : Tween{};
}

Tween DoFloat(World& world, std::function<float()> get, std::function<void(float)> set, float to,
              float duration, Object* target) {
    // The target is only handed on to Start here; the world given decides where the tween runs, so
    // the target need not know one.
    return Launch(SystemOf(&world), FloatDriver(std::move(get), std::move(set), to), duration, target);
}

Tween DoColor(std::function<Color()> get, std::function<void(Color)> set, Color to, float duration,
              Object* target) {
    // Alpha moves along with the other channels; DoFade is the one that leaves them alone.
    auto driver = ColorDriver(std::move(get), std::move(set), to);
    return driver ? Launch(TargetSystem(target), std::move(driver), duration, target) : Tween{};
}

Tween DoColor(World& world, std::function<Color()> get, std::function<void(Color)> set, Color to,
              float duration, Object* target) {
    return Launch(SystemOf(&world), ColorDriver(std::move(get), std::move(set), to), duration, target);
}

Tween DoFade(std::function<Color()> get, std::function<void(Color)> set, float to, float duration,
             Object* target) {
    auto driver = FadeDriver(std::move(get), std::move(set), to);
    return driver ? Launch(TargetSystem(target), std::move(driver), duration, target) : Tween{};
}

Tween DoFade(World& world, std::function<Color()> get, std::function<void(Color)> set, float to,
             float duration, Object* target) {
    return Launch(SystemOf(&world), FadeDriver(std::move(get), std::move(set), to), duration, target);
}

// Works on the local position, so the object keeps following its parent during the punch.
Tween DoPunchPosition(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
    return LaunchOffset(
        t, std::make_unique<PunchDriver>(LocalPosition(t), SetLocalPosition(t), punch, vibrato, elasticity),
        duration);
}

Tween DoPunchScale(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
    return LaunchOffset(
        t, std::make_unique<PunchDriver>(LocalScale(t), SetLocalScale(t), punch, vibrato, elasticity),
        duration);
}

Tween DoPunchRotation(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
    return LaunchOffset(
        t, std::make_unique<PunchDriver>(LocalEuler(t), SetLocalEuler(t), punch, vibrato, elasticity),
        duration);
}

// The duration is used twice: by the driver to choose the number of points, and by Launch for the
// length of the tween.
Tween DoShakePosition(Transform& t, float duration, Vec3 strength, ShakeOptions options) {
    return LaunchOffset(t,
                        std::make_unique<ShakeDriver>(LocalPosition(t), SetLocalPosition(t), duration,
                                                      strength, options, RandomOf(t)),
                        duration);
}

Tween DoShakePosition(Transform& t, float duration, float strength, ShakeOptions options) {
    return DoShakePosition(t, duration, PlaneStrength(strength), options);
}

Tween DoShakeScale(Transform& t, float duration, Vec3 strength, ShakeOptions options) {
    return LaunchOffset(t,
                        std::make_unique<ShakeDriver>(LocalScale(t), SetLocalScale(t), duration, strength,
                                                      options, RandomOf(t)),
                        duration);
}

Tween DoShakeScale(Transform& t, float duration, float strength, ShakeOptions options) {
    return DoShakeScale(t, duration, PlaneStrength(strength), options);
}

Tween DoShakeRotation(Transform& t, float duration, Vec3 strength, ShakeOptions options) {
    return LaunchOffset(t,
                        std::make_unique<ShakeDriver>(LocalEuler(t), SetLocalEuler(t), duration, strength,
                                                      options, RandomOf(t)),
                        duration);
}

// A single strength turns about z only, unlike the position and scale versions, which use x and y.
Tween DoShakeRotation(Transform& t, float duration, float strength, ShakeOptions options) {
    return DoShakeRotation(t, duration, Vec3{0, 0, strength}, options);
}

// Finds the system through the game object but passes the transform itself to Kill, which is a
// different call from the one with an object as target.
int KillTweensOf(const Transform& t, bool complete) {
    Tweens* tweens = SystemOf(&t.gameObject());
    return tweens ? tweens->Kill(t, complete) : 0;
}

// A target that is null, detached or of a kind without a world gives 0, even if a tween was
// started for it with an explicit world; KillAllTweens does not depend on the target.
int KillTweensOf(const Object* target, bool complete) {
    Tweens* tweens = SystemOf(target);
    return tweens ? tweens->Kill(target, complete) : 0;
}

int KillAllTweens(World& world, bool complete) {
    Tweens* tweens = SystemOf(&world);
    return tweens ? tweens->KillAll(complete) : 0;
}

std::size_t CountTweens(World& world) {
    Tweens* tweens = SystemOf(&world);
    return tweens ? tweens->Count() : 0;
}

std::size_t CountTweensOf(const Transform& t) {
    Tweens* tweens = SystemOf(&t.gameObject());
    return tweens ? tweens->CountOf(t) : 0;
}

// Has the same limit as KillTweensOf: tweens of a target that knows no world are not counted here,
// though CountTweens takes in the whole system.
std::size_t CountTweensOf(const Object* target) {
    Tweens* tweens = SystemOf(target);
    return tweens ? tweens->CountOf(target) : 0;
}

}  // namespace engine::tween
