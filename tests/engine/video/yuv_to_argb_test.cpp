/*
 * Checks the picture conversion against the one-pixel function, that function against
 * floating-point arithmetic, and a frame's way through VideoSurface and a texture onto an SDL
 * screen. Planes supplies random input, and its Expected gives the pixel both picture tests
 * compare with. Expected itself calls YuvToArgbPixel, so a wrong colour formula shows in the
 * colour test alone.
 */
#include "engine/video/yuv_to_argb.hpp"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "engine/platform/textures.hpp"
#include "engine/video/video_surface.hpp"

using engine::video::I420ToArgb;
using engine::video::Picture;
using engine::video::YuvToArgbPixel;

namespace {

// Planes with rows longer than the picture (as a decoder's are), filled at random.
struct Planes {
    std::vector<std::uint8_t> bytes;
    Picture picture;
    Planes(int width, int height, int pad, unsigned seed) {
        // Chroma planes are half size, rounded up, so that an odd last column or row still has a
        // sample: a 7x5 picture gets 4x3 chroma.
        const int cw = (width + 1) / 2, ch = (height + 1) / 2;
        const int pitches[3] = {width + pad, cw + pad, cw + pad};
        const std::size_t sizes[3] = {static_cast<std::size_t>(pitches[0]) * height,
                                      static_cast<std::size_t>(pitches[1]) * ch,
                                      static_cast<std::size_t>(pitches[2]) * ch};
        bytes.resize(sizes[0] + sizes[1] + sizes[2]);
        std::mt19937 random(seed);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
        picture.width = width;
        picture.height = height;
        picture.planes = {bytes.data(), bytes.data() + sizes[0], bytes.data() + sizes[0] + sizes[1]};
        picture.pitches = {pitches[0], pitches[1], pitches[2]};
        // The deleter does nothing because the vector owns the memory; bytes must therefore
        // outlive every use of the picture and must not be resized once the plane pointers are
        // taken.
        picture.storage = std::shared_ptr<const void>(bytes.data(), [](const void*) {});
    }
    std::uint32_t Expected(int x, int y) const {
        const Picture& p = picture;
        // Each 2x2 block shares one chroma sample, with no blending between neighbours: in a
        // 7-wide row, x = 6 reads chroma column 3, the last of 4.
        return YuvToArgbPixel(p.planes[0][y * p.pitches[0] + x], p.planes[1][y / 2 * p.pitches[1] + x / 2],
                              p.planes[2][y / 2 * p.pitches[2] + x / 2]);
    }
};

int Exact(double level) {
    return static_cast<int>(std::lround(std::clamp(level, 0.0, 255.0)));
}

}  // namespace

// Every pixel of every size, the right edge and an odd last row above all, comes out as the
// one-pixel arithmetic says, opaque, and nothing past the row's end is written.
TEST(YuvToArgb, EveryColumnAndRowIsWrittenAtAnySize) {
    struct Case {
        int width, height;
    };
    // Widths one either side of 16, 32 and 64 catch mistakes in the leftover pixels of code that
    // works in blocks.
    const Case cases[] = {{854, 480}, {853, 479}, {1, 1}, {2, 2}, {7, 5}, {15, 3}, {17, 9}, {31, 2}, {33, 17},
                          {63, 4}, {65, 3}, {96, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const Planes planes(c.width, c.height, 13, static_cast<unsigned>(c.width * 31 + c.height));
        constexpr std::uint32_t kCanary = 0x5A5A5A5A;
        // Three spare words a row hold the canary: a 7-wide picture gets 10 words, a pitch of 40
        // bytes, and words 7 to 9 must stay untouched.
        const int wordsPerRow = c.width + 3;
        std::vector<std::uint32_t> out(static_cast<std::size_t>(wordsPerRow) * c.height, kCanary);
        I420ToArgb(planes.picture, reinterpret_cast<std::uint8_t*>(out.data()), wordsPerRow * 4);
        int wrong = 0;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const std::uint32_t got = out[static_cast<std::size_t>(y * wordsPerRow + x)];
                // The short circuit raises wrong for mismatches alone; the first three are printed
                // and the rest only counted.
                if (got != planes.Expected(x, y) && wrong++ < 3)
                    ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << got << " not "
                                  << planes.Expected(x, y);
            }
            for (int x = c.width; x < wordsPerRow; ++x)
                EXPECT_EQ(out[static_cast<std::size_t>(y * wordsPerRow + x)], kCanary) << "past row " << y;
        }
        EXPECT_EQ(wrong, 0);
    }
}

// BT.601, limited range: within a level of the exact conversion everywhere, black and white exact.
TEST(YuvToArgb, ColoursAreBt601LimitedRange) {
    EXPECT_EQ(YuvToArgbPixel(16, 128, 128), 0xFF000000u);
    EXPECT_EQ(YuvToArgbPixel(235, 128, 128), 0xFFFFFFFFu);
    // Luma outside 16 to 235 has to clamp: 0 works out at about -18.6 and 255 at about 278.3.
    EXPECT_EQ(YuvToArgbPixel(0, 128, 128), 0xFF000000u);
    EXPECT_EQ(YuvToArgbPixel(255, 128, 128), 0xFFFFFFFFu);
    int worst = 0;
    for (int y = 0; y < 256; ++y)
        for (int u = 0; u < 256; u += 3)
            for (int v = 0; v < 256; v += 3) {
                const double l = (y - 16) * 255.0 / 219.0;
                // For y 81, u 90, v 240, l is about 75.7, red comes to 254.4 and rounds to 254,
                // and green and blue fall just below zero and clamp to 0.
                const int r = Exact(l + 1.596027 * (v - 128));
                const int g = Exact(l - 0.391762 * (u - 128) - 0.812968 * (v - 128));
                const int b = Exact(l + 2.017232 * (u - 128));
                const std::uint32_t got = YuvToArgbPixel(static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(u),
                                                         static_cast<std::uint8_t>(v));
                worst = std::max({worst, std::abs(static_cast<int>(got >> 16 & 0xFF) - r),
                                  std::abs(static_cast<int>(got >> 8 & 0xFF) - g),
                                  std::abs(static_cast<int>(got & 0xFF) - b)});
                ASSERT_EQ(got >> 24, 0xFFu);
            }
    EXPECT_LE(worst, 1);
}

// The surface's upload into a software renderer, drawn to the screen: the frame's right edge is
// opaque and right, and the texture is filled again only for a new frame.
TEST(YuvToArgb, TheSurfaceUploadsNewFramesWholeIntoASoftwareRenderer) {
    constexpr int kWidth = 854, kHeight = 480;
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(screen);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(screen);
    ASSERT_TRUE(renderer);
    {
        // The inner block ends the cache and the surface before the renderer they draw on is
        // destroyed.
        engine::platform::TextureCache cache(renderer);
        engine::video::VideoSurface surface;
        const Planes planes(kWidth, kHeight, 32, 7);
        surface.SetFrame(planes.picture);
        const engine::platform::Texture* tex = surface.Upload(cache);
        ASSERT_TRUE(tex);
        EXPECT_TRUE(tex->opaque);
        const std::uint64_t serial = tex->serial;
        EXPECT_EQ(surface.Upload(cache)->serial, serial) << "the same frame uploaded again";

        // Clearing to alpha 0 makes a pixel the copy misses differ from Expected, whose alpha is
        // 0xFF.
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderClear(renderer);
        ASSERT_EQ(SDL_RenderCopy(renderer, tex->handle, nullptr, nullptr), 0);
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = kWidth - 16; x < kWidth; ++x) {
                std::uint32_t got;
                // Rows are stepped by the screen's own pitch, which may be longer than 854 * 4
                // bytes.
                std::memcpy(&got, static_cast<const std::uint8_t*>(screen->pixels) + y * screen->pitch + x * 4, 4);
                if (got != planes.Expected(x, y) && wrong++ < 3)
                    ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << got << " not "
                                  << planes.Expected(x, y);
            }
        EXPECT_EQ(wrong, 0);

        // Another seed and no padding change both the content and the pitches while the size stays
        // the same.
        const Planes next(kWidth, kHeight, 0, 8);
        surface.SetFrame(next.picture);
        EXPECT_NE(surface.Upload(cache)->serial, serial);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(screen);
}
