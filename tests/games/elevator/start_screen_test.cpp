// The start screen is drawn cheaply: the dimmed building is one opaque picture, not the
// building and a translucent layer over the whole screen, and every picture on it is rasterised
// at the size it is shown, so none is resampled every frame. The pictures that make this so
// must still look as what they replace did.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/svg_rasteriser.hpp"
#include "host/app.hpp"
#include "tests/support/drawn_quads.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Width and height from a BMP's header.
bool BmpSize(const fs::path& file, int& w, int& h) {
    const std::string head = ReadAll(file).substr(0, 26);
    if (head.size() < 26 || head[0] != 'B' || head[1] != 'M') return false;
    const auto int32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(head[at + static_cast<std::size_t>(i)]);
        return static_cast<std::int32_t>(v);
    };
    w = int32(18);
    h = std::abs(int32(22));
    return true;
}

struct Size {
    int width, height;
};
void PrintTo(const Size& s, std::ostream* os) {
    *os << s.width << "x" << s.height;
}

class TheStartScreen : public ::testing::TestWithParam<Size> {};

TEST_P(TheStartScreen, IsNoLayerBlendedOverTheWholeScreenAndNoPictureResampled) {
    const Size size = GetParam();
    testsupport::TempFolder folder("zb-elevator-start-draws");
    host::Options o;
    o.headless = true;
    o.width = size.width;
    o.height = size.height;
    o.seed = 1;
    o.dataDir = (fs::path(folder.path()) / "data").string();
    host::App app(o);
    ASSERT_NE(app.world().LoadSceneNow("Elevator", engine::LoadMode::Single), nullptr);
    // Past the panel's opening turn.
    for (int i = 0; i < 90; ++i) app.Frame(1.0 / 60);
    const fs::path list = fs::path(folder.path()) / "draws";
    ASSERT_TRUE(app.platform().DumpDrawList(list.string()));

    const testsupport::DrawnFrame frame = testsupport::ReadDrawnFrame(list);
    std::map<std::string, std::pair<int, int>> textures;
    for (const auto& [id, file] : frame.textureFiles) {
        int w = 0, h = 0;
        ASSERT_TRUE(BmpSize(list / file, w, h)) << file;
        textures[id] = {w, h};
    }
    int fullFrame = 0, copies = 0;
    std::set<std::string> opaque;  // the pictures copied without blending
    for (const testsupport::DrawnQuad& q : frame.quads) {
        ASSERT_TRUE(q.read) << q.line;
        if (q.Covers(size.width, size.height)) {
            ++fullFrame;
            EXPECT_EQ(q.blend, "none") << "blended over the whole screen: " << q.line;
        }
        if (q.kind == "copy" && q.blend == "none") opaque.insert(q.texture);
        if (q.kind == "copy" && q.sw < 0) {
            ++copies;
            const auto [tw, th] = textures.at(q.texture);
            EXPECT_FLOAT_EQ(q.w, static_cast<float>(tw)) << "resampled: " << q.line;
            EXPECT_FLOAT_EQ(q.h, static_cast<float>(th)) << "resampled: " << q.line;
        }
    }
    EXPECT_GE(copies, 10) << "the panel, its pictures and its labels";
    // The plain building is not drawn under the dimmed one, whatever the screen's shape (on a
    // taller one the dimmed building is drawn in parts, which the renderer does not see as one
    // picture over everything).
    EXPECT_EQ(opaque.size(), 1u);
    // At the reference shape it covers the screen on its own, so the clear goes too.
    if (size.width * 16 == size.height * 9) {
        EXPECT_EQ(fullFrame, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Portrait, TheStartScreen, ::testing::Values(Size{540, 960}, Size{1080, 2340}),
                         [](const ::testing::TestParamInfo<Size>& p) {
                             return std::to_string(p.param.width) + "x" + std::to_string(p.param.height);
                         });

// An SVG of the game's art rasterised at a size, as RGBA bytes.
struct Raster {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    const std::uint8_t* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * w + x) * 4]; }
};

Raster FromSurface(SDL_Surface* s) {
    Raster r;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!c) return r;
    r.w = c->w;
    r.h = c->h;
    r.rgba.resize(static_cast<std::size_t>(r.w) * r.h * 4);
    for (int y = 0; y < r.h; ++y)
        std::memcpy(&r.rgba[static_cast<std::size_t>(y) * r.w * 4], static_cast<const std::uint8_t*>(c->pixels) + y * c->pitch,
                    static_cast<std::size_t>(r.w) * 4);
    SDL_FreeSurface(c);
    return r;
}

SDL_Surface* Rasterise(const std::string& art, int w, int h) {
    std::string why;
    SDL_Surface* s = engine::platform::RasteriseSvg(ReadAll(fs::path(ZB_TEST_ASSETS) / "art/elevator" / art), w, h,
                                                    engine::platform::SvgBudget{}, why);
    EXPECT_NE(s, nullptr) << art << ": " << why;
    return s;
}

TEST(TheDimmedBuilding, IsTheBuildingUnderTheDimItReplaces) {
    SDL_Surface* plain = Rasterise("background.svg", 270, 480);
    SDL_Surface* dimmed = Rasterise("background_dim.svg", 270, 480);
    ASSERT_TRUE(plain && dimmed);
    const Raster p = FromSurface(plain), d = FromSurface(dimmed);
    SDL_FreeSurface(plain);
    SDL_FreeSurface(dimmed);
    ASSERT_EQ(p.w, d.w);
    ASSERT_EQ(p.h, d.h);
    // The dim the screen used to blend over the building: #1B3A6B at 0x66.
    const double dim[3] = {0x1B, 0x3A, 0x6B}, alpha = 0x66 / 255.0;
    int worst = 0;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            EXPECT_EQ(d.at(x, y)[3], 255) << "not opaque at " << x << "," << y;
            for (int c = 0; c < 3; ++c) {
                const double want = p.at(x, y)[c] * (1 - alpha) + dim[c] * alpha;
                worst = std::max(worst, static_cast<int>(std::lround(std::abs(d.at(x, y)[c] - want))));
            }
        }
    EXPECT_LE(worst, 2);
}

// The start panel is the other panels' picture squeezed to the start panel's shape. It used to
// be exactly that, stretched every frame; drawn sharp at its size it differs only along its
// edges, where the stretch blurred, so block by block the two agree.
TEST(TheStartPanel, IsThePanelsPictureSqueezedToItsShape) {
    constexpr int kW = 450, kH = 550, kBlock = 10;
    SDL_Surface* fitted = Rasterise("panel.svg", kW, kH);
    SDL_Surface* own = Rasterise("panel_start.svg", kW, kH);
    ASSERT_TRUE(fitted && own);
    ASSERT_LT(fitted->w, kW) << "panel.svg is taller than the start panel";
    SDL_Surface* source = SDL_ConvertSurfaceFormat(fitted, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Surface* stretched = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(source && stretched);
    ASSERT_EQ(SDL_SoftStretchLinear(source, nullptr, stretched, nullptr), 0) << SDL_GetError();
    const Raster was = FromSurface(stretched), now = FromSurface(own);
    for (SDL_Surface* s : {fitted, own, source, stretched}) SDL_FreeSurface(s);
    ASSERT_EQ(now.w, kW);
    ASSERT_EQ(now.h, kH);
    // Colour weighed by coverage, so the corners' transparent pixels count for nothing.
    double worst = 0;
    for (int by = 0; by < kH; by += kBlock)
        for (int bx = 0; bx < kW; bx += kBlock) {
            double sum[2][4] = {};
            for (int y = by; y < by + kBlock; ++y)
                for (int x = bx; x < bx + kBlock; ++x)
                    for (int i = 0; i < 2; ++i) {
                        const std::uint8_t* p = (i == 0 ? was : now).at(x, y);
                        for (int c = 0; c < 3; ++c) sum[i][c] += p[c] * p[3] / 255.0;
                        sum[i][3] += p[3];
                    }
            for (int c = 0; c < 4; ++c)
                worst = std::max(worst, std::abs(sum[0][c] - sum[1][c]) / (kBlock * kBlock));
        }
    // Most blocks agree within a level or two; the right-hand column by some 8, since the old
    // raster was rounded up to a whole pixel and so fell a fraction of one short of that edge.
    // A panel of other strokes, corners or dashes is off by a hundred.
    EXPECT_LE(worst, 12.0);
}

}  // namespace
