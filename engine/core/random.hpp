#pragma once
// The seedable random generator a world owns. Every draw goes through it, so a seeded
// run repeats exactly; the mapping to ranges is ours, not the standard library's, so the
// sequence is the same on every platform.
#include <array>
#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed);

    // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    // Float in [0, 1].
    float Value();
    std::uint64_t NextU64();
    // Everything the next draws depend on: two generators with equal states draw alike.
    std::array<std::uint64_t, 4> state() const { return {s_[0], s_[1], s_[2], s_[3]}; }

    // A fresh seed from the operating system's entropy, so every launch deals a new game.
    static std::uint64_t EntropySeed();

private:
    std::uint64_t s_[4]{};
};

}  // namespace engine
