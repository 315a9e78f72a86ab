/*
 * Drives the soak command, which plays seeded random input for a number of seconds, through the
 * same script driver that runs other commands. Each test starts a headless app on the Showcase
 * scene, hands the driver script text or a single line, and reads the result from captured output,
 * the failure count or the world itself. Covered are the live counts, repeatable runs, taps that
 * land, the replayed way in and the refusal of bad arguments.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "host/app.hpp"
#include "host/automation/driver.hpp"
#include "host/automation/live_counts.hpp"
#include "host/options.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

// Adds nothing to the base component, so it serves purely as something to count.
struct Plain : engine::Component {};

struct Soak : testing::Test {
    testsupport::TempFolder data{"zb-soak-test"};

    // Seed and data folder are the same for each app a test makes, so two runs differ by their
    // script and by what an earlier run left in the folder.
    std::unique_ptr<host::App> MakeApp() const {
        host::Options o;
        o.headless = true;
        o.width = 108;
        o.height = 192;
        o.dataDir = data.path();
        o.seed = 1;
        o.seedGiven = true;
        auto app = std::make_unique<host::App>(o);
        app->world().LoadSceneNow("Showcase", engine::LoadMode::Single);
        return app;
    }

    // Runs the script on a fresh app; returns what it printed and the failed lines.
    std::pair<std::string, int> Run(const std::string& script) const {
        // The app is declared first, so the driver that refers to it is destroyed before it.
        auto app = MakeApp();
        host::AutomationDriver driver(app->world(), *app, 1.0 / 60.0);
        // Capture starts after the app is up, which keeps its startup output out of the text that
        // is compared.
        testing::internal::CaptureStdout();
        const int failures = driver.RunText(script, "t.txt");
        return {testing::internal::GetCapturedStdout(), failures};
    }
};

TEST_F(Soak, CountsTakeInInactiveObjectsAndTheirComponents) {
    auto app = MakeApp();
    engine::World& world = app->world();
    const host::LiveCounts before = host::CountLive(world);
    EXPECT_GT(before.objects, 10u);
    EXPECT_GE(before.threads, 1u);
    engine::GameObject* box = world.CreateObject("Box");
    box->AddComponent<Plain>();
    box->AddComponent<Plain>();
    box->SetActive(false);
    const host::LiveCounts after = host::CountLive(world);
    EXPECT_EQ(after.objects, before.objects + 1);
    // Exactly two more: whatever CreateObject itself gives the object, such as its transform, is
    // not counted as a component.
    EXPECT_EQ(after.components, before.components + 2);

    host::AutomationDriver driver(world, *app, 1.0 / 60.0);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(driver.RunLine("counts"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "counts " + host::FormatCounts(host::CountLive(world)) + "\n");
}

TEST_F(Soak, TheSameSeedPlaysTheSameRunSampledOnceASecond) {
    const auto [first, failures] = Run("soak 12 5\n");
    EXPECT_EQ(failures, 0);
    const auto [again, failuresAgain] = Run("soak 12 5\n");
    // Threads doing background work (pictures written to the disk cache by the first run, read
    // back by the second) come and go with the machine, not with the input.
    const auto withoutThreads = [](const std::string& text) {
        // Turns "threads=7" into "threads=*", so the other figures are still compared to the
        // digit.
        return std::regex_replace(text, std::regex(R"(threads=\d+)"), "threads=*");
    };
    EXPECT_EQ(withoutThreads(again), withoutThreads(first));
    EXPECT_EQ(Run("soak 12 6\n").first == first, false) << "another seed, another run";

    const std::regex sample(
        R"(soak t=(\d+) objects=\d+ components=\d+ routines=\d+ tweens=\d+ threads=\d+ scenes=\S+)");
    int seconds = 0;
    std::istringstream lines(first);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_match(line, m, sample)) {
            // The counter rises with each sample and must equal its time, so the third sample has
            // to say t=3. A skipped, repeated or late second fails here, and the total below
            // catches a run that stops early.
            EXPECT_EQ(std::stoi(m[1]), ++seconds) << line;
        }
    }
    EXPECT_EQ(seconds, 12);
    EXPECT_THAT(first, testing::HasSubstr("soak highs objects="));
}

TEST_F(Soak, TapsReachLiveWidgetsAndNoFingerIsLeftDown) {
    auto app = MakeApp();
    host::AutomationDriver driver(app->world(), *app, 1.0 / 60.0);
    // The play button is left the only live widget; every tap aimed at a widget lands on it.
    for (const char* path : {"Canvas/Volume", "Canvas/StarToggle"}) driver.FindObject(path)->SetActive(false);
    testing::internal::CaptureStdout();
    EXPECT_EQ(driver.RunText("soak 14 4\n"), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    // A soak may end in the middle of a press, so the finger has to be lifted before it returns.
    EXPECT_FALSE(app->world().input().pointerHeld());
    std::smatch m;
    ASSERT_TRUE(std::regex_search(out, m, std::regex("tap-widget=(\\d+)")));
    // The soak's own tally of taps aimed at a widget, read from its output.
    const int aimed = std::stoi(m[1]);
    EXPECT_GE(aimed, 5);
    // Asks for three quarters of the aimed taps as clicks, in whole numbers: 10 aimed need at
    // least 7.
    ASSERT_TRUE(driver.RunLine("expect ShowcaseBoard.clicks >= " + std::to_string(aimed * 3 / 4)));
}

TEST_F(Soak, TheWayInIsPlayedAgainEveryFifteenSecondsAndItsFailuresNameItsLines) {
    const std::string way = data.Write("way.txt", "load Showcase\nadvance 0.5\n");
    const auto [out, failures] = Run("soak 50 11 " + way + "\n");
    EXPECT_EQ(failures, 0);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(out, m, std::regex("ways-in=(\\d+)")));
    EXPECT_GE(std::stoi(m[1]), 4) << "at 0, 15, 30 and 45 seconds at least";

    // The second line taps an object that does not exist. The error must give that line of the way
    // file, not a line of t.txt, the script that started the soak.
    const std::string broken = data.Write("broken.txt", "load Showcase\ntap Canvas/Nowhere\n");
    auto app = MakeApp();
    host::AutomationDriver driver(app->world(), *app, 1.0 / 60.0);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_GE(driver.RunText("soak 2 1 " + broken + "\n", "t.txt"), 1);
    // The text is not needed, but the capture must be closed: the test framework allows one stdout
    // capture at a time and another starts below.
    testing::internal::GetCapturedStdout();
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("broken.txt:2"));

    const std::string nested = data.Write("nested.txt", "soak 5 1\n");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // The driver is the one that ran the broken way, and its failure count keeps adding up, so
    // only the difference tells. Two seconds play the way once, which makes the difference exactly
    // 1.
    const int before = driver.failures();
    EXPECT_TRUE(driver.RunLine("soak 2 1 " + nested)) << "the soak itself goes on";
    testing::internal::GetCapturedStdout();
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("soak inside a soak"));
    EXPECT_EQ(driver.failures(), before + 1);
}

TEST_F(Soak, BadArgumentsFailAndRunNoFrame) {
    // In order: no duration, three durations that are not above zero, three seeds that are not
    // plain whole numbers, and a way file that does not exist.
    const char* cases[] = {"soak",         "soak 0",    "soak -3",   "soak nan",
                           "soak 5 seven", "soak 5 -1", "soak 5 1x", "soak 5 1 /no/such/way.txt"};
    auto app = MakeApp();
    host::AutomationDriver driver(app->world(), *app, 1.0 / 60.0);
    // Taken before the refused lines, to prove that arguments are checked before any time passes
    // in the world.
    const auto frames = app->world().time().frameCount;
    for (const char* line : cases) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(driver.RunLine(line)) << line;
        EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("soak")) << line;
    }
    // Each refused line counts as one failure, no more, even though RunLine has also returned
    // false for it.
    EXPECT_EQ(driver.failures(), static_cast<int>(std::size(cases)));
    EXPECT_EQ(app->world().time().frameCount, frames);
}

}  // namespace
