/*
 * Plays the Example scene for ten simulated seconds and checks that it keeps time and repeats for
 * a given seed. RunExample builds a seeded app on a temporary data folder, steps it frame by frame
 * and boils the final world down to one hash, which the tests compare between runs.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/world.hpp"
#include "engine/meta/json_codec.hpp"
#include "host/app.hpp"
#include "host/showcase/example.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

std::unique_ptr<host::App> MakeApp(unsigned long long seed, const std::string& dataDir) {
    host::Options o;
    o.headless = true;
    o.width = 270;
    o.height = 480;
    o.seed = seed;
    o.seedGiven = true;
    o.dataDir = dataDir;
    return std::make_unique<host::App>(o);
}

// Every object's transform and every registered field of every component, hashed.
std::size_t StateHash(engine::World& world) {
    std::string state;
    world.ForEachObject(
        [&](engine::GameObject& o) {
            const auto p = o.transform().localPosition();
            const auto s = o.transform().localScale();
            state += o.name + (o.activeSelf() ? "+" : "-") + std::to_string(p.x) + "," + std::to_string(p.y) + "," +
                     std::to_string(s.x) + ";";
            // A component whose type() is null has no registered fields to write and adds nothing
            // to the hash.
            engine::meta::SaveContext ctx;
            for (const auto& c : o.components())
                if (const auto* t = c->type()) state += engine::meta::WriteRecordFields(*t, c.get(), ctx).dump();
        },
        true);
    return std::hash<std::string>{}(state);
}

std::size_t RunExample(unsigned long long seed, int* arrivals = nullptr) {
    const testsupport::TempFolder data("zb-example-test");
    auto app = MakeApp(seed, data.path());
    EXPECT_NE(app->world().LoadSceneNow("Example", engine::LoadMode::Single), nullptr);
    // 600 steps of 1/60 s are ten seconds on the app's clock, however long they take to run.
    for (int i = 0; i < 600; ++i) app->Frame(1.0 / 60.0);
    if (arrivals) *arrivals = app->world().FindObjectOfType<host::showcase::ExampleTally>()->count;
    return StateHash(app->world());
}

TEST(ExampleScene, BoundEventRoutineAndTweenRunOnTheSteppedClock) {
    int arrivals = 0;
    RunExample(5, &arrivals);
    // A cycle waits 0.5 s and then 0.4 s; 0.4 as a 32-bit float is a hair over 24 frames at 60 Hz,
    // so a cycle takes 30 + 25 frames and ten seconds hold ten arrivals.
    EXPECT_EQ(arrivals, 10);
}

TEST(ExampleScene, TwoRunsWithTheSameSeedEndInTheSameState) {
    const std::size_t a = RunExample(5);
    const std::size_t b = RunExample(5);
    // Guards the equality check: a state that ignored the seed would pass it too.
    const std::size_t c = RunExample(6);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c) << "the seed must reach the walk";
}

}  // namespace
