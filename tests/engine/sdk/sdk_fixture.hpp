/*
 * Gives SDK tests a base class that isolates them from one another and helpers to wait for
 * callbacks, search the log and split a file into lines. ResetSdk runs both before and after each
 * test, so a test neither inherits state nor leaves any behind.
 */
#pragma once
// A clean slate for the SDK backends: a fresh data folder, no listeners, and the app
// log captured line by line.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/atomic_file.hpp"
#include "engine/core/log.hpp"
#include "engine/core/paths.hpp"
#include "engine/sdk/firebase.hpp"
#include "engine/sdk/main_loop.hpp"
#include "engine/sdk/offline_ads.hpp"

namespace zbtest {

inline void ResetSdk() {
    using namespace engine::sdk;
    // Waiting comes first because finished jobs leave continuations on the main loop; draining
    // then runs them before the state is cleared. In TearDown this happens after the test body has
    // returned, so a test must settle callbacks that refer to its locals.
    WaitForBackgroundWork();
    DrainMainLoop();
    analytics::ResetForTesting();
    messaging::ResetForTesting();
    links::ResetForTesting();
    crash::Uninstall();
    SetDependencyCheckResult(DependencyStatus::Available);
}

class SdkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer
        // to a literal.
        char pattern[] = "/tmp/zb-sdk-XXXXXX";
        dataFolder = ::mkdtemp(pattern);
        engine::paths::SetDataFolder(dataFolder);
        ResetSdk();
        // Added after the reset and removed before the next one, so lines holds only what the test
        // itself caused.
        listener = engine::log::AddListener(
            [this](engine::log::Level, std::string_view line) { lines.emplace_back(line); });
    }
    void TearDown() override {
        engine::log::RemoveListener(listener);
        ResetSdk();
        std::filesystem::remove_all(dataFolder);
    }

    // Lets background work finish and its continuations run, as a few frames would.
    static void Settle() {
        // A continuation may start another job, so one round is not enough; a chain longer than
        // three rounds would need a further call.
        for (int i = 0; i < 3; ++i) {
            engine::sdk::WaitForBackgroundWork();
            engine::sdk::DrainMainLoop();
        }
    }
    bool Logged(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    bool LoggedContaining(const std::string& part) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
    // A final newline adds no empty entry: "a\nb\n" and "a\nb" both give two lines. A last line
    // without its newline still counts, and an unreadable file gives an empty list.
    std::vector<std::string> FileLines(const std::string& path) const {
        std::vector<std::string> out;
        if (auto text = engine::ReadFile(path)) {
            std::size_t start = 0;
            while (start < text->size()) {
                auto end = text->find('\n', start);
                if (end == std::string::npos) end = text->size();
                out.push_back(text->substr(start, end - start));
                start = end + 1;
            }
        }
        return out;
    }

    std::string dataFolder;
    std::vector<std::string> lines;
    int listener = -1;
};

}  // namespace zbtest
