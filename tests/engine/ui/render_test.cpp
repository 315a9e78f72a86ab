#include <SDL_image.h>

#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/engine/ui/fixture.hpp"

using namespace zbtest;

namespace {

// A 270 x 480 frame: a quarter of the canvas in each direction.
class RenderTest : public UiTest {
protected:
    // The world is already started when a test body begins, so the bodies build their scenes at
    // once and do not call Start themselves.
    void SetUp() override {
        UiTest::SetUp();
        WithPlatform(270, 480);
        Start();
    }
    // This type hides the Frame() call that the layout tests use: inside a RenderTest, Frame()
    // would create an empty picture and run nothing. Use Grab, Tick or Advance here.
    struct Frame {
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        // Four bytes per pixel, rows stored one after another. With w = 270, pixel (10, 2) starts
        // at byte (540 + 10) * 4 = 2200. There is no range check, so x and y must lie inside the
        // frame, and the pointer is valid only as long as the Frame it came from.
        const std::uint8_t* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * w + x) * 4]; }
    };
    Frame Grab() {
        Frame f;
        platform->RenderFrame();
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(platform->ReadPixels(f.rgba, f.w, f.h));
        return f;
    }
    // The frame pixel under a canvas point.
    const std::uint8_t* PixelAt(const Frame& f, Vec2 canvasPoint) {
        // At a quarter of the canvas size, the canvas centre {0, 0} falls on frame pixel (135,
        // 240).
        const Vec2 p = platform->CanvasToFrame(canvasPoint);
        return f.at(static_cast<int>(p.x), static_cast<int>(p.y));
    }
};

}  // namespace

TEST_F(RenderTest, WidgetGroupAlphaMultipliesIntoEverythingBelow) {
    GameObject* outer = Rect("Outer", canvas, {0, 0}, {800, 800});
    auto* outerGroup = outer->AddComponent<CanvasGroup>();
    GameObject* inner = Rect("Inner", outer, {0, 0}, {800, 800});
    auto* innerGroup = inner->AddComponent<CanvasGroup>();
    MakeImage("Red", inner, {0, 0}, {400, 400}, {1, 0, 0, 1});
    // The expected red is 255 times both alphas over a black background: 0.5 x 0.5 leaves 63.75,
    // stored as 64. The tolerance of 2 used below absorbs rounding in the blend.
    struct Case {
        float outer, inner;
        int red;
    } cases[] = {{1, 1, 255}, {0.5f, 1, 128}, {0.5f, 0.5f, 64}, {0, 1, 0}};
    for (const auto& c : cases) {
        outerGroup->alpha = c.outer;
        innerGroup->alpha = c.inner;
        const Frame f = Grab();
        EXPECT_NEAR(PixelAt(f, {0, 0})[0], c.red, 2) << c.outer << " x " << c.inner;
        EXPECT_EQ(PixelAt(f, {0, 0})[1], 0);
    }
}

TEST_F(RenderTest, LaterSiblingsAndChildrenDrawOver) {
    Image* under = MakeImage("Under", canvas, {0, 0}, {400, 400}, {1, 0, 0, 1});
    MakeImage("Child", &under->gameObject(), {100, 0}, {200, 400}, {0, 1, 0, 1});
    MakeImage("Over", canvas, {-150, 0}, {100, 400}, {0, 0, 1, 1});
    const Frame f = Grab();
    // Under covers x from -200 to 200, Child 0 to 200 and Over -200 to -100. So -160 must show
    // Over's blue, -20 only Under's red, and 150 the green of Child.
    const std::uint8_t* left = PixelAt(f, {-160, 0});
    const std::uint8_t* middle = PixelAt(f, {-20, 0});
    const std::uint8_t* right = PixelAt(f, {150, 0});
    EXPECT_EQ(left[2], 255);
    EXPECT_EQ(middle[0], 255);
    EXPECT_EQ(right[1], 255);
}

TEST_F(RenderTest, DisabledImageIsHidden) {
    Image* img = MakeImage("Egg", canvas, {0, 0}, {400, 400}, {1, 1, 1, 1});
    img->SetEnabled(false);
    EXPECT_EQ(PixelAt(Grab(), {0, 0})[0], 0);
    img->SetEnabled(true);
    EXPECT_EQ(PixelAt(Grab(), {0, 0})[0], 255);
}

TEST_F(RenderTest, HalfTurnAboutTheVerticalAxisMirrorsThePicture) {
    Image* img = MakeImage("Bird", canvas, {0, 0}, {640, 320});
    img->sprite.path = "test/two_halves.png";
    const Frame plain = Grab();
    img->transform().SetLocalEulerAngles({0, 180, 0});
    const Frame mirrored = Grab();
    // The picture spans frame columns 55..215; compare a row through both halves.
    const Vec2 left = platform->CanvasToFrame({-320, 0}), right = platform->CanvasToFrame({320, 0});
    const int y = static_cast<int>(platform->CanvasToFrame({0, -40}).y);
    // The picture runs from 135 - 80 = 55 to 135 + 80 = 215, so x goes from 57 to 212. The inset
    // keeps mx - 1 and mx + 1 inside the picture at both ends: x = 57 gives mx = 212, and x = 212
    // gives mx = 57.
    const int x0 = static_cast<int>(left.x) + 2, x1 = static_cast<int>(right.x) - 3;
    EXPECT_GT(plain.at(x0, y)[0], 200);  // red on the left
    EXPECT_GT(mirrored.at(x0, y)[2], 200);  // blue on the left once turned
    // Column x of the picture is column (left + right - 1 - x) of its mirror, give or take the
    // one-pixel rounding of texel edges; filtering may blend the one column at the colour seam.
    int mismatched = 0, columns = 0;
    for (int x = x0; x <= x1; ++x, ++columns) {
        const int mx = static_cast<int>(left.x) + static_cast<int>(right.x) - 1 - x;
        // For each of three neighbouring columns d is the largest channel difference, and best
        // keeps the smallest of the three. A column counts as mismatched only if none of its
        // neighbours matches within 8.
        int best = 255;
        for (int dx = -1; dx <= 1; ++dx) {
            int d = 0;
            for (int ch = 0; ch < 3; ++ch) d = std::max(d, std::abs(plain.at(x, y)[ch] - mirrored.at(mx + dx, y)[ch]));
            best = std::min(best, d);
        }
        mismatched += best > 8;
    }
    // 57 to 212 is 156 columns; this guards against a loop that compared little or nothing and so
    // found no mismatch.
    EXPECT_GT(columns, 150);
    EXPECT_LE(mismatched, 2);
}

TEST_F(RenderTest, PanelTurnedEdgeOnDrawsNothing) {
    GameObject* panel = Rect("PanelGameOver", canvas, {0, 0}, {800, 1200});
    panel->AddComponent<Image>()->color = {1, 1, 1, 1};
    MakeImage("Title", panel, {0, 300}, {600, 200}, {1, 1, 0, 1});
    // The title is a child of the panel, so it turns edge-on with it and must vanish too.
    panel->transform().SetLocalEulerAngles({0, -90, 0});
    const Frame f = Grab();
    for (std::size_t i = 0; i < f.rgba.size(); i += 4) {
        // ASSERT stops at the first lit pixel; otherwise a visible panel could report a failure
        // for each of the 129,600 pixels.
        ASSERT_EQ(f.rgba[i] + f.rgba[i + 1] + f.rgba[i + 2], 0) << "pixel " << i / 4;
    }
    // What cannot be seen must not catch input either.
    EXPECT_EQ(events->Raycast({0, 0}), nullptr);
}

TEST_F(RenderTest, UnchangedTextIsNotRasterisedAgain) {
    Text* t = Rect("Score", canvas, {0, 0}, {800, 200})->AddComponent<Text>();
    t->text = "Puntos: 0";
    t->fontSize = 80;
    world->Advance(0.1, 1.0 / 60);
    const int after = platform->texts().rasterCount();
    EXPECT_EQ(after, 1);
    world->Advance(0.1, 1.0 / 60);
    t->color = {1, 1, 1, 0.4f};  // a fade, not a new picture
    t->transform().SetLocalScale({2, 2, 1});
    world->Advance(0.1, 1.0 / 60);
    EXPECT_EQ(platform->texts().rasterCount(), 1);
    t->text = "Puntos: 10";
    world->Advance(0.1, 1.0 / 60);
    EXPECT_EQ(platform->texts().rasterCount(), 2);
    t->transform().SetSizeDelta({400, 200});  // a new wrap width
    world->Advance(0.1, 1.0 / 60);
    EXPECT_EQ(platform->texts().rasterCount(), 3);
    t->color = {1, 0, 0, 0.4f};  // the colour is in the picture
    world->Advance(0.1, 1.0 / 60);
    EXPECT_EQ(platform->texts().rasterCount(), 4);
}

// The colour is drawn into the picture: it shows as it did tinted, and the picture is drawn
// untinted, only faded.
TEST_F(RenderTest, TextShowsInItsColour) {
    MakeImage("Panel", canvas, {0, 0}, {1080, 1920}, {1, 1, 1, 1});
    Text* t = Rect("Label", canvas, {0, 0}, {900, 300})->AddComponent<Text>();
    t->text = "HHHH";
    t->fontSize = 200;
    t->bold = true;
    t->alignment = TextAnchor::MiddleCenter;
    struct Case {
        Color color;
        int r, g, b;  // the most covered pixel
    } cases[] = {{{1, 0, 0, 1}, 255, 0, 0}, {{0, 0.5f, 1, 1}, 0, 128, 255}, {{0, 0, 1, 0.5f}, 128, 128, 255}};
    for (const Case& c : cases) {
        t->color = c.color;
        const Frame f = Grab();
        // The pixel furthest from white.
        int best = -1;
        std::size_t at = 0;
        for (std::size_t i = 0; i < f.rgba.size(); i += 4) {
            const int away = 3 * 255 - f.rgba[i] - f.rgba[i + 1] - f.rgba[i + 2];
            if (away > best) best = away, at = i;
        }
        EXPECT_NEAR(f.rgba[at], c.r, 2);
        EXPECT_NEAR(f.rgba[at + 1], c.g, 2);
        EXPECT_NEAR(f.rgba[at + 2], c.b, 2);
    }
}

// White text on a white panel shows only through its outline; the outline is in the text's one
// picture, which fades with the text and is not made again for it.
TEST_F(RenderTest, AnOutlineDrawsAroundTheGlyphsAndFadesWithTheText) {
    MakeImage("Panel", canvas, {0, 0}, {1080, 1920}, {1, 1, 1, 1});
    Text* t = Rect("Label", canvas, {0, 0}, {900, 300})->AddComponent<Text>();
    t->text = "+4.800";
    t->fontSize = 160;
    t->bold = true;
    t->alignment = TextAnchor::MiddleCenter;
    t->outlineColor = {0.2f, 0.1f, 0.05f, 1};
    // The darkest pixel of the frame, as light: 255 is white.
    const auto darkest = [&] {
        const Frame f = Grab();
        int least = 255;
        for (std::size_t i = 0; i < f.rgba.size(); i += 4)
            least = std::min(least, (f.rgba[i] * 299 + f.rgba[i + 1] * 587 + f.rgba[i + 2] * 114) / 1000);
        return least;
    };
    const auto with = [&](float width, float alpha) {
        t->outlineWidth = width;
        t->color = {1, 1, 1, alpha};
        return darkest();
    };
    const int bare = with(0, 1), outlined = with(12, 1), half = with(12, 0.5f), gone = with(12, 0);
    EXPECT_GE(bare, 250);
    EXPECT_LE(outlined, 70);
    // Half faded, the outline is clearly lighter: no dark ghost of a fading label.
    EXPECT_GT(half, outlined + 30);
    EXPECT_LT(half, 220);
    EXPECT_GE(gone, 250);
    EXPECT_EQ(platform->texts().rasterCount(), 2);  // bare and outlined
    // The panel and one quad: the outline is not drawn as copies of the glyphs.
    with(12, 1);
    EXPECT_EQ(platform->quadsDrawn(), 2);
}

TEST_F(RenderTest, PicturesAreLoadedOnceAcrossFrames) {
    for (int i = 0; i < 20; ++i) MakeImage("Tile", canvas, {0, 0}, {100, 100})->sprite.path = "test/checker.png";
    world->Advance(0.2, 1.0 / 60);
    EXPECT_EQ(platform->textures().loadCount(), 1);
    // All twenty images are still drawn, although they share one loaded picture. The number stays
    // at 20 after many frames, so it is not a running total.
    EXPECT_EQ(renderer->graphicsDrawn(), 20);
}

TEST_F(RenderTest, OrientationSwitchTurnsTheFrameAndTheCanvas) {
    MakeImage("Wide", canvas, {0, 0}, {1800, 100}, {1, 1, 1, 1});
    world->screen().SetOrientation(ScreenOrientation::LandscapeLeft);
    world->Tick(1.0 / 60);
    EXPECT_EQ(platform->frameWidth(), 480);
    EXPECT_EQ(canvas->transform().size(), (Vec2{1920, 1080}));
    // 1800 of 1920 units wide: both ends are drawn in landscape.
    const Frame f = Grab();
    // The bar reaches from -900 to 900, so 880 is just inside it. A portrait canvas ends at 540,
    // and these points would lie outside the frame.
    EXPECT_EQ(PixelAt(f, {-880, 0})[0], 255);
    EXPECT_EQ(PixelAt(f, {880, 0})[0], 255);
}

// A small scene built in code, drawn and compared with a stored picture.
TEST_F(RenderTest, ScreenshotMatchesTheReference) {
    platform->clearColor = {0.15f, 0.2f, 0.3f, 1};
    MakeImage("Header", canvas, {0, 800}, {1080, 240}, {0.95f, 0.55f, 0.1f, 1});
    Text* title = Rect("Title", canvas, {0, 800}, {1000, 200})->AddComponent<Text>();
    // Accented letters and inverted marks take the text drawing beyond plain ASCII.
    title->text = "¡Hola, niño! ¿Jugamos?";
    title->fontSize = 72;
    title->bold = true;
    title->alignment = TextAnchor::MiddleCenter;
    Image* pic = MakeImage("Halves", canvas, {-250, 300}, {400, 200});
    pic->sprite.path = "test/two_halves.png";
    Image* star = MakeImage("Star", canvas, {250, 300}, {400, 200});
    star->sprite.path = "test/star.svg";
    star->preserveAspect = true;
    Image* tilted = MakeImage("Tilted", canvas, {0, -150}, {300, 300});
    tilted->sprite.path = "test/checker.png";
    tilted->transform().SetLocalEulerAngles({0, 0, 30});
    Text* body = Rect("Body", canvas, {0, -600}, {900, 400})->AddComponent<Text>();
    body->text = "Canción, pequeño búho y añejo señor: ¡a bailar!";
    body->fontSize = 56;
    body->alignment = TextAnchor::UpperLeft;
    world->Tick(1.0 / 60);

    const std::string reference = std::string(ZB_UI_TEST_DATA) + "/small_scene.png";
    const std::string shot = (std::filesystem::temp_directory_path() / "zb_ui_small_scene.png").string();
    ASSERT_TRUE(platform->Screenshot(shot));
    // Setting the variable, to whatever value, replaces the reference before the comparison, so
    // such a run compares the new picture with itself.
    if (std::getenv("ZB_UPDATE_REFERENCE")) std::filesystem::copy_file(shot, reference,
                                                                       std::filesystem::copy_options::overwrite_existing);
    SDL_Surface* a = IMG_Load(shot.c_str());
    SDL_Surface* b = IMG_Load(reference.c_str());
    ASSERT_TRUE(a && b) << "missing " << reference;
    // Both are converted to one byte order so they can be compared byte by byte, whatever format
    // each file was loaded in. The conversions are new surfaces and are freed separately from the
    // loaded ones.
    SDL_Surface* ra = SDL_ConvertSurfaceFormat(a, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_Surface* rb = SDL_ConvertSurfaceFormat(b, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_EQ(ra->w, rb->w);
    ASSERT_EQ(ra->h, rb->h);
    int off = 0;
    for (int y = 0; y < ra->h; ++y) {
        // Rows may be padded, so the step from row to row is the pitch and not w * 4.
        const auto* pa = static_cast<const std::uint8_t*>(ra->pixels) + y * ra->pitch;
        const auto* pb = static_cast<const std::uint8_t*>(rb->pixels) + y * rb->pitch;
        // Each channel, alpha included, may differ by up to 6: 100 against 106 passes, 100 against
        // 107 counts, and one such byte fails the test.
        for (int i = 0; i < ra->w * 4; ++i) off += std::abs(pa[i] - pb[i]) > 6;
    }
    EXPECT_EQ(off, 0);
    SDL_FreeSurface(ra);
    SDL_FreeSurface(rb);
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
}

// Pictures go with the last scene that draws them: one scene's own are freed when it unloads,
// what it shares with a scene still loaded stays, and both are drawn as before.
TEST_F(RenderTest, PicturesGoWithTheLastSceneThatDrawsThem) {
    Scene& other = world->CreateScene("Other");
    GameObject* otherCanvas = world->CreateObject("OtherCanvas", nullptr, &other);
    otherCanvas->AddComponent<Canvas>();
    auto picture = [&](GameObject* parent, const char* path, Vec2 at) {
        Image* image = MakeImage(path, parent, at, {200, 200});
        image->sprite = Sprite{path};
    };
    picture(canvas, "test/checker.png", {-300, 0});
    picture(otherCanvas, "test/checker.png", {0, 300});
    picture(otherCanvas, "test/two_halves.png", {300, 0});
    UiTest::Frame();
    platform::TextureCache& textures = platform->textures();
    EXPECT_EQ(textures.size(), 2u);
    const int loads = textures.loadCount();

    world->UnloadSceneAsync("Other");
    UiTest::Frame();
    EXPECT_EQ(textures.size(), 1u);
    UiTest::Frame();
    EXPECT_EQ(textures.loadCount(), loads);  // the shared picture was kept, not read again
    const auto f = Grab();
    EXPECT_GT(PixelAt(f, {-300, 0})[3], 0);
    // With its last scene gone, a picture is read again if a new one asks for it.
    Scene& third = world->CreateScene("Third");
    GameObject* thirdCanvas = world->CreateObject("ThirdCanvas", nullptr, &third);
    thirdCanvas->AddComponent<Canvas>();
    picture(thirdCanvas, "test/two_halves.png", {300, 0});
    UiTest::Frame();
    EXPECT_EQ(textures.loadCount(), loads + 1);
}

// A turned label is turned in its own picture and drawn upright: its ink lies along the turn,
// where the turned quad put it, and the frame draws no turned quad for it.
TEST_F(RenderTest, ATurnedLabelIsDrawnUprightFromATurnedPicture) {
    MakeImage("Panel", canvas, {0, 0}, {1080, 1920}, {1, 1, 1, 1});
    Text* t = Rect("Label", canvas, {0, 0}, {1000, 300})->AddComponent<Text>();
    t->text = "HOLA MUNDO";
    t->fontSize = 100;
    t->bold = true;
    t->wrap = false;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = {0, 0, 0, 1};
    // The ink's count, centre and the direction it runs in (degrees anticlockwise on screen).
    struct Ink {
        double count = 0, x = 0, y = 0, degrees = 0;
    };
    const auto ink = [&] {
        const Frame f = Grab();
        Ink k;
        double sxx = 0, syy = 0, sxy = 0;
        for (int y = 0; y < f.h; ++y)
            for (int x = 0; x < f.w; ++x)
                if (f.at(x, y)[0] < 128) {
                    k.count += 1;
                    k.x += x;
                    k.y += y;
                    sxx += static_cast<double>(x) * x;
                    syy += static_cast<double>(y) * y;
                    sxy += static_cast<double>(x) * y;
                }
        k.x /= k.count;
        k.y /= k.count;
        const double cxx = sxx / k.count - k.x * k.x, cyy = syy / k.count - k.y * k.y,
                     cxy = sxy / k.count - k.x * k.y;
        k.degrees = -0.5 * std::atan2(2 * cxy, cxx - cyy) * 180 / 3.14159265358979;
        return k;
    };
    const Ink flat = ink();
    EXPECT_NEAR(flat.degrees, 0, 1);
    for (const float turn : {30.0f, -20.0f}) {
        SCOPED_TRACE(turn);
        t->transform().SetLocalEulerAngles({0, 0, turn});
        const Ink turned = ink();
        EXPECT_NEAR(turned.degrees, turn, 1.5);
        EXPECT_NEAR(turned.count, flat.count, flat.count * 0.08);
        EXPECT_NEAR(turned.x, flat.x, 2);
        EXPECT_NEAR(turned.y, flat.y, 2);
    }
    const std::string folder =
        (std::filesystem::temp_directory_path() / "zb_render_turned_label").string();
    ASSERT_TRUE(platform->DumpDrawList(folder));
    std::ifstream in(folder + "/draws.txt");
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all.find("geometry"), std::string::npos);
}

// A picture far larger than the frame is rasterised only where the frame shows it, and looks
// just as the whole picture drawn over the same rect does. Where the picture is drawn pixel for
// pixel the two agree to a step of rounding; drawn scaled, the part is resampled from a pixel of
// its own, a fraction of a pixel off the whole's sampling, but never a whole pixel off (which
// shows as a full step along the quadrants' edges).
TEST_F(UiTest, APictureFarLargerThanTheFrameIsRasterisedOnlyWhereItShows) {
    const std::string path = std::string(ZB_UI_TEST_DATA) + "/quadrants.svg";
    struct Case {
        int frameW, frameH;
        Vec2 at, size;
        int tolerance;
        const char* what;
    };
    const Case cases[] = {
        {270, 480, {200, -300}, {3420, 2400}, 1, "reaching past every side"},
        {270, 480, {-1100, 0}, {3420, 2400}, 1, "its right edge on the screen"},
        {270, 480, {0, 1150}, {3420, 2400}, 1, "its lower edge on the screen"},
        {480, 270, {0, 0}, {3420, 2400}, 32, "taller than a wide frame, centred, scaled"},
        // Its part's corner lands a hair off a whole pixel unless placed with care.
        {1920, 1080, {0, 0}, {3420, 2400}, 1, "a wide screen's background"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world = std::make_unique<World>();
        world->CreateScene("Test");
        WithPlatform(c.frameW, c.frameH);
        Start();
        platform->clearColor = {0, 0, 0, 1};
        const float ppu = platform->pixelsPerUnit();
        const int w = static_cast<int>(std::lround(c.size.x * ppu)), h = static_cast<int>(std::lround(c.size.y * ppu));
        Image* image = MakeImage("Huge", canvas, c.at, c.size);
        image->sprite = Sprite{path};
        const auto grab = [&] {
            std::vector<std::uint8_t> rgba;
            int fw = 0, fh = 0;
            platform->RenderFrame();
            EXPECT_TRUE(platform->ReadPixels(rgba, fw, fh));
            return rgba;
        };
        Frame();
        const auto shown = grab();
        const platform::TextureCache& textures = platform->textures();
        EXPECT_LE(textures.pixelsHeld(), static_cast<std::size_t>((c.frameW + 4) * (c.frameH + 4)))
            << "more than the frame was rasterised";
        image->gameObject().SetActive(false);
        Frame();
        // The whole picture stretched over the same rect.
        platform->AddDrawLayer([&](platform::Platform& p) {
            const Vec2 q[4] = {{c.at.x - c.size.x / 2, c.at.y - c.size.y / 2},
                               {c.at.x + c.size.x / 2, c.at.y - c.size.y / 2},
                               {c.at.x + c.size.x / 2, c.at.y + c.size.y / 2},
                               {c.at.x - c.size.x / 2, c.at.y + c.size.y / 2}};
            p.DrawQuad(p.textures().Get(path, w, h), q, Color::White());
        });
        const auto whole = grab();
        ASSERT_EQ(shown.size(), whole.size());
        int differ = 0, worst = 0;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const int d = std::abs(shown[i] - whole[i]);
            differ += d > c.tolerance;
            worst = std::max(worst, d);
        }
        EXPECT_EQ(differ, 0) << "worst by " << worst;
        world.reset();
    }
}

// A picture sliding across the screen asks for a new part every frame; only the last few are kept.
TEST_F(RenderTest, AMovingPictureKeepsOnlyItsLatestParts) {
    Image* image = MakeImage("Huge", canvas, {0, 0}, {3420, 2400});
    image->sprite = Sprite{std::string(ZB_UI_TEST_DATA) + "/quadrants.svg"};
    platform::TextureCache& textures = platform->textures();
    for (int step = 0; step < 12; ++step) {
        image->transform().SetAnchoredPosition({static_cast<float>(step * 40), 0});
        UiTest::Frame();
        Grab();
    }
    EXPECT_EQ(textures.size(), static_cast<std::size_t>(platform::TextureCache::kMostCrops));
    EXPECT_LE(textures.pixelsHeld(), static_cast<std::size_t>(platform::TextureCache::kMostCrops * (270 + 4) * (480 + 4)));
}
