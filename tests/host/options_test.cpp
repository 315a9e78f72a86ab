/*
 * Holds the command-line parser to both sides of its contract: a bad value gives no options and an
 * error that names the option, and values at the edge of their range come through exact. The
 * arguments go in without a program name, next to a string that receives the error. The help text
 * is checked by searching it for words.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/options.hpp"

namespace {

struct BadArgs {
    std::vector<std::string> args;
    const char* errorMentions;
};

TEST(ParseOptions, RefusesBadValuesWithAMessageNamingTheOption) {
    // Near misses fill much of the table: 18446744073709551616 is 2^64, one more than a 64-bit
    // seed can hold, and 8193 is one past the widest size taken. "0.5s" and "10x20abc" start with
    // a good value, so a parser that stopped at the first odd character would let them through.
    // The last case has no value after its option.
    const BadArgs cases[] = {
        {{"--dt", "nan"}, "--dt"},
        {{"--dt", "-nan"}, "--dt"},
        {{"--dt", "inf"}, "--dt"},
        {{"--dt", "0"}, "--dt"},
        {{"--dt", "-0.01"}, "--dt"},
        {{"--dt", ""}, "--dt"},
        {{"--dt", "0.5s"}, "--dt"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "100000000000000000000000000"}, "--seed"},
        {{"--seed", "18446744073709551616"}, "--seed"},
        {{"--seed", ""}, "--seed"},
        {{"--seed", " 5"}, "--seed"},
        {{"--seed", "+5"}, "--seed"},
        {{"--seed", "5x"}, "--seed"},
        {{"--size", "10x20abc"}, "--size"},
        {{"--size", "10abcx20"}, "--size"},
        {{"--size", "x20"}, "--size"},
        {{"--size", "10x"}, "--size"},
        {{"--size", "0x20"}, "--size"},
        {{"--size", "-10x20"}, "--size"},
        {{"--size", "8193x20"}, "--size"},
        {{"--size", "99999999999999999999x20"}, "--size"},
        {{"--data-dir", ""}, "--data-dir"},
        {{"--seed"}, "--seed"},
    };
    for (const auto& c : cases) {
        // Brackets keep an empty or space-led argument visible in the trace, as in "[--seed] [
        // 5]".
        std::string joined;
        for (const auto& a : c.args) joined += "[" + a + "] ";
        SCOPED_TRACE(joined);
        std::string error;
        EXPECT_FALSE(host::ParseOptions(c.args, error).has_value());
        EXPECT_NE(error.find(c.errorMentions), std::string::npos) << error;
    }
}

TEST(ParseOptions, TakesSoundValuesAtTheirLimits) {
    std::string error;
    const auto o = host::ParseOptions(
        {"--dt", "1", "--seed", "18446744073709551615", "--size", "8192x1", "--data-dir", "d"}, error);
    ASSERT_TRUE(o.has_value()) << error;
    EXPECT_EQ(o->dt, 1.0);
    EXPECT_EQ(o->seed, 18446744073709551615ULL);
    EXPECT_TRUE(o->seedGiven);
    EXPECT_EQ(o->width, 8192);
    EXPECT_EQ(o->height, 1);
    EXPECT_EQ(o->dataDir, "d");

    // Seed 0 still counts as given, so seedGiven cannot be worked out from a non-zero seed.
    const auto zero = host::ParseOptions({"--seed", "0", "--dt", "0.016"}, error);
    ASSERT_TRUE(zero.has_value()) << error;
    EXPECT_EQ(zero->seed, 0u);
    EXPECT_TRUE(zero->seedGiven);
}

// Every variable the app reads and every key of the window, so --help is all a user needs.
TEST(Usage, NamesTheEnvironmentAndTheKeys) {
    const std::string usage = host::Usage();
    for (const char* word : {"ZUMBALO_ASSETS", "ZUMBALO_VIDEO_MODULE", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                             "XDG_STATE_HOME", "F11", "Escape", "background", "foreground"})
        EXPECT_NE(usage.find(word), std::string::npos) << word;
}

}  // namespace
