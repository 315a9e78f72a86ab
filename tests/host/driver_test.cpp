#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/world.hpp"
#include "engine/ui/widgets.hpp"
#include "host/app.hpp"
#include "host/automation/driver.hpp"

namespace {

TEST(SplitCommand, QuotedWordsAndEscapes) {
    EXPECT_THAT(host::SplitCommand("expect-text Canvas/Counter \"Toques: 3\""),
                testing::ElementsAre("expect-text", "Canvas/Counter", "Toques: 3"));
    EXPECT_THAT(host::SplitCommand("  log  a\tb  "), testing::ElementsAre("log", "a", "b"));
    EXPECT_THAT(host::SplitCommand(R"(expect-text A "say \"hola\"")"), testing::ElementsAre("expect-text", "A", "say \"hola\""));
    EXPECT_THAT(host::SplitCommand("set T.f \"\""), testing::ElementsAre("set", "T.f", ""));
}

TEST(CompareValues, NumbersCompareAsNumbersTextAsText) {
    struct Case {
        const char *actual, *op, *expected;
        bool ok;
    } cases[] = {
        {"3", "==", "3.0", true},      {"0.30000001", "==", "0.3", true}, {"2", "<", "10", true},
        {"10", "<=", "9", false},      {"\"b\"", ">", "a", true},          {"\"Fácil\"", "==", "Fácil", true},
        {"true", "==", "true", true},  {"false", "!=", "true", true},      {"1", "!=", "1", false},
    };
    for (const auto& c : cases) {
        bool ok = !c.ok;
        ASSERT_TRUE(host::CompareValues(c.actual, c.op, c.expected, ok)) << c.actual << c.op << c.expected;
        EXPECT_EQ(ok, c.ok) << c.actual << " " << c.op << " " << c.expected;
    }
    bool ok = false;
    EXPECT_FALSE(host::CompareValues("1", "~", "1", ok));
}

struct Driver : testing::Test {
    std::unique_ptr<host::App> app;
    Driver() {
        host::Options o;
        o.headless = true;
        o.width = 270;
        o.height = 480;
        o.dataDir = (std::filesystem::temp_directory_path() / "zb-driver-test").string();
        app = std::make_unique<host::App>(o);
        app->world().LoadSceneNow("Showcase", engine::LoadMode::Single);
    }
};

TEST_F(Driver, AFailedExpectNamesTheLineTheExpectedAndTheActualValue) {
    host::AutomationDriver driver(app->world(), *app, 1.0 / 60.0);
    testing::internal::CaptureStderr();
    const int failures = driver.RunText("expect ShowcaseBoard.clicks == 0\nexpect ShowcaseBoard.clicks == 5\n", "t.txt");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(failures, 1);
    EXPECT_THAT(err, testing::HasSubstr("t.txt:2"));
    EXPECT_THAT(err, testing::HasSubstr("expected ShowcaseBoard.clicks == 5, actual 0"));
}

TEST_F(Driver, TapsGoThroughTheEventSystemAndCallsInvokeByName) {
    host::AutomationDriver driver(app->world(), *app, 1.0 / 60.0);
    EXPECT_EQ(driver.RunText("tap Canvas/PlayButton\ncall ShowcaseBoard AddClick\nexpect ShowcaseBoard.clicks == 2\n"
                             "expect-text Canvas/Counter \"Toques: 2\"\n"),
              0);
    // A tap on an empty spot reaches no button.
    EXPECT_EQ(driver.RunText("tap-at 500 -900\nexpect ShowcaseBoard.clicks == 2\n"), 0);
}

TEST_F(Driver, UnknownCommandsTypesAndPathsFail) {
    host::AutomationDriver driver(app->world(), *app, 1.0 / 60.0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(driver.RunText("jump 3\ntap Canvas/Nowhere\nget Nobody.field\nexpect-active Canvas/Star maybe\n"), 4);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(driver.RunText("# a comment\n\nexpect-active Canvas/Star true\nset ShowcaseBoard.clicks 7\n"
                             "expect ShowcaseBoard.clicks >= 7\n"),
              4) << "blank lines and comments are skipped; the count is cumulative";
}

}  // namespace
