/*
 * Runs the tween shortcuts against a ticking world and checks the objects they move. A shortcut
 * starts a tween, world.Tick carries it forward, and the test reads the transform or colour back
 * between ticks. Plain moves are checked halfway and at the end. Punches and shakes are sampled
 * frame by frame, since their rules concern the whole path: stay within the given strength and
 * finish exactly on the start. Shakes draw on the world's random generator, so the tests seed it
 * before starting one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "tests/engine/tween/tween_fixture.hpp"

namespace engine::tween {
namespace {

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class Shortcuts : public TweenWorld {};

// Pairs a shortcut with the way to read its effect. The single-axis world moves use readers that
// set the other axes to 0, because only one axis has a known target there.
struct ShortcutCase {
    const char* name;
    std::function<Tween(Transform&)> start;
    std::function<Vec3(const Transform&)> read;
    Vec3 expected;
};

Vec3 WorldPosition(const Transform& t) {
    return t.position();
}
Vec3 Local(const Transform& t) {
    return t.localPosition();
}
Vec3 LocalEuler(const Transform& t) {
    return t.localEulerAngles();
}
Vec3 Scale(const Transform& t) {
    return t.localScale();
}

// Allows a small error because world values pass through the parent's 30 degree turn and back.
void ExpectNear(Vec3 a, Vec3 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-3) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3) << what;
}

// A child at local (1, 2) under a parent at (100, 50) turned 30 degrees: world and local differ.
TEST_F(Shortcuts, EachAnimatesItsOwnProperty) {
    // The expected values show which space a shortcut works in. DoRotate aims at 90 degrees in the
    // world, which under a parent turned by 30 reads as 60 locally, while DoLocalRotate reads back
    // its own 45. DoLocalMoveX leaves y at the starting 2. The 0.0f in the last case picks the
    // overload that takes one factor for all axes.
    const ShortcutCase cases[] = {
        {"DoMove",
         [](Transform& t) {
             return DoMove(t, {150, 80, 0}, 1);
         },
         WorldPosition,
         {150, 80, 0}},
        {"DoMoveX",
         [](Transform& t) { return DoMoveX(t, 130, 1); },
         [](const Transform& t) {
             return Vec3{t.position().x, 0, 0};
         },
         {130, 0, 0}},
        {"DoMoveY",
         [](Transform& t) { return DoMoveY(t, 70, 1); },
         [](const Transform& t) {
             return Vec3{0, t.position().y, 0};
         },
         {0, 70, 0}},
        {"DoLocalMove",
         [](Transform& t) {
             return DoLocalMove(t, {5, 6, 0}, 1);
         },
         Local,
         {5, 6, 0}},
        {"DoLocalMoveX", [](Transform& t) { return DoLocalMoveX(t, 7, 1); }, Local, {7, 2, 0}},
        {"DoLocalMoveY", [](Transform& t) { return DoLocalMoveY(t, -8, 1); }, Local, {1, -8, 0}},
        {"DoRotate",
         [](Transform& t) {
             return DoRotate(t, {0, 0, 90}, 1);
         },
         LocalEuler,
         {0, 0, 60}},
        {"DoLocalRotate",
         [](Transform& t) {
             return DoLocalRotate(t, {0, 0, 45}, 1);
         },
         LocalEuler,
         {0, 0, 45}},
        {"DoScale",
         [](Transform& t) {
             return DoScale(t, Vec3{2, 3, 1}, 1);
         },
         Scale,
         {2, 3, 1}},
        {"DoScale uniform", [](Transform& t) { return DoScale(t, 0.0f, 1); }, Scale, {0, 0, 0}},
    };
    GameObject* parent = world.CreateObject("parent");
    parent->transform().SetLocalPosition({100, 50, 0});
    parent->transform().SetLocalEulerAngles({0, 0, 30});
    for (const ShortcutCase& c : cases) {
        // Each case gets a new child, so no rotation or scale from an earlier case is left on it.
        GameObject* child = world.CreateObject(c.name, parent);
        Transform& t = child->transform();
        t.SetLocalPosition({1, 2, 0});
        const Vec3 before = t.position();
        Tween tween = c.start(t);
        EXPECT_TRUE(tween.IsActive()) << c.name;
        EXPECT_EQ(tweens.CountOf(t), 1u) << c.name;
        // Two ticks of 0.5 add up to the duration of 1 exactly in binary, so the second one
        // reaches the end.
        world.Tick(0.5);
        EXPECT_FALSE(c.read(t) == c.expected) << c.name << ": should be on its way";
        world.Tick(0.5);
        ExpectNear(c.read(t), c.expected, c.name);
        // The case name decides whether this check runs: a new scale or rotation case needs
        // "Scale" or "Rotate" in its name.
        if (std::string(c.name).find("Scale") != std::string::npos ||
            std::string(c.name).find("Rotate") != std::string::npos)
            ExpectNear(t.position(), before, std::string(c.name) + " moved the object");
        world.Destroy(child);
    }
}

TEST_F(Shortcuts, SingleAxisMovesCombine) {
    box_t().SetLocalPosition({1, 2, 3});
    DoLocalMoveX(box_t(), 10, 1);
    // Runs from 0.25 to 0.75 while the x move is still going. Each tween may write only its own
    // axis; one that put back a whole saved vector would undo the other's progress. The untouched
    // z of 3 must survive as well.
    DoLocalMoveY(box_t(), 20, 0.5f).SetDelay(0.25f);
    world.Advance(1, 0.125);
    EXPECT_EQ(box_t().localPosition(), (Vec3{10, 20, 3}));
}

struct Swatch {
    Color color{0.2f, 0.4f, 0.6f, 1};
};

TEST_F(Shortcuts, ColourAndFadeRunSideBySide) {
    Swatch s;
    // Both lambdas refer to the local s, so no tween that uses them may outlive this test; the two
    // pairs started here are run to the end or killed before it returns.
    auto get = [&] { return s.color; };
    auto set = [&](Color c) { s.color = c; };
    // The target colour has alpha 1 while the fade goes to 0, and the result must have alpha 0:
    // the colour tween may not overrule the fade. The box is passed as target because the lambdas
    // alone don't tie the tween to an object.
    DoColor(get, set, Color{1, 0, 0, 1}, 1, box);
    DoFade(get, set, 0, 1, box);
    world.Tick(0.5);
    EXPECT_GT(s.color.a, 0);
    EXPECT_LT(s.color.a, 1);
    world.Tick(0.5);
    EXPECT_EQ(s.color, (Color{1, 0, 0, 0}));

    // A fade alone keeps the colour channels; killing by the target finds it.
    DoFade(get, set, 0.5f, 1, box);
    // Set after the fade was created, when the colour was still (1, 0, 0). A fade that kept the
    // channels from its creation would bring that red back.
    s.color = {0.2f, 0.4f, 0.6f, 1};
    world.Tick(0.25);
    // Passing true completes the tween as it is killed, so alpha jumps to 0.5 although only a
    // quarter of the time has passed.
    EXPECT_EQ(KillTweensOf(box, true), 1);
    EXPECT_EQ(s.color, (Color{0.2f, 0.4f, 0.6f, 0.5f}));
}

// --- punch ---------------------------------------------------------------------------------

struct PunchCase {
    const char* name;
    int vibrato;
    float elasticity;
    Ease ease;
};

TEST_F(Shortcuts, PunchSwingsWithinItsVectorAndEndsAtTheStart) {
    const PunchCase cases[] = {
        {"one swing", 1, 0.8f, Ease::OutQuart},
        {"lively", 10, 1, Ease::Linear},
        {"stiff", 10, 0, Ease::Linear},
        {"elasticity above 1 is 1", 20, 5, Ease::Linear},
    };
    const Vec3 start{10, 20, 0};
    // Almost entirely along y; the small x part is there for the check that the path keeps to the
    // line of the punch.
    const Vec3 punch{1, 150, 1};
    for (const PunchCase& c : cases) {
        box_t().SetLocalPosition(start);
        bool done = false;
        DoPunchPosition(box_t(), punch, 0.8f, c.vibrato, c.elasticity).SetEase(c.ease).OnComplete([&] {
            done = true;
        });
        // How far the swing may go beyond the start on the other side. Elasticity is capped at 1,
        // so 5 still gives 150, and 0 allows no swing back.
        const float back = std::min(c.elasticity, 1.0f) * punch.y;
        float lowest = 0, highest = 0;
        int lobes = 0;
        float previous = 0;
        // 480 frames of 1/600 s make up the 0.8 s of the punch, which leaves 24 frames for each of
        // the 20 swings in the last case.
        for (int frame = 0; frame < 480 && !done; ++frame) {
            world.Tick(1.0 / 600);
            const Vec3 offset = box_t().localPosition() - start;
            EXPECT_LE(offset.y, punch.y + 1e-3f) << c.name;
            EXPECT_GE(offset.y, -back - 1e-3f) << c.name;
            // On the line both products are equal: an offset of (0.5, 75) gives 0.5 * 150 = 75 and
            // 75 * 1 = 75.
            EXPECT_GE(offset.x * punch.y, offset.y * punch.x - 1e-2f) << c.name << ": off the punch line";
            lowest = std::min(lowest, offset.y);
            highest = std::max(highest, offset.y);
            // Counts a swing each time the offset rises from zero or below to above it. Since
            // previous starts at 0, the first swing counts too.
            if (previous <= 0 && offset.y > 0) ++lobes;
            previous = offset.y;
        }
        EXPECT_TRUE(done) << c.name;
        EXPECT_EQ(box_t().localPosition(), start) << c.name;
        EXPECT_GT(highest, 0.5f * punch.y) << c.name;
        if (back == 0) {
            EXPECT_GE(lowest, -1e-3f) << c.name;
        } else {
            // With some elasticity the swing back must really happen, to at least a tenth of its
            // limit.
            EXPECT_LT(lowest, -0.1f * back) << c.name;
        }
        if (c.ease == Ease::Linear) {
            EXPECT_EQ(lobes, c.vibrato) << c.name;
        }
    }
}

// Punching again at every big play: completing the last punch first lands it on the start,
// so the scale never drifts.
TEST_F(Shortcuts, CompletingAPunchHalfwayLandsOnTheStart) {
    for (int play = 0; play < 5; ++play) {
        // Does nothing on the first pass, when no punch is running yet.
        KillTweensOf(box_t(), true);
        EXPECT_EQ(box_t().localScale(), Vec3::One());
        DoPunchScale(box_t(), Vec3{0.1f, 0.1f, 0.1f}, 0.25f, 20, 5);
        // The waits are 0.01, 0.04, 0.07, 0.10 and 0.13 s, all shorter than the punch of 0.25 s,
        // so each one is interrupted at a different point of its swing.
        world.Tick(0.01 + 0.03 * play);
        EXPECT_NE(box_t().localScale(), Vec3::One());
    }
    KillTweensOf(box_t(), true);
    EXPECT_EQ(box_t().localScale(), Vec3::One());
}

TEST_F(Shortcuts, PunchRotationEndsAtTheStartAngles) {
    box_t().SetLocalEulerAngles({0, 0, 12});
    DoPunchRotation(box_t(), {0, 0, 30}, 0.5f);
    world.Tick(0.02);
    EXPECT_NE(box_t().localEulerAngles().z, 12);
    // Together with the first tick this goes beyond the 0.5 s duration, so the punch is over and
    // the angles must match exactly.
    world.Advance(0.5, 0.02);
    EXPECT_EQ(box_t().localEulerAngles(), (Vec3{0, 0, 12}));
}

// --- shake ---------------------------------------------------------------------------------

std::vector<Vec3> Shake(engine::World& world, Transform& t, Vec3 start, Vec3 strength, ShakeOptions options) {
    // Puts the object back to the start, so that repeated calls can be compared, then runs one
    // shake and records the position after each tick.
    t.SetLocalPosition(start);
    std::vector<Vec3> seen;
    bool done = false;
    DoShakePosition(t, 0.5f, strength, options).OnComplete([&] { done = true; });
    // The shake takes about 60 of these frames; the limit of 100 only keeps the loop from running
    // on if it never completes.
    for (int frame = 0; frame < 100 && !done; ++frame) {
        world.Tick(1.0 / 120);
        // Recorded after the tick that may complete the shake, so the last entry is the resting
        // position.
        seen.push_back(t.localPosition());
    }
    EXPECT_TRUE(done);
    return seen;
}

struct ShakeCase {
    const char* name;
    Vec3 strength;
    ShakeOptions options;
};

class Shaking : public TweenWorld {};

TEST_F(Shaking, StaysWithinItsStrengthAndEndsAtTheStart) {
    const ShakeCase cases[] = {
        {"fading", {10, 10, 0}, {.vibrato = 50, .randomness = 90, .snapping = false, .fadeOut = true}},
        {"steady", {10, 10, 0}, {.vibrato = 50, .randomness = 90, .snapping = false, .fadeOut = false}},
        {"snapped", {10, 4, 0}, {.vibrato = 20, .randomness = 180, .snapping = true, .fadeOut = true}},
        {"one axis", {0, 6, 0}, {.vibrato = 10, .randomness = 0, .snapping = false, .fadeOut = true}},
    };
    const Vec3 start{100, 200, 5};
    // A fixed seed makes the run repeatable, which the lower limits on reach below depend on.
    world.random().Seed(3);
    for (const ShakeCase& c : cases) {
        const std::vector<Vec3> seen = Shake(world, box_t(), start, c.strength, c.options);
        float reach = 0;
        float lateReach = 0;
        for (std::size_t i = 0; i < seen.size(); ++i) {
            const Vec3 o = seen[i] - start;
            EXPECT_LE(std::abs(o.x), c.strength.x + 1e-3f) << c.name;
            EXPECT_LE(std::abs(o.y), c.strength.y + 1e-3f) << c.name;
            // No case has strength along z, so the starting 5 must not change at all.
            EXPECT_EQ(o.z, 0) << c.name;
            if (c.options.snapping) {
                EXPECT_EQ(seen[i].x, std::round(seen[i].x)) << c.name;
                EXPECT_EQ(seen[i].y, std::round(seen[i].y)) << c.name;
            }
            const float size = std::max(std::abs(o.x), std::abs(o.y));
            reach = std::max(reach, size);
            // Looks at the last fifth of the samples without the final one, which is back on the
            // start in any case. With 60 samples these are indices 48 to 58.
            if (i >= seen.size() * 8 / 10 && i + 1 < seen.size()) lateReach = std::max(lateReach, size);
        }
        const float strength = std::max(c.strength.x, c.strength.y);
        EXPECT_GT(reach, 0.3f * strength) << c.name;
        if (c.options.fadeOut) {
            // One threshold serves both ways: for strength 10, a fading shake must stay within 3
            // near the end and a steady one must still exceed it.
            EXPECT_LE(lateReach, 0.3f * strength) << c.name << ": did not fade";
        } else {
            EXPECT_GT(lateReach, 0.3f * strength) << c.name << ": faded";
        }
        EXPECT_EQ(seen.back(), start) << c.name;
    }
}

TEST_F(Shaking, ASeededShakeRepeatsExactly) {
    const ShakeOptions options{.vibrato = 50, .randomness = 90, .snapping = false, .fadeOut = true};
    world.random().Seed(42);
    const auto first = Shake(world, box_t(), {0, 0, 0}, {10, 10, 0}, options);
    // The seed has to be set again right before the second shake, because the first one has moved
    // the generator on.
    world.random().Seed(42);
    const auto again = Shake(world, box_t(), {0, 0, 0}, {10, 10, 0}, options);
    world.random().Seed(43);
    const auto other = Shake(world, box_t(), {0, 0, 0}, {10, 10, 0}, options);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}

TEST_F(Shaking, AFloatStrengthTurnsARotationAboutZOnly) {
    box_t().SetLocalEulerAngles({0, 0, 30});
    world.random().Seed(5);
    DoShakeRotation(box_t(), 0.5f, 15.0f);
    float reach = 0;
    // 25 ticks of 0.02 s are exactly the duration of 0.5 s, so the angles after the loop are the
    // final ones.
    for (int frame = 0; frame < 25; ++frame) {
        world.Tick(0.02);
        const Vec3 e = box_t().localEulerAngles();
        EXPECT_EQ(e.x, 0);
        EXPECT_EQ(e.y, 0);
        // The angle stays between 15 and 45 degrees, away from the wrap at 0 and 360, so a plain
        // difference is enough.
        EXPECT_LE(std::abs(e.z - 30), 15 + 1e-3f);
        reach = std::max(reach, std::abs(e.z - 30));
    }
    // Rules out a shake that passes the limit above by barely moving.
    EXPECT_GT(reach, 3);
    EXPECT_EQ(box_t().localEulerAngles(), (Vec3{0, 0, 30}));
}

}  // namespace
}  // namespace engine::tween
