#pragma once
// One decoded video picture as I420 planes: Y at full size, then U and V at half the width and
// height, rounded up, each with its own pitch. Copies share the planes, which stay valid while
// any copy lives; nothing writes to them once made, so a picture is handed between threads and
// uploaded straight from the decoder's own buffers.
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace engine::video {

struct Picture {
    int width = 0;
    int height = 0;
    std::array<const std::uint8_t*, 3> planes{};
    std::array<int, 3> pitches{};
    // Whatever holds the planes' memory.
    std::shared_ptr<const void> storage;

    bool empty() const { return !storage || width <= 0 || height <= 0; }
    int chromaWidth() const { return (width + 1) / 2; }
    int chromaHeight() const { return (height + 1) / 2; }

    // A picture over packed planes (Y, then U, then V, no padding), which it keeps.
    static Picture FromPacked(std::shared_ptr<const std::vector<std::uint8_t>> packed, int width, int height) {
        Picture p;
        if (!packed || width <= 0 || height <= 0) return p;
        const auto cw = static_cast<std::size_t>((width + 1) / 2), ch = static_cast<std::size_t>((height + 1) / 2);
        const std::size_t luma = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        if (packed->size() < luma + 2 * cw * ch) return p;
        p.width = width;
        p.height = height;
        p.planes = {packed->data(), packed->data() + luma, packed->data() + luma + cw * ch};
        p.pitches = {width, static_cast<int>(cw), static_cast<int>(cw)};
        p.storage = std::move(packed);
        return p;
    }
};

}  // namespace engine::video
