// The portrait canvas on screens of other shapes: the frame keeps its size, the canvas keeps its
// aspect and grows to fill the frame, backgrounds reach every edge undistorted, and a tap lands
// on the button drawn under it.
#include <SDL.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "tests/engine/ui/fixture.hpp"

using namespace zbtest;

namespace {

struct ScreenCase {
    int w, h;
    Vec2 canvas;
};

const ScreenCase kScreens[] = {
    {1080, 1920, {1080, 1920}},
    {1080, 2340, {1080, 2340}},
    {1536, 2048, {1440, 1920}},
    {1920, 1080, {1920 * 1920 / 1080.0f, 1920}},
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.w << " x " << c.h;
}

std::string ScreenName(const testing::TestParamInfo<ScreenCase>& info) {
    return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
}

struct Pixels {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    const std::uint8_t* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * w + x) * 4]; }
    bool Is(int x, int y, Color c) const {
        const std::uint8_t* p = at(x, y);
        return std::abs(p[0] - c.r * 255) < 3 && std::abs(p[1] - c.g * 255) < 3 &&
               std::abs(p[2] - c.b * 255) < 3;
    }
};

struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    bool empty() const { return x1 < 0; }
    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }
};

class CanvasScaleTest : public UiTest, public testing::WithParamInterface<ScreenCase> {
protected:
    void SetUp() override {
        UiTest::SetUp();
        WithPlatform(GetParam().w, GetParam().h);
        Start();
    }
    Pixels Grab() {
        Pixels f;
        platform->RenderFrame();
        EXPECT_TRUE(platform->ReadPixels(f.rgba, f.w, f.h));
        return f;
    }
    const std::uint8_t* PixelAt(const Pixels& f, Vec2 canvasPoint) {
        const Vec2 p = platform->CanvasToFrame(canvasPoint);
        return f.at(std::clamp(static_cast<int>(p.x), 0, f.w - 1),
                    std::clamp(static_cast<int>(p.y), 0, f.h - 1));
    }
    static Box Find(const Pixels& f, Color c) {
        Box b;
        for (int y = 0; y < f.h; ++y)
            for (int x = 0; x < f.w; ++x)
                if (f.Is(x, y, c)) {
                    b.x0 = std::min(b.x0, x);
                    b.y0 = std::min(b.y0, y);
                    b.x1 = std::max(b.x1, x);
                    b.y1 = std::max(b.y1, y);
                }
        return b;
    }
    // A left click at a frame pixel, through the same SDL events a mouse sends.
    void ClickAtPixel(int x, int y) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.which = 0;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        }
        Frame();
    }
    GameObject* Stretched(const char* name) {
        GameObject* o = Rect(name, canvas, {0, 0}, {0, 0});
        o->transform().SetAnchorMin({0, 0});
        o->transform().SetAnchorMax({1, 1});
        return o;
    }
};

}  // namespace

TEST_P(CanvasScaleTest, TapsLandOnTheButtonsDrawnUnderThem) {
    const ScreenCase& sc = GetParam();
    const Color grey{0.5f, 0.5f, 0.5f, 1};
    Stretched("Background")->AddComponent<Image>()->color = grey;
    struct Target {
        const char* name;
        Vec2 anchor, position;
        Color color;
        int clicks = 0;
    } targets[] = {
        {"TopRight", {1, 1}, {-120, -120}, {1, 0, 0, 1}},
        {"Centre", {0.5f, 0.5f}, {0, 0}, {0, 1, 0, 1}},
        {"BottomLeft", {0, 0}, {120, 120}, {0, 0, 1, 1}},
    };
    for (Target& t : targets) {
        Image* img = MakeImage(t.name, canvas, t.position, {160, 160}, t.color);
        img->transform().SetAnchorMin(t.anchor);
        img->transform().SetAnchorMax(t.anchor);
        int* clicks = &t.clicks;
        img->gameObject().AddComponent<Button>()->onClick.AddListener([clicks] { ++*clicks; });
    }
    Frame();
    ASSERT_EQ(platform->frameWidth(), sc.w);
    ASSERT_EQ(platform->frameHeight(), sc.h);
    EXPECT_NEAR(canvas->transform().size().x, sc.canvas.x, 0.01f);
    EXPECT_NEAR(canvas->transform().size().y, sc.canvas.y, 0.01f);

    const Pixels f = Grab();
    // The stretched background reaches every corner of the frame: no bars.
    for (auto [x, y] : {std::pair{0, 0}, {sc.w - 1, 0}, {0, sc.h - 1}, {sc.w - 1, sc.h - 1}})
        EXPECT_TRUE(f.Is(x, y, grey)) << "corner " << x << ", " << y;

    const float ppu = platform->pixelsPerUnit();
    const int side = static_cast<int>(std::lround(160 * ppu)),
              inset = static_cast<int>(std::lround(40 * ppu));
    for (Target& t : targets) {
        SCOPED_TRACE(t.name);
        const Box b = Find(f, t.color);
        ASSERT_FALSE(b.empty());
        // Square buttons stay square, at the canvas scale.
        EXPECT_NEAR(b.width(), side, 2);
        EXPECT_NEAR(b.height(), side, 2);
        ClickAtPixel((b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2);
        for (const Target& other : targets) EXPECT_EQ(other.clicks, &other == &t ? 1 : 0) << other.name;
        t.clicks = 0;
    }
    // Buttons anchored to corners sit by the frame's corners, wherever those are.
    const Box tr = Find(f, targets[0].color), bl = Find(f, targets[2].color);
    EXPECT_NEAR(tr.x1, sc.w - 1 - inset, 2);
    EXPECT_NEAR(tr.y0, inset, 2);
    EXPECT_NEAR(bl.x0, inset, 2);
    EXPECT_NEAR(bl.y1, sc.h - 1 - inset, 2);
}

TEST_P(CanvasScaleTest, StretchedPictureKeepsItsShapeAndItsEdgesFillTheRest) {
    const Vec2 cs = GetParam().canvas;
    Image* bg = Stretched("Background")->AddComponent<Image>();
    bg->sprite.path = std::string(ZB_UI_TEST_DATA) + "/backdrop.svg";
    Frame();
    const Pixels f = Grab();
    const Color white{1, 1, 1, 1}, red{1, 0, 0, 1}, blue{0, 0, 1, 1}, green{0, 1, 0, 1};
    const Color yellow{1, 1, 0, 1}, magenta{1, 0, 1, 1};
    auto is = [&](Vec2 p, Color c) {
        const std::uint8_t* px = PixelAt(f, p);
        return std::abs(px[0] - c.r * 255) < 3 && std::abs(px[1] - c.g * 255) < 3 &&
               std::abs(px[2] - c.b * 255) < 3;
    };
    // The picture keeps its reference size in the middle: the stripe is 100 units wide and the
    // edge columns 60, wherever the canvas grew.
    EXPECT_TRUE(is({0, 0}, green));
    EXPECT_TRUE(is({-70, 0}, white));
    EXPECT_TRUE(is({70, 0}, white));
    EXPECT_TRUE(is({-510, 0}, red));
    EXPECT_TRUE(is({-470, 0}, white));
    EXPECT_TRUE(is({510, 0}, blue));
    EXPECT_TRUE(is({0, 930}, yellow));
    EXPECT_TRUE(is({0, -930}, magenta));
    // Beyond it the edges carry on to the canvas edges.
    if (cs.x > 1080) {
        const float mid = (540 + cs.x / 2) / 2;
        EXPECT_TRUE(is({-mid, 0}, red));
        EXPECT_TRUE(is({mid, 0}, blue));
        EXPECT_TRUE(is({-cs.x / 2 + 1, 0}, red));
        EXPECT_TRUE(is({cs.x / 2 - 1, 0}, blue));
    }
    if (cs.y > 1920) {
        const float mid = (960 + cs.y / 2) / 2;
        EXPECT_TRUE(is({0, mid}, yellow));
        EXPECT_TRUE(is({0, -mid}, magenta));
        EXPECT_TRUE(is({-530, mid}, red));
        EXPECT_TRUE(is({0, cs.y / 2 - 1}, yellow));
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasScaleTest, testing::ValuesIn(kScreens), ScreenName);

TEST_F(UiTest, PictureThatDoesNotSpanTheCanvasStretchesOverItsRect) {
    // A tall frame grows the canvas upwards; an image short of the full height is drawn as is.
    WithPlatform(1080, 2340);
    Start();
    Image* img = MakeImage("Panel", canvas, {0, 0}, {1080, 1000});
    img->transform().SetAnchorMin({0, 0.5f});
    img->transform().SetAnchorMax({1, 0.5f});
    img->transform().SetSizeDelta({0, 1000});
    img->sprite.path = std::string(ZB_UI_TEST_DATA) + "/backdrop.svg";
    Frame();
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    platform->RenderFrame();
    ASSERT_TRUE(platform->ReadPixels(rgba, w, h));
    // The top row of the picture lands at the top of the rect, 500 units above the centre.
    const Vec2 p = platform->CanvasToFrame({0, 490});
    const std::uint8_t* px = &rgba[(static_cast<std::size_t>(p.y) * w + static_cast<std::size_t>(p.x)) * 4];
    EXPECT_GT(px[0], 240);
    EXPECT_GT(px[1], 240);
    EXPECT_LT(px[2], 15);
}
