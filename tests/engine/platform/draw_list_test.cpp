/*
 * Draws fixed quads on a 108 x 192 off-screen frame and checks the list of draw calls that
 * DumpDrawList writes to a folder: one text file of calls and a bitmap for the texture they use.
 * The fixture builds a world with a Platform in it, and a test first adds its layer, then dumps,
 * then reads the files back. The frame's own pixels are compared as well, since recording must not
 * alter what is drawn.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/paths.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/platform.hpp"

using namespace engine;
using namespace engine::platform;

namespace {

class DrawListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the Platform is made, because SDL picks its video driver when video starts;
        // the dummy driver needs no display.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        paths::SetAssetsFolder(ZB_TEST_ASSETS);
        world = std::make_unique<World>();
        world->CreateScene("Test");
        PlatformOptions o;
        o.width = 108;
        o.height = 192;
        platform = &world->AddSystem<Platform>(*world, o);
        // One folder per test and process: the tests run side by side, other builds' too.
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        folder = (std::filesystem::temp_directory_path() /
                  ("zb_draw_list_" + std::to_string(::getpid()) + "_" + test)).string();
        // A killed run with the same process id may have left files here, which would be read as
        // this test's output.
        std::filesystem::remove_all(folder);
    }
    void TearDown() override {
        // The world holds the Platform, so the raw platform pointer is dead from here on.
        world.reset();
        std::filesystem::remove_all(folder);
    }

    // A fill, a picture turned, and a tinted part of it upright: the three calls the renderer
    // makes. The tint comes last, so the texture is still tinted when the list is written.
    void DrawThree() {
        const Texture* checker = platform->textures().Get("test/checker.png");
        platform->AddDrawLayer([checker](Platform& p) {
            const Vec2 all[4] = {{-500, -900}, {500, -900}, {500, 900}, {-500, 900}};
            p.DrawQuad(nullptr, all, Color{0.2f, 0.4f, 0.6f, 0.5f});
            const Vec2 turned[4] = {{0, -300}, {300, 0}, {0, 300}, {-300, 0}};
            p.DrawQuad(checker, turned, Color::White());
            const Vec2 upright[4] = {{-200, -200}, {200, -200}, {200, 200}, {-200, 200}};
            p.DrawQuad(*checker, TexelRect{0, 0, 16, 8}, upright, Color{1, 0.5f, 0.5f, 0.8f});
        });
    }

    std::vector<std::uint8_t> Frame() {
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        platform->RenderFrame();
        // EXPECT rather than ASSERT: an ASSERT returns without a value and so does not compile in
        // a function that returns one.
        EXPECT_TRUE(platform->ReadPixels(rgba, w, h));
        return rgba;
    }

    std::unique_ptr<World> world;
    Platform* platform = nullptr;
    std::string folder;
};

std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::uint8_t> Pixels(SDL_Surface* surface) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    std::vector<std::uint8_t> out;
    for (int y = 0; y < argb->h; ++y) {
        // Rows are copied one by one without the padding that pitch may add, so two surfaces of
        // unlike pitch still compare equal.
        const auto* row = static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch;
        out.insert(out.end(), row, row + argb->w * 4);
    }
    SDL_FreeSurface(argb);
    return out;
}

}  // namespace

TEST_F(DrawListTest, EachCallIsWrittenWithTheStateItDrewWith) {
    DrawThree();
    ASSERT_TRUE(platform->DumpDrawList(folder));
    const auto lines = Lines(folder + "/draws.txt");
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "frame 108 192");
    // One texture, written once although drawn twice.
    EXPECT_EQ(lines[1].rfind("texture 0 texture_0.bmp ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind("clear ", 0), 0u) << lines[2];
    // One pixel spans ten layer units, counted from the centre: left edge -500 gives 54 - 50 = 4,
    // top -900 gives 96 - 90 = 6, and the size is 100 x 180. Alpha 0.5 is 127.5, written as 128.
    EXPECT_EQ(lines[3], "fill blend 51 102 153 128 4 6 100 180");
    // Tint and alpha as modulation, the part as the source rectangle, upright and unflipped.
    EXPECT_EQ(lines[5], "copy 0 blend 255 128 128 204 0 0 16 8 34 76 40 40 0 0");
    std::istringstream geometry(lines[4]);
    std::string kind, blend;
    int id = -1, r = 0, g = 0, b = 0, a = 0, vertices = 0;
    geometry >> kind >> id >> blend >> r >> g >> b >> a >> vertices;
    EXPECT_EQ(kind, "geometry");
    EXPECT_EQ(id, 0);
    EXPECT_EQ(vertices, 4);
}

TEST_F(DrawListTest, TexturesAreSavedAsLoadedNotAsLastTinted) {
    DrawThree();
    ASSERT_TRUE(platform->DumpDrawList(folder));
    SDL_Surface* saved = SDL_LoadBMP((folder + "/texture_0.bmp").c_str());
    SDL_Surface* source = IMG_Load((std::string(ZB_TEST_ASSETS) + "/test/checker.png").c_str());
    ASSERT_TRUE(saved && source) << SDL_GetError();
    EXPECT_EQ(Pixels(saved), Pixels(source));
    SDL_FreeSurface(saved);
    SDL_FreeSurface(source);
}

TEST_F(DrawListTest, RecordingLeavesTheFramesAsTheyWere) {
    DrawThree();
    const auto before = Frame();
    ASSERT_TRUE(platform->DumpDrawList(folder));
    EXPECT_EQ(Frame(), before);
    // Only the frame asked for is recorded.
    platform->RenderFrame();
    EXPECT_EQ(Lines(folder + "/draws.txt").size(), 6u);
}

TEST_F(DrawListTest, AFolderThatCannotBeMadeFails) {
    DrawThree();
    // No folder can be created under /proc, even by root, so this fails whoever runs the test.
    EXPECT_FALSE(platform->DumpDrawList("/proc/zb_no/list"));
}
