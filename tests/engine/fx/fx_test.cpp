/*
 * Advances a small world by fixed steps and checks gradients, particle emitters, triggered clips
 * and tween animations at known times. Fx supplies one object and the tween system, and Frames
 * ticks the world 0.05 s at a time unless told otherwise, so 5 frames are 0.25 s. An emitter plays
 * by default as soon as it is added, so tests that set it up afterwards call Rewind and Play to
 * start over with their own values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.hpp"
#include "engine/fx/animator.hpp"
#include "engine/fx/particle_system.hpp"
#include "engine/fx/tween_animation.hpp"
#include "engine/tween/tweens.hpp"

using namespace engine;

namespace {

TEST(Gradient, BlendsBetweenKeysAndKeepsAlphaAsWritten) {
    fx::Gradient g;
    g.SetTwoKeys({1, 0, 0}, {0, 0, 1}, 59, 232);
    const Color mid = g.Evaluate(0.5f);
    EXPECT_NEAR(mid.r, 0.5f, 1e-5);
    EXPECT_NEAR(mid.b, 0.5f, 1e-5);
    // (59 + 232) / 2: alpha blends as given and is not scaled to 0..1.
    EXPECT_NEAR(mid.a, 145.5f, 1e-3);
    // Outside 0 to 1 the nearest end key counts: red at -1, blue at 2.
    EXPECT_EQ(g.Evaluate(-1).r, 1);
    EXPECT_EQ(g.Evaluate(2).b, 1);
    fx::Gradient empty;
    EXPECT_EQ(empty.Evaluate(0.3f), Color::White());
}

struct Fx : testing::Test {
    World world;
    GameObject* object = nullptr;
    Fx() {
        world.AddSystem<tween::Tweens>(world);
        world.CreateScene("Test");
        object = world.CreateObject("O");
    }
    void Frames(int n, double dt = 0.05) {
        for (int i = 0; i < n; ++i) world.Tick(dt);
    }
};

TEST_F(Fx, BurstLivesItsLifetimeThenTheEmitterStops) {
    world.random().Seed(3);
    auto* ps = object->AddComponent<fx::ParticleSystem>();
    ps->burstCount = 12;
    ps->startLifetime = 0.5f;
    ps->Rewind();
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 12u);
    Frames(5);  // 0.25 s
    EXPECT_EQ(ps->particleCount(), 12u);
    Frames(6);  // 0.55 s: every particle lived at most 0.5 s
    EXPECT_EQ(ps->particleCount(), 0u);
    // The emitter keeps its default duration, so it gets another second to run out after its
    // particles have gone.
    Frames(20);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(Fx, LoopingEmitterBurstsEveryCycleAndTimeScaleZeroFreezesIt) {
    auto* ps = object->AddComponent<fx::ParticleSystem>();
    ps->looping = true;
    ps->duration = 0.5f;
    // Longer than the test runs, so no particle dies of age and the bursts add up: 3 x 5 = 15.
    ps->startLifetime = 10;
    ps->burstCount = 5;
    ps->Rewind();
    ps->Play();
    Frames(22);  // bursts at 0, 0.5 and 1 s
    EXPECT_EQ(ps->particleCount(), 15u);
    world.time().timeScale = 0;
    // Another second at normal speed would add the bursts at 1.5 and 2 s and give 25.
    Frames(20);
    EXPECT_EQ(ps->particleCount(), 15u);
    ps->Rewind();
    EXPECT_EQ(ps->particleCount(), 0u);
    EXPECT_EQ(ps->time(), 0);
}

TEST_F(Fx, HiddenEmitterClearsItsParticles) {
    auto* ps = object->AddComponent<fx::ParticleSystem>();
    EXPECT_TRUE(ps->isPlaying()) << "plays on awake by default";
    object->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0u);
}

// A pooled emitter is played first and put in place afterwards, in the same frame: its burst
// must leave from the new place, and once out its particles stay where they flew.
TEST_F(Fx, ABurstLeavesFromWhereTheEmitterIsAtItsFirstStep) {
    world.random().Seed(5);
    auto* ps = object->AddComponent<fx::ParticleSystem>();
    ps->playOnAwake = false;
    ps->startSpeed = 100;
    ps->startLifetime = 0.5f;
    // False for an emitter without particles, so a burst that did not happen cannot pass as near.
    const auto near = [&](Vec2 where, float within) {
        for (const Vec2 p : ps->particlePositions())
            if (std::hypot(p.x - where.x, p.y - where.y) > within) return false;
        return ps->particleCount() > 0;
    };
    // 0.05 s at up to 100 units a second.
    constexpr float kReach = 5.5f;
    struct Case {
        const char* name;
        Vec3 playedAt, placedAt;
    } cases[] = {{"fresh from the pool", {0, 0, 0}, {300, -200, 0}},
                 {"reused after a burst elsewhere", {300, -200, 0}, {-420, 610, 0}}};
    for (const Case& c : cases) {
        object->transform().SetPosition(c.playedAt);
        ps->Rewind();
        ps->Play();
        // Moved between Play and the first step, which is where the burst has to take its origin.
        // At 100 units a second a particle covers 5 units in one frame, and kReach adds half a
        // unit of slack.
        object->transform().SetPosition(c.placedAt);
        Frames(1);
        EXPECT_TRUE(near({c.placedAt.x, c.placedAt.y}, kReach)) << c.name;
        // A moving emitter leaves its particles behind.
        object->transform().SetPosition(c.playedAt);
        Frames(1);
        EXPECT_TRUE(near({c.placedAt.x, c.placedAt.y}, 2 * kReach)) << c.name;
        // 1 s, twice the lifetime, so the next case starts without old particles.
        Frames(20);
    }
}

TEST_F(Fx, TriggerRunsItsClipOverTheDurationAndHoldsTheLastPose) {
    auto* animator = object->AddComponent<fx::Animator>();
    fx::AnimationClip turn;
    turn.trigger = "RotateCard";
    turn.duration = 0.5f;
    turn.animateRotation = true;
    turn.rotationFrom = {0, 0, 0};
    turn.rotationTo = {0, 180, 0};
    animator->clips.push_back(turn);
    animator->SetTrigger("RotateCard");
    EXPECT_TRUE(animator->isPlaying());
    Frames(5);  // 0.25 s
    // Half of the 0.5 s has passed, so half of 180 degrees.
    EXPECT_NEAR(object->transform().localEulerAngles().y, 90, 1e-3);
    Frames(10);
    EXPECT_FALSE(animator->isPlaying());
    EXPECT_NEAR(object->transform().localEulerAngles().y, 180, 1e-3);
    animator->SetTrigger("Unknown");  // logged, nothing else
    EXPECT_FALSE(animator->isPlaying());
}

TEST_F(Fx, TweenAnimationPlaysRewindsAndReplays) {
    auto* highlight = object->AddComponent<fx::TweenAnimation>();
    highlight->animationType = fx::TweenAnimationType::Scale;
    highlight->endValue = {2, 2, 1};
    highlight->duration = 0.5f;
    highlight->loops = 1;
    highlight->autoPlay = false;
    highlight->ease = "Linear";
    Frames(2);
    EXPECT_EQ(object->transform().localScale().x, 1);
    highlight->DoPlay();
    Frames(5);
    // Linear ease from 1 to 2, halfway: 1.5. Another ease could give another value here.
    EXPECT_NEAR(object->transform().localScale().x, 1.5f, 1e-3);
    Frames(10);
    EXPECT_NEAR(object->transform().localScale().x, 2, 1e-4);
    highlight->DoRewind();
    EXPECT_NEAR(object->transform().localScale().x, 1, 1e-4);
    highlight->DoRestart();
    Frames(20);
    EXPECT_NEAR(object->transform().localScale().x, 2, 1e-4) << "a kept tween replays";
}

}  // namespace
