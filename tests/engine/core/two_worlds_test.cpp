/*
 * Builds more than one World in the same process and checks that seed, input, screen, device and
 * settings stay with the world they were set on. A Witness asks its own world's services once per
 * Update, so its vectors gain one entry per Tick and can be compared frame by frame. Draws replays
 * a seed on a separate generator to give the expected numbers. Input injected between two ticks
 * shows up in the later one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/stored_settings.hpp"
#include "engine/core/world.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using engine::Key;
using engine::Random;
using engine::ScreenOrientation;
using engine::Vec2;
using engine::World;

// What one world's services told a component, frame by frame.
class Witness : public engine::Component {
  public:
    std::vector<bool> backKey, fingerDown;
    std::vector<std::uint64_t> draws;
    std::vector<Vec2> canvas;
    void Update() override {
        backKey.push_back(world().input().KeyDown(Key::Escape));
        fingerDown.push_back(world().input().pointerHeld());
        draws.push_back(world().random().NextU64());
        canvas.push_back(world().screen().canvasSize());
    }
};

std::vector<std::uint64_t> Draws(std::uint64_t seed, int count) {
    Random r(seed);
    std::vector<std::uint64_t> out;
    for (int i = 0; i < count; ++i) out.push_back(r.NextU64());
    return out;
}

// The component lives in the world's object, so the returned pointer is usable only while that
// world exists.
Witness* Populate(World& world) {
    world.CreateScene("Test");
    return world.CreateObject("Witness")->AddComponent<Witness>();
}

// Frames of two worlds interleaved: each sees only its own seed, input, screen, settings file and
// device, exactly as if it ran alone.
TEST(TwoWorlds, RunSideBySideAndShareNoState) {
    // Declared before the worlds so that it is destroyed after them, and their settings files have
    // a folder for as long as they live.
    testsupport::TempFolder folder("zb-two-worlds");
    World a, b;
    a.random().Seed(1);
    b.random().Seed(2);
    a.UseSettingsFile(folder.path() + "/a.json");
    b.UseSettingsFile(folder.path() + "/b.json");
    // The size is given upright and then turned, so the canvas check below expects the sides
    // swapped to 2732 by 2048, against a 1920 by 1080 reference.
    b.screen().SetSize(2048, 2732);
    b.screen().SetOrientation(ScreenOrientation::LandscapeLeft);
    b.device().SetNetworkReachable(false);
    Witness* wa = Populate(a);
    Witness* wb = Populate(b);

    a.Tick(0.02);
    b.Tick(0.02);
    // The key reads as down in the second frame only, while the pointer, never released, stays
    // held in the second and third.
    a.input().InjectKey(Key::Escape);
    b.input().InjectPointerDown({10, 20});
    for (int i = 0; i < 2; ++i) {
        a.Tick(0.02);
        b.Tick(0.02);
    }
    a.settings().SetInt("TopScore", 700);
    b.settings().SetString("name", "Niño");
    a.device().Vibrate(100);

    EXPECT_EQ(wa->backKey, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(wb->backKey, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(wa->fingerDown, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(wb->fingerDown, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(wa->draws, Draws(1, 3)) << "the other world's draws do not advance this one";
    EXPECT_EQ(wb->draws, Draws(2, 3));
    EXPECT_EQ(wa->canvas.back(), (Vec2{1080, 1920}));
    EXPECT_EQ(wb->canvas.back(), engine::Screen::CanvasSizeFor({1920, 1080}, 2732, 2048))
        << "landscape turned the frame of one world only";
    EXPECT_TRUE(a.device().networkReachable());
    EXPECT_FALSE(b.device().networkReachable());
    EXPECT_EQ(a.device().vibrationCount(), 1);
    EXPECT_EQ(b.device().vibrationCount(), 0);
    EXPECT_FALSE(b.settings().HasKey("TopScore"));
    EXPECT_FALSE(a.settings().HasKey("name"));
    // Reading through a new StoredSettings shows that the 700 has reached the file while world a
    // is still alive.
    EXPECT_EQ(engine::StoredSettings(folder.path() + "/a.json").GetInt("TopScore"), 700);
    EXPECT_FALSE(engine::StoredSettings(folder.path() + "/b.json").HasKey("TopScore"));
}

// A world made after another starts from scratch: nothing the first one did carries over.
TEST(TwoWorlds, ALaterWorldStartsFresh) {
    std::vector<std::uint64_t> firstDraws;
    {
        World first;
        first.random().Seed(9);
        // Moves the generator past its seed, so shared state would show in the later world's first
        // draw.
        first.random().NextU64();
        first.input().InjectKeyDown(Key::Space);
        first.screen().SetSize(300, 200);
        first.screen().SetOrientation(ScreenOrientation::LandscapeRight);
        first.Tick(0.02);
        // Without this the KeyHeld check on the later world would prove nothing.
        ASSERT_TRUE(first.input().KeyHeld(Key::Space));
    }
    World later;
    Witness* w = Populate(later);
    later.Tick(0.02);
    EXPECT_FALSE(later.input().KeyHeld(Key::Space));
    EXPECT_EQ(later.screen().orientation(), ScreenOrientation::Portrait);
    EXPECT_EQ(w->canvas.back(), (Vec2{1080, 1920}));
    EXPECT_EQ(w->draws, Draws(1, 1)) << "a new world's generator starts at its default seed";
}

}  // namespace
