#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/paths.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/platform.hpp"

using namespace engine;
using namespace engine::platform;

namespace {

// A layer that draws a picture at a place the test moves, over a fill.
class StillFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        paths::SetAssetsFolder(ZB_TEST_ASSETS);
        world = std::make_unique<World>();
        world->CreateScene("Test");
        PlatformOptions o;
        o.width = 108;
        o.height = 192;
        platform = &world->AddSystem<Platform>(*world, o);
        picture = platform->textures().Get("test/checker.png");
        platform->AddDrawLayer([this](Platform& p) {
            const Vec2 all[4] = {{-540, -960}, {540, -960}, {540, 960}, {-540, 960}};
            p.DrawQuad(nullptr, all, Color{0.2f, 0.3f, 0.4f, 0.5f});
            const Vec2 box[4] = {{x, 0}, {x + 200, 0}, {x + 200, 200}, {x, 200}};
            p.DrawQuad(texture ? texture : picture, box, Color{1, 1, 1, alpha});
        });
    }
    void TearDown() override { world.reset(); }

    std::vector<std::uint8_t> Pixels() {
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(platform->ReadPixels(rgba, w, h));
        return rgba;
    }

    std::unique_ptr<World> world;
    Platform* platform = nullptr;
    const Texture* picture = nullptr;
    const Texture* texture = nullptr;
    float x = -100;
    float alpha = 1;
};

}  // namespace

TEST_F(StillFrameTest, OnlyFramesThatChangeAreDrawnAndPresented) {
    world->Tick(1.0 / 60);
    ASSERT_EQ(platform->framesPresented(), 1u);
    const std::uint64_t drawn = platform->framesDrawn();
    for (int i = 0; i < 5; ++i) world->Tick(1.0 / 60);
    EXPECT_EQ(platform->framesPresented(), 1u);
    EXPECT_EQ(platform->framesDrawn(), drawn);
    EXPECT_TRUE(platform->lastFrameStill());
    // Every frame still walks the layers: a change is seen the frame it happens.
    EXPECT_EQ(platform->quadsDrawn(), 2);

    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const std::vector<Change> changes = {
        {"a quad moves", [this] { x += 1; }},
        {"a quad fades", [this] { alpha = 0.5f; }},
        {"the clear colour", [this] { platform->clearColor = {1, 0, 0, 1}; }},
        {"another picture", [this] { texture = platform->textures().Get("test/two_halves.png"); }},
        {"the screen forgotten", [this] { platform->InvalidatePresented(); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        const std::uint64_t before = platform->framesPresented();
        c.make();
        world->Tick(1.0 / 60);
        EXPECT_EQ(platform->framesPresented(), before + 1);
        EXPECT_FALSE(platform->lastFrameStill());
        world->Tick(1.0 / 60);
        EXPECT_EQ(platform->framesPresented(), before + 1);
    }
}

// A stream refilled in place keeps its texture: its new pixels must still reach the screen.
TEST_F(StillFrameTest, ARefilledStreamIsDrawnAgain) {
    std::vector<std::uint8_t> rgba(16 * 16 * 4, 255);
    const int key = 0;
    texture = platform->textures().UpdateStream(&key, rgba.data(), 16, 16);
    ASSERT_NE(texture, nullptr);
    world->Tick(1.0 / 60);
    const auto white = Pixels();
    world->Tick(1.0 / 60);
    ASSERT_TRUE(platform->lastFrameStill());
    for (std::size_t i = 0; i < rgba.size(); i += 4) rgba[i] = 0;  // no red
    const Texture* again = platform->textures().UpdateStream(&key, rgba.data(), 16, 16);
    ASSERT_EQ(again, texture);
    world->Tick(1.0 / 60);
    EXPECT_FALSE(platform->lastFrameStill());
    EXPECT_NE(Pixels(), white);
}

// Tests and scripts read the frame after frames that presented nothing: it must be the picture.
TEST_F(StillFrameTest, AScreenshotAfterStillFramesHoldsThePicture) {
    world->Tick(1.0 / 60);
    platform->RenderFrame();
    const auto first = Pixels();
    for (int i = 0; i < 3; ++i) world->Tick(1.0 / 60);
    const std::string file = (std::filesystem::temp_directory_path() / "zb_still_frame/shot.png").string();
    std::filesystem::remove(file);
    ASSERT_TRUE(platform->Screenshot(file));
    SDL_Surface* s = IMG_Load(file.c_str());
    ASSERT_NE(s, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    const auto* px = static_cast<const std::uint8_t*>(rgba->pixels);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), px));
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(s);
    // A change drawn for a read is presented at the next frame all the same.
    x += 10;
    platform->RenderFrame();
    const std::uint64_t presented = platform->framesPresented();
    world->Tick(1.0 / 60);
    EXPECT_EQ(platform->framesPresented(), presented + 1);
}

// An opaque picture over the whole frame hides the clear and all under it: they are skipped,
// and the frame is the same as when they are drawn.
TEST_F(StillFrameTest, WhatAFullFramePictureHidesIsNotDrawn) {
    const Texture* cover = platform->textures().Get("test/checker.png");
    ASSERT_TRUE(cover->opaque);
    bool covering = false;
    platform->AddDrawLayer([&](Platform& p) {
        const Vec2 all[4] = {{-541, -961}, {541, -961}, {541, 961}, {-541, 961}};
        if (covering) p.DrawQuad(cover, all, Color::White());
    });
    platform->RenderFrame();
    covering = true;
    platform->RenderFrame();
    const auto skipped = Pixels();
    // The same frame drawn call by call: the list keeps no clear.
    const std::string folder = (std::filesystem::temp_directory_path() / "zb_still_frame_cover").string();
    ASSERT_TRUE(platform->DumpDrawList(folder));
    EXPECT_EQ(Pixels(), skipped);
    std::ifstream in(folder + "/draws.txt");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all.find("clear"), std::string::npos);
    EXPECT_EQ(all.find("fill"), std::string::npos);
}

// Quads under 8 of 255 change no pixel by more than a shade: they are left out.
TEST_F(StillFrameTest, NearlyInvisibleQuadsAreLeftOut) {
    alpha = 7.0f / 255;
    platform->RenderFrame();
    EXPECT_EQ(platform->quadsDrawn(), 1);
    alpha = 8.0f / 255;
    platform->RenderFrame();
    EXPECT_EQ(platform->quadsDrawn(), 2);
}
