#include "engine/platform/system.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

namespace engine::platform {
namespace {

TEST(FontFiles, TheAppsFaceComesFirstAndAStandInLast) {
    struct Case {
        bool bold;
        const char* file;
    };
    for (const Case c : {Case{false, "DejaVuSans.ttf"}, Case{true, "DejaVuSans-Bold.ttf"}}) {
        const auto files = FontFiles("DejaVu Sans", c.bold);
        ASSERT_FALSE(files.empty());
        // fonts-dejavu-core is installed here: found through fontconfig, whatever the path.
        EXPECT_EQ(std::filesystem::path(files.front()).filename(), c.file);
        EXPECT_TRUE(std::filesystem::exists(files.front())) << files.front();
    }
    // A face the system lacks: only what fontconfig offers instead, so text still shows.
    const auto stand = FontFiles("No Such Face Zumbalo", false);
    ASSERT_EQ(stand.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(stand.front())) << stand.front();
}

TEST(TerminationSignals, AreNotedForTheLoopAndDoNotEndTheProcess) {
    EXPECT_EQ(TerminationSignal(), 0);
    CatchTerminationSignals();
    std::raise(SIGHUP);
    EXPECT_EQ(TerminationSignal(), SIGHUP);
    std::raise(SIGTERM);
    EXPECT_EQ(TerminationSignal(), SIGTERM);
    EXPECT_STREQ(SignalName(SIGINT), "SIGINT");
}

}  // namespace
}  // namespace engine::platform
