/*
 * Checks the script driver: how a line is split into words, how values are compared, and what
 * commands do to a running headless app. Each fixture test gets its own App with the Showcase
 * scene loaded and a driver that steps it by 1/60 s; scripts act on the scene, and expect lines in
 * them read the result back. RunText returns the driver's running failure count, not that of the
 * one script, so a test that reuses a driver must carry earlier failures forward.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/ui/widgets.hpp"
#include "host/app.hpp"
#include "host/automation/driver.hpp"
#include "host/options.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

TEST(SplitCommand, QuotedWordsAndEscapes) {
    EXPECT_THAT(host::SplitCommand("expect-text Canvas/Counter \"Toques: 3\""),
                testing::ElementsAre("expect-text", "Canvas/Counter", "Toques: 3"));
    EXPECT_THAT(host::SplitCommand("  log  a\tb  "), testing::ElementsAre("log", "a", "b"));
    EXPECT_THAT(host::SplitCommand(R"(expect-text A "say \"hola\"")"), testing::ElementsAre("expect-text", "A", "say \"hola\""));
    // An empty pair of quotes still makes a word, so a text can be set to nothing.
    EXPECT_THAT(host::SplitCommand("set T.f \"\""), testing::ElementsAre("set", "T.f", ""));
}

// The cases tell the two orders apart: 2 < 10 holds for numbers but not for text. A quoted actual
// value loses its quotes first; with them on, "b" would sort before a, since the quote character
// comes before the letters.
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
        // Starts as the opposite of the wanted result, so a call that returns true without setting
        // ok fails the case.
        bool ok = !c.ok;
        ASSERT_TRUE(host::CompareValues(c.actual, c.op, c.expected, ok)) << c.actual << c.op << c.expected;
        EXPECT_EQ(ok, c.ok) << c.actual << " " << c.op << " " << c.expected;
    }
    bool ok = false;
    // An unknown operator is reported through the return value, apart from the outcome of the
    // comparison in ok.
    EXPECT_FALSE(host::CompareValues("1", "~", "1", ok));
}

struct Driver : testing::Test {
    // Declared before app, so it is built first and destroyed last: the app is gone before its
    // data folder object is.
    testsupport::TempFolder data{"zb-driver-test"};
    std::unique_ptr<host::App> app;
    Driver() {
        host::Options o;
        o.headless = true;
        o.width = 270;
        o.height = 480;
        o.dataDir = data.path();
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
    // The tap and the call by name add one click each, hence 2.
    EXPECT_EQ(driver.RunText("tap Canvas/PlayButton\ncall ShowcaseBoard AddClick\nexpect ShowcaseBoard.clicks == 2\n"
                             "expect-text Canvas/Counter \"Toques: 2\"\n"),
              0);
    // A tap on an empty spot reaches no button.
    EXPECT_EQ(driver.RunText("tap-at 500 -900\nexpect ShowcaseBoard.clicks == 2\n"), 0);
}

TEST_F(Driver, UnknownCommandsTypesAndPathsFail) {
    host::AutomationDriver driver(app->world(), *app, 1.0 / 60.0);
    testing::internal::CaptureStderr();
    // Each of the four lines fails for a reason of its own, and the script runs on after a
    // failure; stopping at the first would give 1.
    EXPECT_EQ(driver.RunText("jump 3\ntap Canvas/Nowhere\nget Nobody.field\nexpect-active Canvas/Star maybe\n"), 4);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(driver.RunText("# a comment\n\nexpect-active Canvas/Star true\nset ShowcaseBoard.clicks 7\n"
                             "expect ShowcaseBoard.clicks >= 7\n"),
              4) << "blank lines and comments are skipped; the count is cumulative";
}

TEST_F(Driver, SetRefusesValuesNestedWithoutEndOrOutOfRangeWithAShortMessage) {
    host::AutomationDriver driver(app->world(), *app, 1.0 / 60.0);
    // 200001 characters, nested 100000 deep: a parser that recurses once per bracket could run out
    // of stack, and a message that echoed the value would break the 800-byte limit below.
    const std::string deep = std::string(100000, '[') + "1" + std::string(100000, ']');
    int failures = 0;
    // Besides the deep one: 2^32, which fits no 32-bit integer, and a well-formed array offered to
    // a field that holds a number.
    for (const std::string& value : {deep, std::string("4294967296"), std::string("[1]")}) {
        SCOPED_TRACE(value.substr(0, 20));
        testing::internal::CaptureStderr();
        // One more failure per refused value, so the running count goes 1, 2, 3.
        EXPECT_EQ(driver.RunText("set ShowcaseBoard.clicks " + value + "\n"), ++failures);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_THAT(err, testing::HasSubstr("cannot set ShowcaseBoard.clicks"));
        EXPECT_LT(err.size(), 800u) << err.substr(0, 800);  // the log lines are on stderr too
    }
    // The count stays at 3 because this expect passes: no refused value reached the field.
    EXPECT_EQ(driver.RunText("expect ShowcaseBoard.clicks == 0\n"), failures);
}

TEST_F(Driver, PressHoldsTheFingerDownUntilReleaseAndADragOffTheButtonIsNoClick) {
    host::AutomationDriver driver(app->world(), *app, 1.0 / 60.0);
    // Holding for half a second clicks nothing; the release over the same button makes it 1, and
    // the drag, let go 900 units away, leaves it at 1.
    EXPECT_EQ(driver.RunText("press Canvas/PlayButton\nadvance 0.5\nexpect ShowcaseBoard.clicks == 0\n"
                             "release Canvas/PlayButton\nexpect ShowcaseBoard.clicks == 1\n"
                             "drag Canvas/PlayButton 0 -900\nexpect ShowcaseBoard.clicks == 1\n"),
              0);
}

TEST_F(Driver, MissingOrBadArgumentsFailWithTheUsageLineAndRunNothing) {
    // Each line is paired with a part of the message it must give. The two upper limits agree at
    // this driver's step: 86400 s at 60 frames a second are 5184000 frames.
    const struct Case {
        const char *line, *usage;
    } cases[] = {
        {"advance", "usage: advance SECONDS"},
        {"advance -1", "usage: advance SECONDS"},
        {"frames many", "usage: frames N"},
        {"advance nan", "usage: advance SECONDS"},
        {"frames nan", "usage: frames N"},
        {"frames -1", "usage: frames N"},
        {"advance 1e15", "advance runs at most 86400 seconds"},
        {"advance inf", "advance runs at most 86400 seconds"},
        {"frames 1e30", "frames runs at most 5184000 frames"},
        {"call ShowcaseBoard AddClick 99999999999", "the argument 99999999999 is out of range for an int"},
        {"call ShowcaseBoard AddClick nan", "the argument nan is out of range for an int"},
        {"tap", "usage: tap PATH"},
        {"tap-at 3", "usage: tap-at X Y"},
        {"drag Canvas/PlayButton 5", "usage: drag PATH DX DY"},
        {"call ShowcaseBoard", "usage: call TYPE[#K] OPERATION [ARG]"},
        {"expect ShowcaseBoard.clicks ==", "usage: expect TYPE[#K].FIELD OP VALUE"},
        {"expect-active Canvas/Star maybe", "usage: expect-active PATH true|false"},
        {"network maybe", "usage: network on|off"},
        {"push Parents", "usage: push SENDER TEXT..."},
    };
    host::AutomationDriver driver(app->world(), *app, 1.0 / 60.0);
    // Taken after the fixture has loaded the scene, so only frames run by the commands could
    // change it.
    const auto frames = app->world().time().frameCount;
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(driver.RunLine(c.line)) << c.line;
        EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr(c.usage)) << c.line;
    }
    // One failure per refused line, neither missed nor counted twice.
    EXPECT_EQ(driver.failures(), static_cast<int>(std::size(cases)));
    EXPECT_EQ(app->world().time().frameCount, frames) << "a refused command runs no frame";
    // Two cases call AddClick with a bad argument; clicks still at 0 shows that the operation was
    // not invoked.
    EXPECT_EQ(driver.RunText("expect ShowcaseBoard.clicks == 0\n"), static_cast<int>(std::size(cases)));
}

TEST(DriverHelp, TheProgramsHelpListsEveryCommandWithItsArguments) {
    const std::string help = host::Usage();
    // Walks the driver's own command table, so a command added there but not to the help, or
    // listed with other arguments, fails here.
    for (const auto& c : host::AutomationDriver::kCommands)
        EXPECT_THAT(help, testing::HasSubstr(std::string(c.name) + " " + std::string(c.arguments))) << c.name;
}

}  // namespace
