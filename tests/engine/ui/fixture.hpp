/*
 * Builds a fresh world with one scene for each test and offers helpers to add a canvas, place
 * widgets and send touches. Drawing tests call WithPlatform before Start, because Start creates
 * the renderer only when a platform is there. Widgets come after Start, which makes the canvas
 * they fall back to as parent.
 */
#pragma once
// A world with a canvas, the event system and (for drawing tests) a small headless frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/core/paths.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/platform.hpp"
#include "engine/ui/ui.hpp"

namespace zbtest {

using namespace engine;
using namespace engine::ui;

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must be set before a platform is added, so that SDL opens no real display; the 1
        // overrides a value already in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        paths::SetAssetsFolder(ZB_TEST_ASSETS);
        world = std::make_unique<World>();
        world->CreateScene("Test");
    }
    void TearDown() override { world.reset(); }

    // Headless frame of width x height pixels.
    void WithPlatform(int width, int height) {
        platform::PlatformOptions o;
        o.width = width;
        o.height = height;
        platform = &world->AddSystem<platform::Platform>(*world, o);
    }
    void Start() {
        events = &world->AddSystem<EventSystem>(*world);
        if (platform) renderer = &world->AddSystem<UiRenderer>(*world, *platform);
        canvas = world->CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }

    GameObject* Rect(const char* name, GameObject* parent, Vec2 pos, Vec2 size) {
        GameObject* o = world->CreateObject(name, parent ? parent : canvas);
        o->transform().SetAnchoredPosition(pos);
        o->transform().SetSizeDelta(size);
        return o;
    }
    Image* MakeImage(const char* name, GameObject* parent, Vec2 pos, Vec2 size, Color color = Color::White()) {
        auto* img = Rect(name, parent, pos, size)->AddComponent<Image>();
        img->color = color;
        return img;
    }

    void Frame() { world->Tick(1.0 / 60); }
    // Down and up arrive in the same frame, so a click must register without a frame between them.
    void Tap(Vec2 p) {
        world->input().InjectPointerDown(p);
        world->input().InjectPointerUp(p);
        Frame();
    }

    std::unique_ptr<World> world;
    // Owned by the world, so valid only until TearDown resets it.
    platform::Platform* platform = nullptr;
    EventSystem* events = nullptr;
    UiRenderer* renderer = nullptr;
    GameObject* canvas = nullptr;
};

}  // namespace zbtest
