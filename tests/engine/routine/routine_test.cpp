/*
 * Runs coroutines inside a real World and checks on which frame their steps happen. The Script
 * component supplies coroutines that note their progress in a log, the fixture advances the world
 * in fixed ticks, and the tests compare the log with expected texts and frame numbers. Starting a
 * routine runs it up to its first wait at once; later steps come from ticks, so the order of
 * starting, stopping and ticking matters throughout. Ticker writes to a log shared by several
 * owners, which shows the order in which their routines step.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/errors.hpp"
#include "engine/core/world.hpp"

using engine::GameObject;
using engine::NextFrame;
using engine::Routine;
using engine::WaitSeconds;
using engine::WaitUntil;
using engine::World;
using testing::ElementsAre;

namespace {

// The positive waits used here are multiples of this step, so their last frame can be worked out:
// 0.5 s ends at the fifth tick.
constexpr double kStep = 0.1;

class Script : public engine::Component {
public:
    std::vector<std::string> log;
    bool flag = false;
    double waitFor = 0.5;
    Script* other = nullptr;

    // The frame number is appended at the time of the call. Frame 0 is the time before the first
    // Tick, so an entry ending in "@0" was written inside the starting call.
    void Note(const std::string& s) { log.push_back(s + "@" + std::to_string(world().time().frameCount)); }

    Routine Timed() {
        Note("timed-begin");
        co_await WaitSeconds{waitFor};
        Note("timed-end");
    }
    Routine Frames() {
        Note("f0");
        co_await NextFrame{};
        Note("f1");
        co_await NextFrame{};
        Note("f2");
    }
    Routine Until() {
        // As a local, the condition lives in the coroutine frame and survives the suspension. It
        // reads flag through this, so a later change to the member is seen.
        std::function<bool()> cond = [this] { return flag; };
        co_await WaitUntil{cond};
        Note("until-done");
    }
    Routine Inner() {
        Note("inner-begin");
        co_await WaitSeconds{0.2};
        Note("inner-end");
    }
    Routine Outer() {
        Note("outer-begin");
        co_await Inner();
        Note("outer-after-inner");
        co_await Inner();
        Note("outer-end");
    }
    Routine Immediate() {
        Note("immediate");
        co_return;
    }
    Routine OuterOfImmediate() {
        co_await Immediate();
        Note("after-immediate");
        co_await NextFrame{};
        Note("next");
    }
    Routine Starter() {
        Note("starter-begin");
        co_await NextFrame{};
        StartRoutine(Frames(), "frames");
        Note("starter-after-start");
    }
    Routine Forever() {
        for (;;) {
            Note("tick");
            co_await NextFrame{};
        }
    }
    Routine Thrower() {
        co_await NextFrame{};
        throw std::runtime_error("routine failed");
    }
    Routine SelfStopper() {
        Note("stopping");
        // The routine stops itself while it is running, so its coroutine frame has to stay alive
        // until the next co_await; the Note below still uses it.
        StopAllRoutines();
        Note("same-step-continues");
        co_await NextFrame{};
        Note("never");
    }
    Routine Deactivator() {
        co_await Inner();
        gameObject().SetActive(false);
        Note("deactivated");
        co_await NextFrame{};
        Note("never");
    }
};

// GoogleTest builds a new fixture for each test, so time, frame count and log do not carry over.
struct Routines : testing::Test {
    World world;
    GameObject* object = nullptr;
    Script* s = nullptr;
    Routines() {
        world.CreateScene("Test");
        object = world.CreateObject("O");
        s = object->AddComponent<Script>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(kStep);
    }
};

TEST_F(Routines, StartRunsTheFirstStepInsideTheCall) {
    s->StartRoutine(s->Timed());
    EXPECT_THAT(s->log, ElementsAre("timed-begin@0"));
}

TEST_F(Routines, TimedWaitEndsAtTheFirstFrameAtOrPastItsLength) {
    s->StartRoutine(s->Timed());
    Frames(4);
    EXPECT_EQ(s->log.size(), 1u);
    Frames(1);
    EXPECT_THAT(s->log, ElementsAre("timed-begin@0", "timed-end@5"));
}

TEST_F(Routines, WaitOfZeroOrLessEndsAtTheNextFrame) {
    for (double w : {0.0, -1.0}) {
        s->log.clear();
        s->waitFor = w;
        s->StartRoutine(s->Timed());
        // The second pass starts at frame 1, not 0, so the expected frame is counted from the
        // current one.
        const auto frame = world.time().frameCount;
        EXPECT_EQ(s->log.size(), 1u) << "not inside the starting call, wait " << w;
        Frames(1);
        ASSERT_EQ(s->log.size(), 2u);
        EXPECT_EQ(s->log[1], "timed-end@" + std::to_string(frame + 1));
    }
}

TEST_F(Routines, NextFrameWaitsExactlyOneFrame) {
    s->StartRoutine(s->Frames());
    Frames(2);
    EXPECT_THAT(s->log, ElementsAre("f0@0", "f1@1", "f2@2"));
}

TEST_F(Routines, WaitUntilChecksFromTheNextFrame) {
    s->flag = true;
    s->StartRoutine(s->Until());
    // The flag is already true, yet nothing is logged: the condition does not let the routine
    // through inside the starting call.
    EXPECT_TRUE(s->log.empty());
    Frames(1);
    EXPECT_THAT(s->log, ElementsAre("until-done@1"));
}

TEST_F(Routines, NestedRoutineResumesItsParentWhenItFinishes) {
    s->StartRoutine(s->Outer());
    Frames(4);
    // Entering and leaving a nested routine costs no frame of its own. At frame 2 the first Inner
    // ends, Outer goes on and the second Inner begins, so its 0.2 s run from there to frame 4.
    EXPECT_THAT(s->log, ElementsAre("outer-begin@0", "inner-begin@0", "inner-end@2", "outer-after-inner@2",
                                    "inner-begin@2", "inner-end@4", "outer-end@4"));
}

TEST_F(Routines, NestedRoutineThatNeverWaitsContinuesTheParentAtOnce) {
    s->StartRoutine(s->OuterOfImmediate());
    EXPECT_THAT(s->log, ElementsAre("immediate@0", "after-immediate@0"));
    Frames(1);
    EXPECT_THAT(s->log, ElementsAre("immediate@0", "after-immediate@0", "next@1"));
}

TEST_F(Routines, RoutineStartedInsideAnotherRunsItsFirstStepThereAndWaitsForTheNextFrame) {
    s->StartRoutine(s->Starter());
    Frames(2);
    // The tick that runs Starter's second step does not step the new routine again, so "f1" comes
    // at frame 2 and not at frame 1.
    EXPECT_THAT(s->log, ElementsAre("starter-begin@0", "f0@1", "starter-after-start@1", "f1@2"));
}

TEST_F(Routines, DeactivationStopsRoutinesAndEnablingDoesNotResumeThem) {
    s->StartRoutine(s->Forever());
    Frames(2);
    object->SetActive(false);
    Frames(2);
    object->SetActive(true);
    Frames(2);
    EXPECT_THAT(s->log, ElementsAre("tick@0", "tick@1", "tick@2"));
    // The object is active again by now, so a count of zero shows that the routine was ended, not
    // paused.
    EXPECT_EQ(world.routines().CountRunning(s), 0u);
}

TEST_F(Routines, DisablingTheComponentAloneKeepsItsRoutines) {
    s->StartRoutine(s->Forever());
    s->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(s->log.size(), 2u);
}

TEST_F(Routines, StartingOnAnInactiveObjectDoesNothing) {
    object->SetActive(false);
    EXPECT_FALSE(s->StartRoutine(s->Forever()));
    // Calling Forever() only creates the coroutine. Its body waits for StartRoutine, so a refused
    // start leaves no entry.
    EXPECT_TRUE(s->log.empty());
}

TEST_F(Routines, StopByNameStopsOnlyThatName) {
    s->StartRoutine(s->Forever(), "a");
    s->StartRoutine(s->Frames(), "b");
    s->StopRoutine(std::string("a"));
    Frames(2);
    EXPECT_THAT(s->log, ElementsAre("tick@0", "f0@0", "f1@1", "f2@2"));
}

TEST_F(Routines, TimeScaleZeroFreezesTimedWaitsButNotFrameWaits) {
    world.time().timeScale = 0;
    s->StartRoutine(s->Timed());
    s->StartRoutine(s->Frames());
    Frames(20);
    EXPECT_THAT(s->log, ElementsAre("timed-begin@0", "f0@0", "f1@1", "f2@2"));
    world.time().timeScale = 1;
    // Frames were counted while scaled time stood still, so the wait still has its full 0.5 s to
    // run: five more ticks after frame 20 make frame 25.
    Frames(5);
    EXPECT_EQ(s->log.back(), "timed-end@25");
}

TEST_F(Routines, AnExceptionEndsOnlyThatRoutine) {
    int reports = 0;
    engine::SetUnhandledErrorSink([&](std::string_view, std::string_view) { ++reports; });
    s->StartRoutine(s->Thrower());
    s->StartRoutine(s->Forever());
    Frames(3);
    // The sink refers to the local counter, so it must be removed before this test returns.
    engine::SetUnhandledErrorSink(nullptr);
    EXPECT_EQ(reports, 1);
    // These are the ticks of frames 0 to 3, including frame 1, in which the other routine threw.
    EXPECT_EQ(s->log.size(), 4u);
}

TEST_F(Routines, StoppingItselfFinishesTheStepThenNeverResumes) {
    s->StartRoutine(s->SelfStopper());
    Frames(2);
    EXPECT_THAT(s->log, ElementsAre("stopping@0", "same-step-continues@0"));
    EXPECT_EQ(world.routines().Count(), 0u);
}

TEST_F(Routines, DeactivatingFromInsideANestedChainStopsTheWholeChain) {
    s->StartRoutine(s->Deactivator());
    Frames(4);
    // Inner's end at frame 2 resumes the parent within the same step, so the object is deactivated
    // while the chain is being stepped. The parent still reaches its next co_await.
    EXPECT_THAT(s->log, ElementsAre("inner-begin@0", "inner-end@2", "deactivated@2"));
    EXPECT_EQ(world.routines().Count(), 0u);
}

TEST_F(Routines, DestroyingTheObjectStopsItsRoutines) {
    s->StartRoutine(s->Forever());
    world.Destroy(object);
    Frames(3);
    EXPECT_EQ(world.routines().Count(), 0u);
}

}  // namespace

class Ticker : public engine::Component {
public:
    std::vector<std::string>* log = nullptr;
    std::string tag;
    // The label is taken by value so that the coroutine frame holds its own copy. A reference to
    // the temporary string built by the caller would dangle after the first suspension.
    Routine Run(std::string label) {
        for (;;) {
            log->push_back(tag + label);
            co_await NextFrame{};
        }
    }
};

TEST_F(Routines, OwnersStopOnlyTheirOwnAndTheRestStepInStartOrder) {
    std::vector<std::string> log;
    std::vector<Ticker*> owners;
    for (const char* tag : {"x", "y", "z"}) {
        auto* t = world.CreateObject(tag)->AddComponent<Ticker>();
        // The log has to be set before any start, because the first step writes through this
        // pointer inside StartRoutine.
        t->log = &log;
        t->tag = tag;
        owners.push_back(t);
    }
    // Interleaved starts: x.a y.a z.a x.b y.b z.b x.a y.a z.a
    for (const char* label : {"a", "b", "a"})
        for (Ticker* t : owners) t->StartRoutine(t->Run(label), label);
    Ticker& x = *owners[0];
    Ticker& y = *owners[1];
    Ticker& z = *owners[2];
    // Names need not be unique for an owner: this ends both of y's "a" routines and leaves its
    // single "b".
    y.StopRoutine("a");
    x.StopAllRoutines();
    EXPECT_EQ(world.routines().CountRunning(&x), 0u);
    EXPECT_EQ(world.routines().CountRunning(&y), 1u);
    EXPECT_EQ(world.routines().CountRunning(&z), 3u);
    EXPECT_EQ(world.routines().Count(), 4u);
    // The first steps were already logged during the starts; clearing leaves only the order of the
    // next tick.
    log.clear();
    Frames(1);
    EXPECT_THAT(log, ElementsAre("za", "yb", "zb", "za"));
    // A stopped owner starts afresh; its new routine steps after the older ones.
    x.StartRoutine(x.Run("c"), "c");
    z.StopRoutine("b");
    log.clear();
    Frames(1);
    EXPECT_THAT(log, ElementsAre("za", "yb", "za", "xc"));
    y.gameObject().SetActive(false);
    EXPECT_EQ(world.routines().CountRunning(&y), 0u);
    // What remains is z's two "a" routines and x's "c".
    EXPECT_EQ(world.routines().Count(), 3u);
}

// An idle window sleeps until the soonest timed wait: a nested routine's wait counts, waits on
// frames and conditions do not, and a stopped routine no longer does.
TEST_F(Routines, NextDeadlineIsTheSoonestTimedWait) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(world.routines().NextDeadline(), inf);
    s->StartRoutine(s->Forever());
    s->StartRoutine(s->Until());
    EXPECT_EQ(world.routines().NextDeadline(), inf);
    // Timed reads this in its first step, so it must be set before the start.
    s->waitFor = 0.7;
    s->StartRoutine(s->Timed());
    // Deadlines are points in game time, not remaining seconds. The tolerance is there because
    // repeated additions of 0.1 are not exact.
    EXPECT_NEAR(world.routines().NextDeadline(), 0.7, 1e-9);
    Frames(1);
    const auto outer = s->StartRoutine(s->Outer());  // its inner routine waits 0.2 s from 0.1
    EXPECT_NEAR(world.routines().NextDeadline(), 0.3, 1e-9);
    Frames(3);  // the first inner wait ended at 0.3; the second waits until 0.5
    EXPECT_NEAR(world.routines().NextDeadline(), 0.5, 1e-9);
    // Stopping the outer routine also discards the wait of the one nested in it, so Timed's 0.7 is
    // the soonest again.
    s->StopRoutine(outer);
    EXPECT_NEAR(world.routines().NextDeadline(), 0.7, 1e-9);
}
