#pragma once
// Video pictures to the software renderer's pixels: I420 (BT.601, limited range, each chroma
// sample shared by a 2x2 block) to 32-bit ARGB words, opaque. SIMD where the machine has it;
// every column and row is written, whatever the size.
#include <cstdint>

#include "engine/video/picture.hpp"

namespace engine::video {

// Fills `width` x `height` words (SDL_PIXELFORMAT_ARGB8888) at `dst`, rows `dstPitch` bytes apart.
void I420ToArgb(const Picture& picture, std::uint8_t* dst, int dstPitch);

// One pixel by the same arithmetic, as 0xAARRGGBB (tests check the fast path against it).
std::uint32_t YuvToArgbPixel(std::uint8_t y, std::uint8_t u, std::uint8_t v);

}  // namespace engine::video
