/*
 * Turns one seed into a repeatable stream of numbers. Seed fills the four state words, NextU64
 * steps them, and Range and Value map its output to integers and floats. Each step changes what
 * follows, so adding, dropping or reordering a draw alters the rest of a seeded run. EntropySeed
 * stands apart: it uses no generator state and only supplies a seed.
 */
#include "engine/core/random.hpp"

#include <chrono>
#include <exception>
#include <random>

namespace engine {
namespace {

// Advances x in place, so repeated calls on one variable give a sequence.
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// k must be from 1 to 63, as shifting a 64-bit value by 64 is undefined.
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

void Random::Seed(std::uint64_t seed) {
    // The four steps mix different inputs one-to-one, so at most one word can be zero. An all-zero
    // state would produce zeros for ever.
    for (auto& word : s_) word = SplitMix(seed);
}

// xoshiro256**
std::uint64_t Random::NextU64() {
    // Taken from the state before it is stepped.
    const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range uses no draw, so the state stays as it was.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened before subtracting, because the distance between two ints may not fit in an int.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t v;
    // limit is a multiple of span. For span 10 the top six 64-bit values are redrawn, since they
    // would favour the remainders 0 to 5. A call may therefore use more than one draw.
    do v = NextU64();
    while (v >= limit);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(v % span));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 reaches both ends.
    const std::uint32_t bits = static_cast<std::uint32_t>(NextU64() >> 40);
    return static_cast<float>(bits) / 16777215.0f;
}

// Uses one draw even when both ends are equal.
float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

std::uint64_t Random::EntropySeed() {
    try {
        std::random_device device;
        return (static_cast<std::uint64_t>(device()) << 32) ^ device();
    } catch (const std::exception&) {
        // No entropy source: the clock still differs from one launch to the next.
        std::uint64_t t =
            static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
            static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
        // Mixing spreads the few clock bits that change over the whole seed.
        return SplitMix(t);
    }
}

}  // namespace engine
