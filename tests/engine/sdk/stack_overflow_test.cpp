#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "engine/core/thread.hpp"
#include "engine/sdk/main_loop.hpp"

#include "tests/engine/sdk/sdk_fixture.hpp"

using namespace zbtest;
using namespace engine::sdk;

namespace {

using StackOverflowTest = SdkTest;

// Each frame holds a kilobyte the compiler cannot drop, and the call is not a tail call. The
// stop the compiler cannot see through keeps it from calling the recursion endless.
volatile int gStopAt = -1;
[[gnu::noinline]] int Recurse(int depth) {
    volatile char frame[1024];
    frame[depth % sizeof(frame)] = static_cast<char>(depth);
    if (depth == gStopAt) return 0;
    return Recurse(depth + 1) + frame[0];
}

TEST_F(StackOverflowTest, ARunawayRecursionStillLeavesAFatalReport) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer takes stack overflows itself";
#endif
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        crash::Install(dataFolder);
        crash::SetCustomKey("escena", "Deep");
        crash::Log("antes de la recursión");
        Recurse(0);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);

    const auto reports = crash::ReadReports(engine::paths::Join(dataFolder, "crashes"));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].kind, "fatal");
    EXPECT_EQ(reports[0].message, "SIGSEGV");
    EXPECT_EQ(reports[0].customKeys.at("escena"), "Deep");
    EXPECT_EQ(reports[0].breadcrumbs.back(), "antes de la recursión");
}

// The signal stack is per thread: a thread the app starts overflows with a stack of its own for
// the handler, so the report is still written. Each case is the way one kind of thread starts.
TEST_F(StackOverflowTest, ARunawayRecursionOnAThreadTheAppStartsStillLeavesAFatalReport) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer takes stack overflows itself";
#endif
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the thread sanitizer holds a signal on another thread for its own handler, which "
                    "needs the stack that overflowed";
#endif
    const struct {
        const char* name;
        std::function<void()> overflow;
    } cases[] = {
        // The sdk's background worker: the analytics dependency check and the other sdk jobs.
        {"background job",
         [] {
             engine::sdk::RunInBackground([] { Recurse(0); });
             engine::sdk::WaitForBackgroundWork();
         }},
        // A thread of its own, as a video address is opened on.
        {"own thread", [] { engine::StartThread([] { Recurse(0); }).join(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(engine::paths::Join(dataFolder, "crashes"));
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // A thread that never comes ends the child instead of the test.
            ::alarm(30);
            crash::Install(dataFolder);
            crash::Log(std::string("antes de ") + c.name);
            c.overflow();
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), SIGSEGV);
        const auto reports = crash::ReadReports(engine::paths::Join(dataFolder, "crashes"));
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].kind, "fatal");
        EXPECT_EQ(reports[0].message, "SIGSEGV");
        EXPECT_EQ(reports[0].breadcrumbs.back(), std::string("antes de ") + c.name);
    }
}

}  // namespace
