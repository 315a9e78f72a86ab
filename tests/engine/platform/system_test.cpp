#include "engine/platform/system.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

namespace engine::platform {
namespace {

TEST(FontFiles, TheAppsFaceComesFirstAndAStandInLast) {
    const FontFileLists lists = FontFiles("DejaVu Sans");
    struct Case {
        const std::vector<std::string>& files;
        const char* file;
    };
    for (const Case c : {Case{lists.regular, "DejaVuSans.ttf"}, Case{lists.bold, "DejaVuSans-Bold.ttf"}}) {
        ASSERT_FALSE(c.files.empty());
        // fonts-dejavu-core is installed here: found through fontconfig, whatever the path.
        EXPECT_EQ(std::filesystem::path(c.files.front()).filename(), c.file);
        EXPECT_TRUE(std::filesystem::exists(c.files.front())) << c.files.front();
    }
    // A face the system lacks: only what fontconfig offers instead, so text still shows.
    const FontFileLists stand = FontFiles("No Such Face Zumbalo");
    for (const auto* files : {&stand.regular, &stand.bold}) {
        ASSERT_EQ(files->size(), 1u);
        EXPECT_TRUE(std::filesystem::exists(files->front())) << files->front();
    }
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
