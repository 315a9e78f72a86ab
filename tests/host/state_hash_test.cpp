/*
 * Checks that the state hash is equal for worlds built alike and changes with each kind of state
 * it covers. MakeApp gives every app the same generator seed and scene, so two of them start
 * equal; a test then changes one thing and compares, or runs the hash command and compares its
 * output with StateHash and StateText called directly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "engine/core/atomic_file.hpp"
#include "engine/core/world.hpp"
#include "engine/meta/registry.hpp"
#include "host/app.hpp"
#include "host/automation/driver.hpp"
#include "host/automation/state_hash.hpp"
#include "host/options.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

struct StateHash : testing::Test {
    testsupport::TempFolder data{"zb-state-hash-test"};

    std::unique_ptr<host::App> MakeApp() {
        host::Options o;
        o.headless = true;
        o.width = 270;
        o.height = 480;
        o.dataDir = data.path();
        auto app = std::make_unique<host::App>(o);
        // No seed is given in the options, so each app starts with a generator of its own. It is
        // seeded here, before the scene loads, so that anything drawn during loading is alike too.
        app->world().random().Seed(7);
        app->world().LoadSceneNow("Showcase", engine::LoadMode::Single);
        return app;
    }
};

TEST_F(StateHash, TwoWorldsBuiltAlikeHashAlike) {
    const auto a = MakeApp();
    const auto b = MakeApp();
    a->Frame(1.0 / 60);
    b->Frame(1.0 / 60);
    // The text is compared as well as the hash because a mismatch in it shows what differs.
    EXPECT_EQ(host::StateText(a->world()), host::StateText(b->world()));
    EXPECT_EQ(host::StateHash(a->world()), host::StateHash(b->world()));
}

TEST_F(StateHash, EveryPartOfTheStateChangesTheHash) {
    const struct {
        const char* what;
        // An ASSERT inside one of these leaves only the lambda, not the test; the hash is still
        // compared afterwards.
        std::function<void(host::App&)> change;
    } cases[] = {
        {"a component's field",
         [](host::App& app) {
             host::AutomationDriver driver(app.world(), app, 1.0 / 60);
             ASSERT_EQ(driver.RunText("set ShowcaseBoard.clicks 3\n"), 0);
         }},
        {"an active flag", [](host::App& app) { app.world().Find("Canvas/Star")->SetActive(false); }},
        {"a position",
         [](host::App& app) {
             engine::GameObject* star = app.world().Find("Canvas/Star");
             const engine::Vec3 p = star->transform().localPosition();
             // Moves x alone by half a unit and keeps y and z, so one coordinate has to be enough.
             star->transform().SetLocalPosition({p.x + 0.5f, p.y, p.z});
         }},
        {"a name", [](host::App& app) { app.world().Find("Canvas/Star")->name = "Sun"; }},
        {"a disabled component",
         [](host::App& app) {
             host::AutomationDriver driver(app.world(), app, 1.0 / 60);
             engine::Component* c = driver.FindComponent("ShowcaseBoard");
             ASSERT_NE(c, nullptr);
             c->SetEnabled(false);
         }},
        {"the clock", [](host::App& app) { app.world().time().time += 0.001; }},
        {"the generator", [](host::App& app) { app.world().random().NextU64(); }},
    };
    const auto reference = MakeApp();
    const std::uint64_t before = host::StateHash(reference->world());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh app for each case keeps the changes from adding up, and the check before the
        // change shows that it starts from the reference hash.
        const auto app = MakeApp();
        ASSERT_EQ(host::StateHash(app->world()), before);
        c.change(*app);
        EXPECT_NE(host::StateHash(app->world()), before);
    }
}

TEST_F(StateHash, TheCommandPrintsTheHashAndKeepsTheStateItCovers) {
    const auto app = MakeApp();
    const std::string file = data.path() + "/state.txt";
    host::AutomationDriver driver(app->world(), *app, 1.0 / 60);
    testing::internal::CaptureStdout();
    EXPECT_EQ(driver.RunText("hash " + file + "\n"), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    // The line takes 25 bytes: 7 for the label, 16 hex digits with leading zeros, the newline and
    // the terminator.
    char expected[32];
    std::snprintf(expected, sizeof expected, "hash = %016llx\n",
                  static_cast<unsigned long long>(host::StateHash(app->world())));
    EXPECT_EQ(out, expected);
    const auto state = engine::ReadFile(file, 1u << 24);
    ASSERT_TRUE(state);
    // Read after the command has run, so the file must match the world as it still stands.
    EXPECT_EQ(*state, host::StateText(app->world()));
    EXPECT_THAT(*state, testing::HasSubstr("scene Showcase"));
    EXPECT_THAT(*state, testing::HasSubstr("ShowcaseBoard enabled 1"));
}

}  // namespace

namespace {

// A script may set a text to bytes that are not UTF-8; hashing and dumping the state must go on.
TEST_F(StateHash, TextThatIsNotUtf8IsHashedAndDumped) {
    const auto app = MakeApp();
    host::AutomationDriver driver(app->world(), *app, 1.0 / 60);
    // In UTF-8 the byte D8 opens a two-byte sequence and needs a byte from 80 to BF after it; here
    // another D8 and then z follow, so both are malformed.
    ASSERT_EQ(driver.RunText("set Text.text \"ab\xD8\xD8z\"\n"), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(driver.RunText("hash\ndump " + data.path() + "/tree.json\n"), 0);
    EXPECT_THAT(testing::internal::GetCapturedStdout(), testing::HasSubstr("hash = "));
}

}  // namespace
