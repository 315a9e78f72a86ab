/*
 * Tests the platform layer without a real display: input, frame and canvas sizes, window handling,
 * the texture and text caches, and drawing. SetUp prepares just the world; a test then adds the
 * Platform with the size or window it needs. Injected input and SDL events are queued first and
 * take effect in the next tick, so the tests inject, tick and then look. Several tests rely on the
 * counters the caches and the renderer keep, which show work that was saved or skipped.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/paths.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/platform.hpp"

using namespace engine;
using namespace engine::platform;

namespace {

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        paths::SetAssetsFolder(ZB_TEST_ASSETS);
        world = std::make_unique<World>();
        world->CreateScene("Test");
    }
    void TearDown() override { world.reset(); }
    // The reference belongs to the current world and ends with it, so a test that replaces the
    // world has to call this again.
    Platform& MakePlatform(int w = 108, int h = 192) {
        PlatformOptions o;
        o.width = w;
        o.height = h;
        return world->AddSystem<Platform>(*world, o);
    }
    std::unique_ptr<World> world;
};

// Records what the key queries said during each frame's update.
class KeyProbe : public Component {
public:
    // One entry per update, so the index is the number of the tick.
    std::vector<bool> escapeDown, letterDown, letterHeld;
    void Update() override {
        escapeDown.push_back(world().input().KeyDown(Key::Escape));
        letterDown.push_back(world().input().KeyDown('a'));
        letterHeld.push_back(world().input().KeyHeld('a'));
    }
};

}  // namespace

TEST_F(PlatformTest, KeyWentDownLastsExactlyOneFrame) {
    MakePlatform();
    auto* probe = world->CreateObject("Probe")->AddComponent<KeyProbe>();
    world->Tick(1.0 / 60);
    // The first tick ran without keys, so these presses belong to index 1 of the lists. Held stays
    // true through index 2 and drops at index 3, after the key is released.
    world->input().InjectKey(Key::Escape);
    world->input().InjectKeyDown('A');  // letters are one key whatever the case
    world->Tick(1.0 / 60);
    world->Tick(1.0 / 60);
    world->input().InjectKeyUp('a');
    world->Tick(1.0 / 60);
    EXPECT_EQ(probe->escapeDown, (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(probe->letterDown, (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(probe->letterHeld, (std::vector<bool>{false, true, true, false}));
}

TEST_F(PlatformTest, InjectedPointerIsRaisedInTheInputPhaseOnly) {
    MakePlatform();
    std::vector<PointerInput> seen;
    const auto token = world->input().pointer.Subscribe([&](const PointerInput& p) { seen.push_back(p); });
    world->input().InjectPointerMove({1, 1});  // not pressed: not a widget event
    // Down and the move after it are queued and come out in this order during the tick. With the
    // earlier unpressed move left out, two events remain.
    world->input().InjectPointerDown({10, 20});
    world->input().InjectPointerMove({30, 40});
    EXPECT_TRUE(seen.empty());
    world->Tick(1.0 / 60);
    world->input().pointer.Unsubscribe(token);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].phase, PointerPhase::Down);
    EXPECT_EQ(seen[1].position, (Vec2{30, 40}));
    // No release was injected, so the pointer still counts as held after the tick.
    EXPECT_TRUE(world->input().pointerHeld());
}

// A frame that matches the app's orientation turns with it: 108 by 192 becomes 192 by 108, and the
// canvas swaps its sides too.
TEST_F(PlatformTest, OrientationSwapsCanvasAndFrame) {
    Platform& p = MakePlatform(108, 192);
    Screen& s = world->screen();
    EXPECT_EQ(s.canvasSize(), (Vec2{1080, 1920}));
    s.SetOrientation(ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(s.canvasSize(), (Vec2{1920, 1080}));
    EXPECT_EQ(p.frameWidth(), 192);
    EXPECT_EQ(p.frameHeight(), 108);
    EXPECT_EQ(s.width(), 192);
    // Landscape to landscape keeps the frame.
    s.SetOrientation(ScreenOrientation::LandscapeRight);
    EXPECT_EQ(p.frameWidth(), 192);
    s.SetOrientation(ScreenOrientation::Portrait);
    EXPECT_EQ(s.canvasSize(), (Vec2{1080, 1920}));
    EXPECT_EQ(p.frameWidth(), 108);
    EXPECT_EQ(p.frameHeight(), 192);
}

TEST(Screen, CanvasMatchesTheFramesWidthOrHeightAndGrowsAlongTheOther) {
    const Vec2 portrait{1080, 1920}, landscape{1920, 1080};
    // The expected canvas is the frame divided by the smaller of the two ratios of frame to
    // reference, so the whole reference fits. For 1536 by 2048 the ratios are 1.42 and 1.07;
    // dividing by 2048 / 1920 gives 1440 by 1920. For 1080 by 2340 the ratios are 1 and 1.22, and
    // the canvas stays 1080 wide and grows to 2340. A frame of zero size gives the reference
    // itself.
    struct Case {
        Vec2 reference;
        int w, h;
        Vec2 canvas;
    } cases[] = {
        {portrait, 1080, 1920, {1080, 1920}},
        {portrait, 540, 960, {1080, 1920}},
        {portrait, 1080, 2340, {1080, 2340}},  // a tall phone: matches the width
        {portrait, 1536, 2048, {1440, 1920}},  // a tablet: matches the height
        {portrait, 1920, 1080, {1920 * 1920 / 1080.0f, 1920}},
        {landscape, 1920, 1080, {1920, 1080}},
        {landscape, 2340, 1080, {2340, 1080}},
        {landscape, 1080, 1920, {1920, 1920 * 1920 / 1080.0f}},
        {portrait, 0, 0, {1080, 1920}},  // no frame yet
    };
    for (const auto& c : cases) {
        const Vec2 got = Screen::CanvasSizeFor(c.reference, c.w, c.h);
        EXPECT_NEAR(got.x, c.canvas.x, 0.01f) << c.w << " x " << c.h;
        EXPECT_NEAR(got.y, c.canvas.y, 0.01f) << c.w << " x " << c.h;
    }
}

TEST_F(PlatformTest, CanvasFillsTheFrameAndTouchesMapBackThroughTheSameScale) {
    struct Case {
        int w, h;
    } cases[] = {{1080, 1920}, {1080, 2340}, {1536, 2048}, {1920, 1080}, {200, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        // A fresh world for each size, since the platform belongs to the world. The assignment
        // destroys the previous one, so nothing from an earlier round may be kept.
        world = std::make_unique<World>();
        Platform& p = MakePlatform(c.w, c.h);
        // The frame keeps the size it was given, even across the portrait app.
        ASSERT_EQ(p.frameWidth(), c.w);
        ASSERT_EQ(p.frameHeight(), c.h);
        const Vec2 cs = p.canvasSize();
        // For the 200 by 200 frame the scale is 200 / 1920, and the canvas comes out as 1920 by
        // 1920.
        const float s = p.pixelsPerUnit();
        // One scale for both axes: nothing is stretched.
        EXPECT_NEAR(cs.x * s, c.w, 0.01f);
        EXPECT_NEAR(cs.y * s, c.h, 0.01f);
        // The frame's corners are the canvas corners: no bars.
        const Vec2 topLeft = p.FrameToCanvas({0, 0});
        const Vec2 bottomRight = p.FrameToCanvas({static_cast<float>(c.w), static_cast<float>(c.h)});
        EXPECT_NEAR(topLeft.x, -cs.x / 2, 0.01f);
        // The frame counts y downwards from the top and the canvas upwards from its centre, so the
        // frame's top edge has the positive y.
        EXPECT_NEAR(topLeft.y, cs.y / 2, 0.01f);
        EXPECT_NEAR(bottomRight.x, cs.x / 2, 0.01f);
        EXPECT_NEAR(bottomRight.y, -cs.y / 2, 0.01f);
        const Vec2 centre = p.FrameToCanvas({c.w / 2.0f, c.h / 2.0f});
        EXPECT_NEAR(centre.x, 0, 0.01f);
        EXPECT_NEAR(centre.y, 0, 0.01f);
        const Vec2 again = p.CanvasToFrame(p.FrameToCanvas({37, 151}));
        EXPECT_NEAR(again.x, 37, 1e-2);
        EXPECT_NEAR(again.y, 151, 1e-2);
    }
}

TEST_F(PlatformTest, AFrameThatStartsAcrossTheOrientationNeverTurns) {
    // A landscape monitor showing the portrait app: the video view's landscape and the way back
    // leave the frame as it is.
    Platform& p = MakePlatform(192, 108);
    // The frame is wider than high while the app is still portrait. Unlike a frame that starts out
    // matching, it keeps its sides through both changes.
    Screen& s = world->screen();
    EXPECT_EQ(p.frameWidth(), 192);
    for (ScreenOrientation o : {ScreenOrientation::LandscapeLeft, ScreenOrientation::Portrait}) {
        s.SetOrientation(o);
        EXPECT_EQ(p.frameWidth(), 192);
        EXPECT_EQ(p.frameHeight(), 108);
        EXPECT_EQ(s.width(), 192);
    }
}

// A window on SDL's dummy driver: sized, resized and made full screen as a desktop would.
class WindowTest : public PlatformTest {
protected:
    Platform& MakeWindow(int w, int h) {
        PlatformOptions o;
        o.mode = DisplayMode::Window;
        o.width = w;
        o.height = h;
        o.iconPath = "test/star.svg";
        Platform& p = world->AddSystem<Platform>(*world, o);
        // FAIL and ASSERT need a function that returns void, so this records the failure and goes
        // on. The tests therefore assert the window again before they use it.
        if (!p.window()) ADD_FAILURE() << "no window on the dummy driver";
        return p;
    }
    static void Press(SDL_Keycode key) {
        // The events go through SDL's own queue, unlike the injected keys above, so the platform's
        // event handling is tested too. They wait there until the next tick.
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.sym = key;
            SDL_PushEvent(&e);
        }
    }
};

TEST_F(WindowTest, AResizedWindowLaysTheCanvasOutOnItsNewSize) {
    Platform& p = MakeWindow(270, 480);
    ASSERT_TRUE(p.window());
    EXPECT_STREQ(SDL_GetWindowTitle(p.window()), "Zumbalo");
    EXPECT_EQ(p.frameWidth(), 270);
    // The platform takes up the new size during the tick, so the frame is checked after it.
    SDL_SetWindowSize(p.window(), 600, 480);
    world->Tick(1.0 / 60);
    EXPECT_EQ(p.frameWidth(), 600);
    EXPECT_EQ(p.frameHeight(), 480);
    EXPECT_EQ(world->screen().width(), 600);
    // The whole portrait reference stays in view, undistorted, and the canvas widens to fill.
    EXPECT_NEAR(p.canvasSize().y, 1920, 0.01f);
    // The height sets the scale: 480 / 1920 = 0.25 is less than 600 / 1080 = 0.56. The width then
    // covers 600 / 0.25 = 2400 units.
    EXPECT_NEAR(p.canvasSize().x, 1920 * 600 / 480.0f, 0.01f);
    EXPECT_NEAR(p.pixelsPerUnit(), 480 / 1920.0f, 1e-5);
}

TEST_F(WindowTest, AWindowMadeWideStaysWideWhenTheAppTurns) {
    // The user chose the window's shape; the landscape video and the way back keep it.
    Platform& p = MakeWindow(270, 480);
    ASSERT_TRUE(p.window());
    SDL_SetWindowSize(p.window(), 640, 360);
    world->Tick(1.0 / 60);
    for (ScreenOrientation o : {ScreenOrientation::LandscapeLeft, ScreenOrientation::Portrait}) {
        world->screen().SetOrientation(o);
        world->Tick(1.0 / 60);
        // A frame that followed the app would be 360 by 640 after the way back to portrait.
        EXPECT_EQ(p.frameWidth(), 640);
        EXPECT_EQ(p.frameHeight(), 360);
    }
}

TEST_F(WindowTest, F11TogglesFullScreenAndEscapeIsTheBackKey) {
    Platform& p = MakeWindow(270, 480);
    ASSERT_TRUE(p.window());
    // Added before the first key press, so that it would also notice an F11 passed on to the app.
    auto* probe = world->CreateObject("Probe")->AddComponent<KeyProbe>();
    Press(SDLK_F11);
    world->Tick(1.0 / 60);
    EXPECT_TRUE(p.fullScreen());
    SDL_DisplayMode display{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &display), 0);
    EXPECT_EQ(p.frameWidth(), display.w);
    EXPECT_EQ(p.frameHeight(), display.h);
    // (The dummy driver does not give the window its old size back; a desktop's does.)
    Press(SDLK_F11);
    world->Tick(1.0 / 60);
    EXPECT_FALSE(p.fullScreen());
    Press(SDLK_ESCAPE);
    world->Tick(1.0 / 60);
    // F11 belongs to the window: the app only ever saw the escape key.
    EXPECT_EQ(probe->escapeDown, (std::vector<bool>{false, false, true}));
}

TEST_F(PlatformTest, MissingPictureLogsOnceAndDrawsAPlaceholder) {
    Platform& p = MakePlatform();
    int errors = 0;
    const int listener = log::AddListener([&](log::Level l, std::string_view) { errors += l == log::Level::Error; });
    const Texture* a = p.textures().Get("test/does_not_exist.png");
    const Texture* b = p.textures().Get("test/does_not_exist.png");
    log::RemoveListener(listener);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->placeholder);
    EXPECT_EQ(a, b);
    EXPECT_EQ(errors, 1);
    // The failed load counts as one, and its placeholder is kept under the path. The second
    // request finds it there and neither tries nor logs again.
    EXPECT_EQ(p.textures().loadCount(), 1);
}

TEST_F(PlatformTest, PicturesLoadOncePerPathAndSvgPerSize) {
    Platform& p = MakePlatform();
    const Texture* png = p.textures().Get("test/two_halves.png", 10, 10);
    ASSERT_NE(png, nullptr);
    EXPECT_FALSE(png->placeholder);
    EXPECT_EQ(png->width, 64);
    EXPECT_EQ(png->height, 32);
    // A bitmap does not depend on the size asked for.
    EXPECT_EQ(p.textures().Get("test/two_halves.png", 20, 20), png);
    const Texture* small = p.textures().Get("test/star.svg", 40, 40);
    const Texture* big = p.textures().Get("test/star.svg", 120, 120);
    ASSERT_FALSE(small->placeholder);
    // The rasteriser may round a scaled size up by a pixel.
    EXPECT_NEAR(small->width, 40, 1);
    EXPECT_NEAR(big->width, 120, 1);
    EXPECT_EQ(p.textures().Get("test/star.svg", 40, 40), small);
    // The bitmap once and the star once for each of its two sizes; the repeated requests add
    // nothing.
    EXPECT_EQ(p.textures().loadCount(), 3);
}

TEST_F(PlatformTest, TextRasterisesOnlyWhenItsStyleChanges) {
    Platform& p = MakePlatform();
    TextStyle style;
    style.text = "¡Hola, niño! ¿Qué tal?";
    style.pixelSize = 20;
    ASSERT_NE(p.texts().Get(style), nullptr);
    p.texts().Get(style);
    // The second request with the same style comes from the cache.
    EXPECT_EQ(p.texts().rasterCount(), 1);
    struct Case {
        const char* what;
        void (*change)(TextStyle&);
    } cases[] = {
        {"text", [](TextStyle& s) { s.text += "!"; }},
        {"size", [](TextStyle& s) { s.pixelSize = 24; }},
        {"font", [](TextStyle& s) { s.bold = true; }},
        {"wrap width", [](TextStyle& s) { s.wrapWidth = 60; }},
    };
    int expected = 1;
    for (const auto& c : cases) {
        // The changes pile up on one style, so each case differs from the one before in a single
        // property. Two requests follow, and the count may rise by just one.
        c.change(style);
        p.texts().Get(style);
        p.texts().Get(style);
        EXPECT_EQ(p.texts().rasterCount(), ++expected) << c.what;
    }
}

TEST_F(PlatformTest, WrappedTextBreaksIntoLines) {
    Platform& p = MakePlatform();
    TextStyle style;
    style.text = "uno dos tres cuatro";
    style.pixelSize = 20;
    const Texture* line = p.texts().Get(style);
    style.wrapWidth = 50;
    const Texture* wrapped = p.texts().Get(style);
    ASSERT_TRUE(line && wrapped);
    // At 50 pixels the four words no longer fit on one line, and at least three lines are
    // required. The first texture is still read here, so it has to stay valid while other styles
    // are made.
    EXPECT_GE(wrapped->height, 3 * line->height);
    style.lineSpacing = 2;
    const Texture* spaced = p.texts().Get(style);
    // Doubled spacing need not double the height, so the bound asks for more than one and a half
    // times.
    EXPECT_GT(spaced->height, wrapped->height * 3 / 2);
}

TEST_F(PlatformTest, ScreenshotWritesTheFrame) {
    Platform& p = MakePlatform(108, 192);
    p.clearColor = {0, 1, 0, 1};
    const std::string file = (std::filesystem::temp_directory_path() / "zb_platform_shot/frame.png").string();
    std::filesystem::remove(file);
    // No frame is rendered beforehand; the screenshot has to draw one itself and make the missing
    // folder.
    ASSERT_TRUE(p.Screenshot(file));
    SDL_Surface* s = IMG_Load(file.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 108);
    EXPECT_EQ(s->h, 192);
    // RGBA32 means red, green, blue, alpha in byte order on any machine, so px[0] is red and px[1]
    // is green.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    const auto* px = static_cast<const std::uint8_t*>(rgba->pixels);
    EXPECT_EQ(px[0], 0);
    EXPECT_EQ(px[1], 255);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(s);
    // A folder that cannot be made is an error, not a crash.
    EXPECT_FALSE(p.Screenshot("/proc/zb_no/frame.png"));
}

TEST_F(PlatformTest, QuadsWithoutAreaDrawNothing) {
    Platform& p = MakePlatform(108, 192);
    int layer = p.AddDrawLayer([](Platform& pl) {
        // The corners coincide in pairs, which leaves a line of no width. It must be skipped
        // without being counted, so the square alone makes up the count of 1.
        const Vec2 flat[4] = {{0, -100}, {0, -100}, {0, 100}, {0, 100}};
        pl.DrawQuad(nullptr, flat, Color::White());
        const Vec2 square[4] = {{-100, -100}, {100, -100}, {100, 100}, {-100, 100}};
        pl.DrawQuad(nullptr, square, Color::White());
    });
    p.RenderFrame();
    EXPECT_EQ(p.quadsDrawn(), 1);
    p.RemoveDrawLayer(layer);
    p.RenderFrame();
    // The count covers the last frame and starts again with each one, so without the layer it is
    // 0.
    EXPECT_EQ(p.quadsDrawn(), 0);
}
