/*
 * Provokes caught, unhandled and fatal failures and reads back the report files they leave in the
 * data folder. Install takes that folder and comes before the failures; user id, custom keys and
 * breadcrumbs set afterwards travel with the reports. Uninstall followed by Install stands for a
 * restart of the app, which shows what is kept on disk. Fatal cases run in a forked child that
 * really dies, and the parent then acts as the next start.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <exception>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/errors.hpp"
#include "tests/engine/sdk/sdk_fixture.hpp"

using namespace zbtest;
using namespace engine::sdk;

namespace {

using CrashTest = SdkTest;

TEST_F(CrashTest, CaughtAndUnhandledErrorsBecomeReportsWithKeysAndBreadcrumbs) {
    crash::Install(dataFolder);
    crash::SetUserId("uber_user_510");
    crash::SetCustomKey("nivel", "3");
    crash::Log("abrió el juego");
    // Ordinary log lines become breadcrumbs too, next to those written through crash::Log.
    engine::log::Info("a line of the app log");
    crash::LogException("InvalidOperationException", "This exception should be caught");
    // Guarded stops the exception here and reports it; its first argument ends up in the report's
    // where field.
    engine::Guarded("Update", [] { throw std::runtime_error("boom"); });

    const auto reports = crash::ReadReports(crash::ReportsFolder());
    ASSERT_EQ(reports.size(), 2u);
    // Reports come back oldest first, so index 0 is the caught one.
    EXPECT_EQ(reports[0].kind, "non-fatal");
    EXPECT_EQ(reports[0].type, "InvalidOperationException");
    EXPECT_EQ(reports[0].message, "This exception should be caught");
    EXPECT_EQ(reports[0].userId, "uber_user_510");
    EXPECT_EQ(reports[0].customKeys.at("nivel"), "3");
    EXPECT_NE(std::find(reports[0].breadcrumbs.begin(), reports[0].breadcrumbs.end(), "abrió el juego"),
              reports[0].breadcrumbs.end());
    EXPECT_NE(
        std::find(reports[0].breadcrumbs.begin(), reports[0].breadcrumbs.end(), "a line of the app log"),
        reports[0].breadcrumbs.end());
    EXPECT_EQ(reports[1].kind, "unhandled");
    EXPECT_EQ(reports[1].type, "runtime_error");
    EXPECT_EQ(reports[1].message, "boom");
    EXPECT_EQ(reports[1].where, "Update");
}

namespace game::detail {
// Nested in namespaces on purpose: the report is expected to give the bare name "BoardBroken"
// without its qualifiers.
struct BoardBroken : std::logic_error {
    using std::logic_error::logic_error;
};
}  // namespace game::detail

TEST_F(CrashTest, UnhandledReportNamesTheThrownType) {
    crash::Install(dataFolder);
    struct Case {
        std::function<void()> fn;
        const char* type;
        const char* message;
    };
    // The thrown int is no std::exception and has no what(), so its type is still named but its
    // message falls back to "unknown error".
    const Case cases[] = {
        {[] { throw game::detail::BoardBroken("no tiles"); }, "BoardBroken", "no tiles"},
        {[] { throw std::out_of_range("index 9"); }, "out_of_range", "index 9"},
        {[] { throw 42; }, "int", "unknown error"},
    };
    // Each call returns after its exception, so one pass leaves three reports in the order of the
    // cases.
    for (const Case& c : cases) engine::Guarded("Update", c.fn);
    const auto reports = crash::ReadReports(crash::ReportsFolder());
    ASSERT_EQ(reports.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(reports[i].kind, "unhandled");
        EXPECT_EQ(reports[i].type, cases[i].type);
        EXPECT_EQ(reports[i].message, cases[i].message);
    }
}

TEST_F(CrashTest, CollectionSwitchStopsReportsAndIsKeptAcrossRuns) {
    crash::Install(dataFolder);
    EXPECT_TRUE(crash::collectionEnabled());
    crash::SetCollectionEnabled(false);
    crash::LogException("E", "not written");
    EXPECT_TRUE(crash::ReadReports(crash::ReportsFolder()).empty());

    // Drops the state in memory, so the switch read below can only come from the data folder.
    crash::Uninstall();
    crash::Install(dataFolder);  // the next start
    EXPECT_FALSE(crash::collectionEnabled());
    crash::SetCollectionEnabled(true);
    crash::LogException("E", "written");
    // Just the new one: what was logged while collection was off is dropped, not held back for
    // later.
    EXPECT_EQ(crash::ReadReports(crash::ReportsFolder()).size(), 1u);
}

TEST_F(CrashTest, OnlyTheNewestReportsAreKept) {
    const std::string folder = dataFolder + "/crashes";
    ASSERT_TRUE(engine::MakeDirectories(folder));
    // Reports of earlier runs, oldest first, of every kind; and a file that is not a report.
    const char* earlier[] = {"fatal-1000-77.json",       "non-fatal-2000-0001.json",
                             "unhandled-3000-0002.json", "unhandled-4000-0003.json",
                             "fatal-5000-78.json",       "non-fatal-6000-0001.json"};
    for (const char* name : earlier)
        ASSERT_TRUE(
            engine::WriteFileAtomic(folder + "/" + name, R"({"kind": "unhandled", "message": "old"})"));
    ASSERT_TRUE(engine::WriteFileAtomic(folder + "/notes.txt", "mine"));
    const auto names = [&] {
        std::vector<std::string> out;
        // Directory order is unspecified, hence the sort before comparing.
        for (const auto& e : std::filesystem::directory_iterator(folder)) out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    };

    // Set before Install, which does the pruning. Of six reports the limit keeps four, so 1000 and
    // 2000 go. Age is taken from the number in the name, not from alphabetical order, which would
    // put both fatal reports first. notes.txt is neither counted nor removed.
    crash::SetReportLimit(4);
    crash::Install(dataFolder);
    EXPECT_EQ(crash::reportsFoundAtStart(), 4) << "the oldest are gone before the start reads them";
    EXPECT_EQ(names(),
              (std::vector<std::string>{"fatal-5000-78.json", "non-fatal-6000-0001.json", "notes.txt",
                                        "unhandled-3000-0002.json", "unhandled-4000-0003.json"}));
    crash::LogException("E", "new one");
    crash::LogException("E", "new two");
    // Two new reports push out 3000 and 4000, leaving 5000, 6000 and then the new ones at index 2
    // and 3.
    const auto reports = crash::ReadReports(folder);
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_EQ(reports[2].message, "new one");
    EXPECT_EQ(reports[3].message, "new two");
    EXPECT_TRUE(std::filesystem::exists(folder + "/notes.txt"));
}

TEST_F(CrashTest, UnreadableReportIsSkippedNotFatal) {
    crash::Install(dataFolder);
    crash::LogException("E", "good");
    // JSON cut off in the middle, as a write that was interrupted would leave it.
    ASSERT_TRUE(engine::WriteFileAtomic(engine::paths::Join(crash::ReportsFolder(), "fatal-1-1.json"),
                                        "{\"kind\":\"fa"));
    const auto reports = crash::ReadReports(crash::ReportsFolder());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].message, "good");
    EXPECT_TRUE(LoggedContaining("unreadable report fatal-1-1.json"));
}

// The child process crashes for real; its report must be on disk and readable by the next start.
void CrashInChild(const std::string& folder, int how) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child installs its own handlers and must not return into the test run. If neither crash
    // ended it, _exit(0) would, and the parent would see a normal exit.
    if (pid == 0) {
        crash::Install(folder);
        crash::SetUserId("uber_user_510");
        crash::SetCustomKey("escena", "Main");
        crash::Log("a punto de caer");
        if (how == 0) {
            std::raise(SIGSEGV);
        } else {
            std::terminate();
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Writing the report must not swallow the crash: the child still has to end by the signal,
    // SIGABRT in the case of std::terminate.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the process must still die of its crash";
    EXPECT_EQ(WTERMSIG(status), how == 0 ? SIGSEGV : SIGABRT);
}

TEST_F(CrashTest, FatalCrashLeavesAReportTheNextStartReads) {
    // The message names the cause, not the final signal: std::terminate ends in SIGABRT but is
    // reported as "terminate".
    struct Case {
        int how;
        const char* message;
    } cases[] = {{0, "SIGSEGV"}, {1, "terminate"}};
    for (const auto& c : cases) {
        // Clears the previous pass's report so that exactly one can be found.
        std::filesystem::remove_all(engine::paths::Join(dataFolder, "crashes"));
        CrashInChild(dataFolder, c.how);
        crash::Install(dataFolder);
        EXPECT_EQ(crash::reportsFoundAtStart(), 1);
        const auto reports = crash::ReadReports(crash::ReportsFolder());
        ASSERT_EQ(reports.size(), 1u) << c.message;
        EXPECT_EQ(reports[0].kind, "fatal");
        EXPECT_EQ(reports[0].message, c.message);
        EXPECT_EQ(reports[0].userId, "uber_user_510");
        EXPECT_EQ(reports[0].customKeys.at("escena"), "Main");
        // The last breadcrumb is the one logged just before the crash, so the crash adds none of
        // its own after it.
        EXPECT_EQ(reports[0].breadcrumbs.back(), "a punto de caer");
        // Undone before the next pass, so the next child is forked from a process without the
        // handlers installed.
        crash::Uninstall();
    }
}

TEST_F(CrashTest, FatalCrashWithCollectionOffWritesNothing) {
    crash::Install(dataFolder);
    crash::SetCollectionEnabled(false);
    // The switch reaches the child through the data folder, where its own Install picks it up.
    crash::Uninstall();
    // Still checks that the child dies of SIGSEGV: turning collection off stops the report, not
    // the crash.
    CrashInChild(dataFolder, 0);
    EXPECT_TRUE(crash::ReadReports(engine::paths::Join(dataFolder, "crashes")).empty());
}

}  // namespace
