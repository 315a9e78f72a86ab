/*
 * Drives tweens through a world clock stepped by hand and checks the values they write, the
 * callbacks they fire and the state of the handles they leave behind. A test starts tweens through
 * the shortcuts, advances time with Tick or Frames, then compares positions, captured values and
 * counters at chosen moments. The TEST_F cases get a fresh world, box and tween system each; the
 * last test builds its own world without the tween system. Many steps are quarter or half seconds,
 * which binary floating point holds exactly, so those checks can ask for equality.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/errors.hpp"
#include "engine/core/log.hpp"
#include "tests/engine/tween/tween_fixture.hpp"

namespace engine::tween {
namespace {

using Events = std::vector<std::string>;

class Tweening : public TweenWorld {};

TEST_F(Tweening, StartValueIsReadWhenTheDelayEnds) {
    int starts = 0;
    DoLocalMoveX(box_t(), 10, 1).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { ++starts; });
    world.Tick(0.25);
    EXPECT_EQ(X(), 0);
    EXPECT_EQ(starts, 0);
    // Moved during the delay: the tween must start from here, not from where it was created.
    box_t().SetLocalPosition({4, 0, 0});
    // The two quarter-second ticks use up the 0.5 s delay exactly, so the tween starts here with
    // no time left over and X stays at the 4 it has just read.
    world.Tick(0.25);
    EXPECT_EQ(starts, 1);
    EXPECT_FLOAT_EQ(X(), 4);
    world.Tick(0.25);
    // A quarter of the way from 4 to 10 is 4 + 6 * 0.25 = 5.5. A start of 0 read at creation would
    // give 2.5 instead.
    EXPECT_FLOAT_EQ(X(), 5.5f);
    // These bring the move to 1.25 s, past its one second, so the value must stop at 10 and
    // OnStart must not fire again.
    Frames(4, 0.25);
    EXPECT_FLOAT_EQ(X(), 10);
    EXPECT_EQ(starts, 1);
}

TEST_F(Tweening, DelayLeftoverCountsTowardsTheTween) {
    DoLocalMoveX(box_t(), 10, 1).SetEase(Ease::Linear).SetDelay(0.1f);
    world.Tick(0.3);  // 0.1 s of delay, then 0.2 s of the move
    // 0.2 of the way to 10 is 2; if the leftover were dropped, X would still be 0. The tolerance
    // absorbs rounding, since neither 0.3 nor 0.1 is exact in binary.
    EXPECT_NEAR(X(), 2, 1e-4);
}

// One loop mode and the values it must give. The list needs six entries, because the test takes
// six samples and uses the sample number as the index.
struct LoopCase {
    const char* name;
    LoopType type;
    Ease ease;
    std::vector<float> values;  // sampled every 0.5 s of a 1 s tween of 0 → 10 with 3 loops
};

TEST_F(Tweening, LoopsRunInTheirDirection) {
    const LoopCase cases[] = {
        // At a loop's end the value is already the next loop's start.
        {"restart", LoopType::Restart, Ease::Linear, {5, 0, 5, 0, 5, 10}},
        {"yoyo", LoopType::Yoyo, Ease::Linear, {5, 10, 5, 0, 5, 10}},
        {"incremental", LoopType::Incremental, Ease::Linear, {5, 10, 15, 20, 25, 30}},
        // A backward loop replays the curve in reverse: halfway back out-quad stands at 0.75.
        {"yoyo out-quad", LoopType::Yoyo, Ease::OutQuad, {7.5f, 10, 7.5f, 0, 7.5f, 10}},
    };
    for (const LoopCase& c : cases) {
        // The tween captures these by reference, so it must be over before the iteration ends and
        // they go away. Three loops of 1 s finish on the sixth half-second tick.
        float value = 0;
        int steps = 0;
        int completes = 0;
        Tween t = DoFloat(
                      world, [&] { return value; }, [&](float v) { value = v; }, 10, 1)
                      .SetEase(c.ease)
                      .SetLoops(3, c.type)
                      .OnStepComplete([&] { ++steps; })
                      .OnComplete([&] { ++completes; });
        std::vector<float> seen;
        for (int i = 0; i < 6; ++i) {
            world.Tick(0.5);
            seen.push_back(value);
        }
        for (std::size_t i = 0; i < seen.size(); ++i)
            EXPECT_NEAR(seen[i], c.values[i], 1e-4) << c.name << " #" << i;
        // The last loop counts as a step as well as a completion, so three loops give three steps
        // and one complete.
        EXPECT_EQ(steps, 3) << c.name;
        EXPECT_EQ(completes, 1) << c.name;
        EXPECT_FALSE(t.IsActive()) << c.name;
        // One tick more than the loops need: a finished tween must not write its value again.
        world.Tick(0.5);
        EXPECT_NEAR(value, c.values.back(), 1e-4) << c.name << ": moved after completing";
    }
}

TEST_F(Tweening, YoyoWithAnEvenCountEndsAtTheStart) {
    DoLocalMoveX(box_t(), 10, 1).SetLoops(2, LoopType::Yoyo);
    // At 0.75 s the first loop is still on its way out. The ten frames after that pass the 2 s
    // total, so the value has to be back at the start and the system must have let go of the
    // tween.
    Frames(3, 0.25);
    EXPECT_GT(X(), 0);
    Frames(10, 0.25);
    EXPECT_EQ(X(), 0);
    EXPECT_EQ(tweens.Count(), 0u);
}

TEST_F(Tweening, EndlessLoopsNeverComplete) {
    int steps = 0;
    int completes = 0;
    Tween t = DoLocalMoveX(box_t(), 10, 0.5f)
                  .SetLoops(-1, LoopType::Yoyo)
                  .OnStepComplete([&] { ++steps; })
                  .OnComplete([&] { ++completes; });
    Frames(400, 0.25);  // 100 s
    // 100 s of half-second loops make 200 steps, and a loop count of -1 never reaches an
    // OnComplete.
    EXPECT_EQ(steps, 200);
    EXPECT_EQ(completes, 0);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_EQ(X(), 0);  // an even number of half-second loops is back at the start
    // The kill counts at once: the handle and the system's count are checked without another Tick.
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(tweens.Count(), 0u);
}

TEST_F(Tweening, CallbacksFireInOrderAndOnce) {
    Events events;
    int updates = 0;
    DoLocalMoveX(box_t(), 10, 0.5f)
        .SetDelay(0.25f)
        .SetLoops(2)
        .OnStart([&] { events.push_back("start"); })
        .OnUpdate([&] { ++updates; })
        .OnStepComplete([&] { events.push_back("step"); })
        .OnComplete([&] { events.push_back("complete"); });
    // The delay and two 0.5 s loops end at 1.25 s, on the fifth frame. The other five frames show
    // that nothing fires after completion.
    Frames(10, 0.25);
    EXPECT_EQ(events, (Events{"start", "step", "step", "complete"}));
    // One update for every frame from the one that ends the delay: 0, 0.25, 0.5, 0.75 and 1 s in.
    EXPECT_EQ(updates, 5);
}

TEST_F(Tweening, LeftoverTimeCarriesIntoTheNextLoop) {
    float value = 0;
    int steps = 0;
    DoFloat(
        world, [&] { return value; }, [&](float v) { value = v; }, 1, 0.25f)
        .SetEase(Ease::Linear)
        .SetLoops(3)
        .OnStepComplete([&] { ++steps; });
    // 0.3 s ends the first 0.25 s loop and leaves 0.05 s for the second, which is 0.05 / 0.25 =
    // 0.2 of the way.
    world.Tick(0.3);
    EXPECT_EQ(steps, 1);
    EXPECT_NEAR(value, 0.2f, 1e-4);
    // 0.6 s in all is two loops and 0.1 s, so the third stands at 0.4. Had each loop restarted at
    // the frame boundary, it would drift behind the clock.
    world.Tick(0.3);
    EXPECT_EQ(steps, 2);
    EXPECT_NEAR(value, 0.4f, 1e-4);
    // 0.9 s is past the 0.75 s total. With no loop left to take the rest, the value lands exactly
    // on 1.
    world.Tick(0.3);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(value, 1);
}

TEST_F(Tweening, OneFrameMayEndSeveralLoops) {
    float value = 0;
    int steps = 0;
    DoFloat(
        world, [&] { return value; }, [&](float v) { value = v; }, 1, 0.1f)
        .SetEase(Ease::Linear)
        .SetLoops(5)
        .OnStepComplete([&] { ++steps; });
    // 0.25 s holds two whole loops of 0.1 s and half of a third. OnStepComplete has to fire once
    // for each loop ended, not once for the frame.
    world.Tick(0.25);
    EXPECT_EQ(steps, 2);
    EXPECT_NEAR(value, 0.5f, 1e-4);
}

// Three frames of 0.1 s sum to a hair under 0.3 s in floating point.
TEST_F(Tweening, EndsOnTheFrameItsDurationIsReached) {
    int completes = 0;
    DoLocalMoveY(box_t(), -3, 0.3f).SetEase(Ease::OutBounce).OnComplete([&] { ++completes; });
    Frames(2, 0.1);
    EXPECT_EQ(completes, 0);
    world.Tick(0.1);
    EXPECT_EQ(completes, 1);
    // Compared exactly: the finished tween must land on -3 itself, not on what the curve gives a
    // hair before its end.
    EXPECT_EQ(box_t().localPosition().y, -3);
}

TEST_F(Tweening, TimeScaleZeroFreezesEveryTween) {
    int completes = 0;
    DoLocalMoveX(box_t(), 10, 1).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
    DoScale(box_t(), 2, 1).SetDelay(0.5f);
    // The move gets halfway. The scale's delay ends on this very tick with nothing left over, so
    // the scale is still One when time freezes.
    world.Tick(0.5);
    const float x = X();
    world.time().timeScale = 0;
    world.Advance(5, 0.25);
    EXPECT_EQ(X(), x);
    EXPECT_EQ(box_t().localScale(), Vec3::One());
    EXPECT_EQ(completes, 0);
    world.time().timeScale = 1;
    // The second half second finishes the move exactly, so none of the time spent frozen may have
    // been counted.
    world.Tick(0.5);
    EXPECT_EQ(X(), 10);
    EXPECT_EQ(completes, 1);
}

TEST_F(Tweening, PauseHoldsAndPlayGoesOn) {
    Tween t = DoLocalMoveX(box_t(), 10, 1).SetEase(Ease::Linear);
    world.Tick(0.25);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    // A full second passes while paused. If it counted, the move would be over; instead one more
    // quarter after Play brings it to 5.
    Frames(4, 0.25);
    EXPECT_FLOAT_EQ(X(), 2.5f);
    t.Play();
    world.Tick(0.25);
    EXPECT_FLOAT_EQ(X(), 5);
}

TEST_F(Tweening, RelativeEndIsAnOffsetFromTheStart) {
    box_t().SetLocalPosition({2, 0, 0});
    // The start is 2, so an offset of 3 ends at 5; taken as an absolute end it would stop at 3.
    DoLocalMoveX(box_t(), 3, 0.5f).SetRelative();
    Frames(2, 0.25);
    EXPECT_EQ(X(), 5);
}

// One way to kill the box's tweens half a second in, with the position and the logged events it
// must leave.
struct KillCase {
    const char* name;
    bool complete;
    // A delay of 1 s keeps the move waiting at the time of the kill; 0 has it halfway.
    float delay;
    int loops;
    float expectedX;  // after killing a 0 → 10 move 0.5 s into it
    Events events;
};

TEST_F(Tweening, KillByTargetWithAndWithoutCompleting) {
    const KillCase cases[] = {
        {"stop", false, 0, 1, 5, {}},
        {"complete", true, 0, 1, 10, {"complete"}},
        // A yoyo with two loops completes back at its start.
        {"complete yoyo", true, 0, 2, 0, {"complete"}},
        // Still waiting: completing reads the start first, then lands on the end.
        {"complete in delay", true, 1, 1, 10, {"start", "complete"}},
        {"stop in delay", false, 1, 1, 0, {}},
    };
    for (const KillCase& c : cases) {
        GameObject* other = world.CreateObject("other");
        // The box is shared by all cases, so it goes back to the origin before each move reads its
        // start.
        box_t().SetLocalPosition({});
        Events events;
        Tween mine = DoLocalMoveX(box_t(), 10, 1)
                         .SetEase(Ease::Linear)
                         .SetDelay(c.delay)
                         .SetLoops(c.loops, LoopType::Yoyo)
                         .OnStart([&] {
                             // Logged only for a delayed move, where a start can come from nothing
                             // but the completing kill. Otherwise it would add noise to the
                             // expected list.
                             if (c.delay > 0) events.push_back("start");
                         })
                         .OnComplete([&] { events.push_back("complete"); });
        // A second tween on the same target, of another kind: the kill has to find both, hence the
        // counts of 2.
        DoScale(box_t(), 3, 1);
        // The same kind of move on another object, which the kill by target must leave running.
        Tween theirs = DoLocalMoveX(other->transform(), 10, 1);
        world.Tick(0.5);
        EXPECT_EQ(tweens.CountOf(box_t()), 2u) << c.name;

        EXPECT_EQ(KillTweensOf(box_t(), c.complete), 2) << c.name;
        EXPECT_NEAR(X(), c.expectedX, 1e-4) << c.name;
        EXPECT_EQ(events, c.events) << c.name;
        EXPECT_FALSE(mine.IsActive()) << c.name;
        EXPECT_EQ(tweens.CountOf(box_t()), 0u) << c.name;
        EXPECT_TRUE(theirs.IsActive()) << c.name;
        const float killedAt = X();
        world.Tick(0.25);
        EXPECT_EQ(X(), killedAt) << c.name << ": moved after being killed";
        // Clears up for the next case: the zero-length tick runs the end of a frame, where
        // destroyed objects are freed.
        theirs.Kill();
        world.Destroy(other);
        world.Tick(0);
    }
}

TEST_F(Tweening, KillByTargetCompletesItsTweensInStartOrderAmongOthers) {
    GameObject* other = world.CreateObject("other");
    Events events;
    auto on = [&](Transform& t, const char* name) {
        // The name is captured by value, because the callback runs long after this helper has
        // returned.
        return DoLocalMoveX(t, 10, 1).OnComplete([&events, name] { events.push_back(name); });
    };
    on(box_t(), "a1");
    Tween b1 = on(other->transform(), "b1");
    Tween a2 = on(box_t(), "a2");
    on(other->transform(), "b2");
    Tween a3 = DoLocalMoveX(box_t(), 10, 1).OnComplete([&] {
        events.push_back("a3");
        // Started during the kill: left alone by it.
        on(box_t(), "late");
    });
    on(box_t(), "a4");
    a2.Kill();
    world.Tick(0.25);  // the killed one is gone from the lists
    b1.Kill();
    // a1, a3 and a4 are left; a2 is already dead and must be neither counted nor completed below.
    EXPECT_EQ(tweens.CountOf(box_t()), 3u);
    EXPECT_EQ(tweens.Kill(box_t(), true), 3);
    EXPECT_EQ(events, (Events{"a1", "a3", "a4"}));
    // Only "late" remains on the box, and only b2 on the other object, since b1 was killed above.
    EXPECT_EQ(tweens.CountOf(box_t()), 1u);
    EXPECT_EQ(tweens.CountOf(other->transform()), 1u);
    EXPECT_EQ(tweens.Kill(box_t()), 1);
    EXPECT_EQ(tweens.Kill(box_t()), 0);
    EXPECT_EQ(tweens.Count(), 1u);
}

TEST_F(Tweening, KillAllFromInsideACallbackStopsEveryone) {
    GameObject* a = world.CreateObject("a");
    GameObject* c = world.CreateObject("c");
    GameObject* d = world.CreateObject("d");
    int bUpdates = 0;
    int completes = 0;
    // Declared out here so that the handle assigned inside the callback can still be checked after
    // it returns.
    Tween late;
    Tween ta = DoLocalMoveX(a->transform(), 10, 1).OnComplete([&] { ++completes; });
    Tween tb = DoLocalMoveX(box_t(), 10, 1).OnUpdate([&] {
        if (++bUpdates == 2) {
            // The count of 3 takes in the tween whose own callback is running, along with one
            // before it and one after it in the pass.
            EXPECT_EQ(KillAllTweens(world), 3);
            // Started after the kill: a new tween that runs normally from the next frame.
            late =
                DoLocalMoveX(d->transform(), 10, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
        }
    });
    Tween tc = DoLocalMoveX(c->transform(), 10, 1).OnComplete([&] { ++completes; });
    world.Tick(0.25);
    // The first tick moved all three; this is where c must stay once the second tick kills it.
    const float cBefore = c->transform().localPosition().x;
    world.Tick(0.25);
    // c comes after b in the pass: it was killed before its turn and did not move.
    EXPECT_EQ(c->transform().localPosition().x, cBefore);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FALSE(tb.IsActive());
    EXPECT_FALSE(tc.IsActive());
    EXPECT_TRUE(late.IsActive());
    EXPECT_EQ(d->transform().localPosition().x, 0);  // waits for the next frame
    EXPECT_EQ(tweens.Count(), 1u);
    world.Tick(0.25);
    EXPECT_FLOAT_EQ(d->transform().localPosition().x, 5);
    world.Tick(0.25);
    // Two more seconds, enough for a, b and c to finish if any of them had survived the kill.
    Frames(8, 0.25);
    EXPECT_EQ(bUpdates, 2);
    EXPECT_EQ(completes, 1);  // only the late one
    EXPECT_EQ(c->transform().localPosition().x, cBefore);
}

TEST_F(Tweening, KillingFromOnCompleteCompletesOthersOnce) {
    GameObject* other = world.CreateObject("other");
    int otherCompletes = 0;
    // Five seconds long, so in the one second this test runs it can reach 10 only by being
    // completed through the kill.
    Tween follower = DoLocalMoveX(other->transform(), 10, 5).OnComplete([&] { ++otherCompletes; });
    int completes = 0;
    DoLocalMoveX(box_t(), 10, 0.25f).OnComplete([&] {
        ++completes;
        // Kills this (already finishing) tween's target and completes the other one.
        KillTweensOf(box_t());
        // Only the follower is counted. The tween that is finishing is already over, so it must
        // not be killed again or get a second OnComplete.
        EXPECT_EQ(KillAllTweens(world, true), 1);
    });
    Frames(4, 0.25);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(otherCompletes, 1);
    EXPECT_EQ(other->transform().localPosition().x, 10);
    EXPECT_FALSE(follower.IsActive());
    EXPECT_EQ(tweens.Count(), 0u);
}

TEST_F(Tweening, ATweenOnADestroyedObjectEndsSilently) {
    int updates = 0;
    int completes = 0;
    Tween moving = DoLocalMoveX(box_t(), 10, 1).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completes; });
    // Still in its delay when the object goes, so both a running and a waiting tween are covered.
    Tween waiting = DoScale(box_t(), 2, 1).SetDelay(5).OnComplete([&] { ++completes; });
    world.Tick(0.25);
    world.Destroy(box);
    world.Tick(0.25);  // the object is freed at the end of this frame
    // Counted from here, because the test leaves open whether the tween still updated in the frame
    // of the Destroy.
    const int updatesBefore = updates;
    EXPECT_EQ(tweens.Count(), 0u);
    EXPECT_FALSE(moving.IsActive());
    EXPECT_FALSE(waiting.IsActive());
    // Ten seconds, past the delay and both durations: a tween that had survived would have
    // completed by now.
    Frames(40, 0.25);
    moving.Complete();  // a stale handle does nothing
    EXPECT_EQ(tweens.KillAll(true), 0);
    EXPECT_EQ(updates, updatesBefore);
    EXPECT_EQ(completes, 0);
}

TEST_F(Tweening, ATweenKeptAfterCompletingCanBeRewoundAndRestarted) {
    int starts = 0;
    int completes = 0;
    Tween t = DoLocalMoveX(box_t(), 10, 1)
                  .SetEase(Ease::Linear)
                  .SetAutoKill(false)
                  .OnStart([&] { ++starts; })
                  .OnComplete([&] { ++completes; });
    // Two seconds for a one-second move. Without auto kill it stays in the system, complete but
    // neither playing nor dropped.
    Frames(8, 0.25);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_EQ(X(), 10);
    EXPECT_EQ(tweens.Count(), 1u);
    EXPECT_EQ(completes, 1);

    // Rewinding writes the start value at once, before any tick, and also clears the completed
    // state.
    t.Rewind();
    EXPECT_EQ(X(), 0);
    EXPECT_FALSE(t.IsComplete());
    Frames(4, 0.25);
    EXPECT_EQ(X(), 0);  // rewound tweens wait paused
    t.Play();
    Frames(2, 0.25);
    EXPECT_FLOAT_EQ(X(), 5);
    // Playing after a rewind is a new run, so OnStart fires again.
    EXPECT_EQ(starts, 2);

    // Called halfway through a run: it returns to the start at once and, unlike Rewind, goes on
    // playing.
    t.Restart();
    EXPECT_EQ(X(), 0);
    Frames(4, 0.25);
    EXPECT_EQ(X(), 10);
    EXPECT_EQ(starts, 3);
    EXPECT_EQ(completes, 2);

    t.Restart();
    world.Tick(0.25);
    // Jumps from a quarter of the way to the end and fires OnComplete, but the tween stays active
    // because auto kill is off.
    t.Complete();
    EXPECT_EQ(X(), 10);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(completes, 3);
    t.Kill(true);  // already complete: no second OnComplete
    EXPECT_EQ(completes, 3);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(Tweening, ThrowingCallbacksAreReportedAndTheTweensGoOn) {
    std::vector<std::string> reported;
    // The sink is global and refers to a local, so it has to be taken out again before the test
    // ends.
    SetUnhandledErrorSink([&](std::string_view, std::string_view what) { reported.emplace_back(what); });
    int completes = 0;
    DoLocalMoveX(box_t(), 10, 0.5f)
        .OnUpdate([] { throw std::runtime_error("update failed"); })
        .OnComplete([&] {
            ++completes;
            throw std::runtime_error("complete failed");
        });
    float value = 0;
    DoFloat(
        world, [&] { return value; }, [&](float v) { value = v; }, 1, 0.5f)
        .OnComplete([&] { ++completes; });
    // A setter that throws would fail every frame: its tween goes.
    int setterCalls = 0;
    Tween broken = DoFloat(
        world, [] { return 0.0f; },
        [&](float) {
            ++setterCalls;
            throw std::runtime_error("setter failed");
        },
        1, 0.5f);
    Frames(4, 0.25);
    SetUnhandledErrorSink(nullptr);
    EXPECT_EQ(X(), 10);
    EXPECT_EQ(value, 1);
    // One from the move, which counts before it throws, and one from the float tween, which must
    // not suffer from its neighbour's errors.
    EXPECT_EQ(completes, 2);
    EXPECT_FALSE(broken.IsActive());
    EXPECT_EQ(setterCalls, 1);
    // The move lasts two frames and OnUpdate throws on both, yet it still reaches 10 and
    // completes.
    EXPECT_EQ(std::count(reported.begin(), reported.end(), "update failed"), 2);
    EXPECT_EQ(std::count(reported.begin(), reported.end(), "complete failed"), 1);
    EXPECT_EQ(std::count(reported.begin(), reported.end(), "setter failed"), 1);
}

TEST(TweensWithoutSystem, ShortcutsLogAndHandBackAnInactiveHandle) {
    World world;
    world.CreateScene("bare");
    GameObject* box = world.CreateObject("box");
    std::vector<std::string> errors;
    // Keeps errors only, and is removed right after the tween is created, so the single expected
    // message comes from the shortcut call.
    const int listener = log::AddListener([&](log::Level level, std::string_view text) {
        if (level == log::Level::Error) errors.emplace_back(text);
    });
    // The setters are chained on a handle with no tween behind it, and each has to pass it on
    // without failing or logging again.
    Tween t = DoLocalMoveX(box->transform(), 10, 1).SetEase(Ease::OutBack).SetLoops(3).OnComplete([] {});
    log::RemoveListener(listener);
    EXPECT_FALSE(t.IsActive());
    t.Complete();
    t.Restart();
    world.Advance(2, 0.25);
    EXPECT_EQ(box->transform().localPosition().x, 0);
    EXPECT_EQ(KillTweensOf(box->transform(), true), 0);
    // ASSERT rather than EXPECT, because the next line reads errors[0].
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no tween system"), std::string::npos);
}

}  // namespace
}  // namespace engine::tween
