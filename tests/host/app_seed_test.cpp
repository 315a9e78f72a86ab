/*
 * Launches the headless app with and without a seed and checks that its start-up log line is
 * enough to replay the run. Start hands back that line, the seed parsed from it and the first four
 * numbers drawn from the world's generator. The tests compare these between launches, or against a
 * generator seeded directly.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>
#include <regex>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "host/app.hpp"

namespace {

struct Launch {
    std::string seedLine;
    unsigned long long loggedSeed = 0;
    std::array<std::uint64_t, 4> firstDraws{};
};

// Starts the app as main() would and keeps what a developer needs to replay the run.
Launch Start(std::optional<unsigned long long> seed) {
    host::Options o;
    o.headless = true;
    o.width = 270;
    o.height = 480;
    o.dataDir = (std::filesystem::temp_directory_path() / "zb-seed-test").string();
    if (seed) {
        o.seed = *seed;
        o.seedGiven = true;
    }
    Launch launch;
    // Added before the App is built, because the seed line is logged during construction, and
    // removed before Start returns, because it captures the local launch by reference.
    const int listener = engine::log::AddListener([&](engine::log::Level, std::string_view line) {
        if (line.starts_with("seed ")) launch.seedLine = std::string(line);
    });
    host::App app(o);
    engine::log::RemoveListener(listener);
    for (auto& d : launch.firstDraws) d = app.world().random().NextU64();
    std::smatch m;
    // loggedSeed stays 0 unless the whole line matches and its two numbers agree, digit for digit.
    if (std::regex_match(launch.seedLine, m,
                         std::regex(R"(seed (\d+) \(run with --seed (\d+) to replay\))")) &&
        m[1] == m[2])
        launch.loggedSeed = std::stoull(m[1]);
    return launch;
}

TEST(AppSeed, WithoutSeedEveryLaunchDealsANewGameAndLogsHowToReplayIt) {
    const Launch a = Start(std::nullopt);
    const Launch b = Start(std::nullopt);
    ASSERT_FALSE(a.seedLine.empty()) << "the seed in use is logged at start";
    EXPECT_NE(a.loggedSeed, b.loggedSeed) << a.seedLine << " / " << b.seedLine;
    EXPECT_NE(a.firstDraws, b.firstDraws);

    // The logged seed given back replays the launch.
    const Launch replay = Start(a.loggedSeed);
    EXPECT_EQ(replay.loggedSeed, a.loggedSeed);
    EXPECT_EQ(replay.firstDraws, a.firstDraws);
}

TEST(AppSeed, AGivenSeedIsUsedAndLogged) {
    // 0 is a seed like any other once it is given.
    for (const unsigned long long seed : {0ull, 1ull, 18446744073709551615ull}) {
        const Launch launch = Start(seed);
        EXPECT_EQ(launch.seedLine, "seed " + std::to_string(seed) + " (run with --seed " +
                                       std::to_string(seed) + " to replay)");
        // The app must have drawn nothing before Start did, or these sequences would be shifted
        // against each other.
        engine::Random expected(seed);
        for (const auto d : launch.firstDraws) EXPECT_EQ(d, expected.NextU64()) << seed;
    }
}

}  // namespace
