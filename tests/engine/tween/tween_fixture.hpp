#pragma once
// A world with a tween system and a scene holding one object, run on a stepped clock.
#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/tween/shortcuts.hpp"
#include "engine/tween/tweens.hpp"

namespace engine::tween {

class TweenWorld : public ::testing::Test {
  protected:
    TweenWorld() {
        // Frames here are up to half a second long; the world would cut them to a third.
        world.time().maximumDeltaTime = 1;
        world.CreateScene("test");
        box = world.CreateObject("box");
    }

    Transform& box_t() { return box->transform(); }
    float X() { return box->transform().localPosition().x; }
    // Frames of `step` seconds each.
    void Frames(int count, double step) {
        for (int i = 0; i < count; ++i) world.Tick(step);
    }

    World world;
    Tweens& tweens = world.AddSystem<Tweens>(world);
    GameObject* box = nullptr;
};

}  // namespace engine::tween
