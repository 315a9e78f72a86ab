// Frames of a large scene: 10,000 objects with a component each, with and without 1,000 live tweens.
#include <benchmark/benchmark.h>

#include "engine/core/world.hpp"
#include "engine/tween/shortcuts.hpp"
#include "engine/tween/tweens.hpp"

namespace {

// Gives every object a small update to run. With a delta of 1/60 s the angle moves 1.5 degrees a
// frame, and one subtraction is enough to wrap it as long as a step stays under 360 degrees.
class Spinner : public engine::Component {
public:
    float angle = 0;
    void Update() override {
        angle += 90.0f * world().time().deltaTime;
        if (angle > 360.0f) angle -= 360.0f;
    }
};

void BuildScene(engine::World& world, int objects) {
    world.CreateScene("Bench");
    engine::GameObject* root = world.CreateObject("Root");
    // A few levels deep, as real menus are.
    for (int i = 0; i < objects; ++i) {
        engine::GameObject* parent = world.CreateObject("Group", root);
        parent->AddComponent<Spinner>();
        // This advances the loop's own counter, so groups and leaves together make up the count:
        // 10,000 gives 5,000 of each under the root, and an odd count ends on a group without a
        // leaf.
        if (++i < objects) world.CreateObject("Leaf", parent)->AddComponent<Spinner>();
    }
}

void BM_Frame10kObjects(benchmark::State& state) {
    engine::World world;
    BuildScene(world, 10000);
    // One frame outside the loop keeps first-frame work out of the timing.
    world.Tick(1.0 / 60.0);
    for (auto _ : state) world.Tick(1.0 / 60.0);
    state.SetLabel("per frame");
}
BENCHMARK(BM_Frame10kObjects)->Unit(benchmark::kMicrosecond);

void BM_Frame10kObjectsAnd1kTweens(benchmark::State& state) {
    engine::World world;
    auto& tweens = world.AddSystem<engine::tween::Tweens>(world);
    BuildScene(world, 10000);
    int made = 0;
    world.ForEachObject(
        [&](engine::GameObject& o) {
            // Of the 5,000 leaves only the first 1,000 visited are animated.
            if (made < 1000 && o.name == "Leaf") {
                // One pass lasts a second, about 60 frames, so the tweens loop to keep the load
                // constant however long the run is.
                engine::tween::DoLocalMove(o.transform(), {100, 100, 0}, 1.0f)
                    .SetLoops(-1, engine::tween::LoopType::Yoyo)
                    .SetEase(engine::tween::Ease::OutQuart);
                ++made;
            }
        },
        true);
    world.Tick(1.0 / 60.0);
    for (auto _ : state) world.Tick(1.0 / 60.0);
    // Read after the last frame, to show how many tweens were still there.
    state.counters["tweens"] = static_cast<double>(tweens.Count());
    state.SetLabel("per frame");
}
BENCHMARK(BM_Frame10kObjectsAnd1kTweens)->Unit(benchmark::kMicrosecond);

}  // namespace
