/*
 * Packs byte strings with Gzip() and unpacks them with Gunzip(), checking that good data comes
 * back unchanged and that bad or oversized data is refused with a fitting reason. Gunzip() takes
 * the largest output the caller accepts and reports failure through an empty result and an error
 * text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/gzip.hpp"

namespace {

using engine::Gunzip;
using engine::Gzip;

// Returns 1024 bytes in which each byte value occurs four times. 7 shares no factor with 256, so
// every round passes through all values once in a scattered order; for example b = 37 gives 259,
// which wraps to 3.
std::string AllBytes() {
    std::string s;
    for (int round = 0; round < 4; ++round)
        for (int b = 0; b < 256; ++b) s += static_cast<char>(b * 7 + round);
    return s;
}

TEST(Gzip, WhatIsPackedInflatesToTheSameBytes) {
    const std::vector<std::string> cases = {
        "",
        "a",
        R"({"name": "Canción", "objects": [{"name": "Niño"}]})",
        std::string(1u << 20, 'x'),
        AllBytes(),
    };
    for (const std::string& bytes : cases) {
        const auto packed = Gzip(bytes);
        ASSERT_TRUE(packed) << bytes.size();
        std::string error;
        // The bound is exactly the original size, so the empty string is unpacked with a bound of
        // 0.
        const auto back = Gunzip(*packed, bytes.size(), error);
        ASSERT_TRUE(back) << bytes.size() << ": " << error;
        EXPECT_EQ(*back, bytes);
    }
}

TEST(Gzip, DamagedOrCutDataIsRefusedWithItsReason) {
    const std::string text = R"({"scene": ")" + std::string(3000, 'z') + AllBytes() + R"("})";
    const std::string packed = *Gzip(text);
    auto flipped = [&](std::size_t at) {
        std::string s = packed;
        // XOR with a nonzero constant is certain to change the byte.
        s[at] = static_cast<char>(s[at] ^ 0x5A);
        return s;
    };
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    // A gzip stream starts with a header of at least 10 bytes and ends with a 4-byte check sum and
    // a 4-byte length. Counting from the end, size - 6 therefore falls in the check sum and size -
    // 2 in the length.
    const std::vector<Case> cases = {
        {"nothing", "", "ends early"},
        {"the header only", packed.substr(0, 10), "ends early"},
        {"cut in the middle", packed.substr(0, packed.size() / 2), "ends early"},
        {"the last byte of the check sum missing", packed.substr(0, packed.size() - 1), "ends early"},
        {"a byte of the stream changed", flipped(packed.size() / 2), "damaged"},
        {"the check sum changed", flipped(packed.size() - 6), "damaged"},
        {"the length changed", flipped(packed.size() - 2), "damaged"},
        {"plain text, not gzip", text, "damaged"},
        {"a second stream after the first", packed + packed, "after its end"},
        {"a stray byte after the stream", packed + "\n", "after its end"},
    };
    for (const Case& c : cases) {
        std::string error;
        // The bound of 1 MiB is far above the roughly 4,000 bytes of text, so no case is refused
        // for its size.
        EXPECT_FALSE(Gunzip(c.bytes, 1u << 20, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

TEST(Gzip, InflatingStopsAtTheBound) {
    const std::string text(3u << 20, '\0');
    const std::string packed = *Gzip(text);
    ASSERT_LT(packed.size(), 16u << 10);  // a few kilobytes that would make megabytes

    std::string error;
    EXPECT_FALSE(Gunzip(packed, 1u << 20, error));
    EXPECT_NE(error.find("more than 1048576 bytes"), std::string::npos) << error;
    // Exactly at the bound is still within it; one byte under is not.
    EXPECT_TRUE(Gunzip(packed, text.size(), error)) << error;
    // Cleared so that the message checked next must come from the next call.
    error.clear();
    EXPECT_FALSE(Gunzip(packed, text.size() - 1, error));
    EXPECT_NE(error.find("more than"), std::string::npos) << error;
    EXPECT_FALSE(Gunzip(*Gzip("ab"), 0, error));
}

}  // namespace
