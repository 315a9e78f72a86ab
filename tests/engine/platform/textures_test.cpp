/*
 * Checks the way from a picture or text to a texture on screen: whether it is opaque, what size it
 * has, how rasters are kept on disk, how a part is cut from an SVG and how text is drawn at many
 * sizes. Tests at the top and bottom call single functions on surfaces built by hand; others build
 * a world with a Platform, ask its caches for textures and read the frame or the counters back.
 * The raster tests share a fixture that gives each test a folder of its own. Such a folder
 * outlives the caches opened on it, which is how a second start of the app is imitated.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/atomic_file.hpp"
#include "engine/core/log.hpp"
#include "engine/core/paths.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/image_library.hpp"
#include "engine/platform/platform.hpp"

using namespace engine;
using namespace engine::platform;

namespace {

class TexturesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Must come before the Platform is added, since SDL chooses its video driver when video
        // starts.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        paths::SetAssetsFolder(ZB_TEST_ASSETS);
        world = std::make_unique<World>();
        world->CreateScene("Test");
        PlatformOptions o;
        o.width = 108;
        o.height = 192;
        platform = &world->AddSystem<Platform>(*world, o);
    }
    void TearDown() override { world.reset(); }
    std::unique_ptr<World> world;
    Platform* platform = nullptr;
};

// A 4 x 3 surface in the format, every pixel the colour.
SDL_Surface* Filled(Uint32 format, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 3, 32, format);
    // For a format without alpha, SDL_MapRGBA drops the alpha value, so such a surface is opaque
    // whatever is passed.
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, a));
    return s;
}

}  // namespace

TEST(SurfaceOpacity, OnlySurfacesWithoutAnyTransparentPixelAreOpaque) {
    struct Case {
        const char* what;
        SDL_Surface* surface;
        bool opaque;
    } cases[] = {
        {"full alpha", Filled(SDL_PIXELFORMAT_ARGB8888, 10, 20, 30, 255), true},
        {"full alpha, RGBA bytes", Filled(SDL_PIXELFORMAT_RGBA32, 10, 20, 30, 255), true},
        {"no alpha channel", Filled(SDL_PIXELFORMAT_RGB888, 10, 20, 30, 255), true},
        {"almost opaque", Filled(SDL_PIXELFORMAT_ARGB8888, 10, 20, 30, 254), false},
        {"clear", Filled(SDL_PIXELFORMAT_RGBA32, 255, 255, 255, 0), false},
    };
    // One see-through pixel, the last one, among opaque ones.
    SDL_Surface* lastPixel = Filled(SDL_PIXELFORMAT_RGBA32, 1, 2, 3, 255);
    // Row 2, pixel 3, byte 3, which is alpha because RGBA32 has its bytes in that order on any
    // machine. A check that stops one pixel early would miss it.
    static_cast<Uint8*>(lastPixel->pixels)[2 * lastPixel->pitch + 3 * 4 + 3] = 200;
    // A colour key makes its pixels clear.
    SDL_Surface* keyed = Filled(SDL_PIXELFORMAT_RGB888, 0, 255, 0, 255);
    SDL_SetColorKey(keyed, SDL_TRUE, SDL_MapRGB(keyed->format, 0, 255, 0));
    SDL_Surface* keyedUnused = Filled(SDL_PIXELFORMAT_RGB888, 0, 0, 255, 255);
    // The key is set but no pixel has its colour, so the surface is still opaque: the pixels have
    // to be looked at, not just the presence of a key.
    SDL_SetColorKey(keyedUnused, SDL_TRUE, SDL_MapRGB(keyedUnused->format, 0, 255, 0));
    for (const auto& c : cases) {
        EXPECT_EQ(SurfaceIsOpaque(c.surface), c.opaque) << c.what;
        SDL_FreeSurface(c.surface);
    }
    EXPECT_FALSE(SurfaceIsOpaque(lastPixel));
    EXPECT_FALSE(SurfaceIsOpaque(keyed));
    EXPECT_TRUE(SurfaceIsOpaque(keyedUnused));
    EXPECT_FALSE(SurfaceIsOpaque(nullptr));
    SDL_FreeSurface(lastPixel);
    SDL_FreeSurface(keyed);
    SDL_FreeSurface(keyedUnused);

    std::vector<std::uint8_t> rows(5 * 2 * 4, 255);
    EXPECT_TRUE(RowsAreOpaque(rows.data(), 5, 2));
    // The last byte is the alpha of the last of the ten pixels, so one step below 255 at the very
    // end is enough.
    rows.back() = 254;
    EXPECT_FALSE(RowsAreOpaque(rows.data(), 5, 2));
}

TEST_F(TexturesTest, TexturesKnowWhetherTheyAreOpaque) {
    TextureCache& cache = platform->textures();
    // The star is a disc: its corners are clear.
    EXPECT_FALSE(cache.Get("test/star.svg", 50, 50)->opaque);
    EXPECT_TRUE(cache.Get("test/no_such_picture.png")->opaque);  // the magenta placeholder
    TextStyle text;
    text.text = "Hola";
    EXPECT_FALSE(platform->texts().Get(text)->opaque);
    std::vector<std::uint8_t> frame(6 * 4 * 4, 255);
    // The address of key names the stream, not its value, so both calls below refill the same one.
    const int key = 0;
    EXPECT_TRUE(cache.UpdateStream(&key, frame.data(), 6, 4)->opaque);
    // The first pixel's alpha. The opacity found for the previous frame must not stick to the
    // stream when its content changes.
    frame[3] = 0;
    EXPECT_FALSE(cache.UpdateStream(&key, frame.data(), 6, 4)->opaque);
}

// Full-alpha draws of opaque sources are copies, not blends: the frame must come out the same.
TEST_F(TexturesTest, FullAlphaDrawsCoverWhatIsUnderThem) {
    const Texture* placeholder = platform->textures().Get("test/no_such_picture.png");
    platform->clearColor = {0, 0, 1, 1};
    Color fill{1, 0.5f, 0, 1};
    const Texture* texture = nullptr;
    // The layer captures by reference: changing fill or texture below changes what the next frame
    // draws, without adding another layer.
    platform->AddDrawLayer([&](Platform& p) {
        const Vec2 square[4] = {{-540, -960}, {540, -960}, {540, 960}, {-540, 960}};
        p.DrawQuad(texture, square, fill);
    });
    const auto pixel = [&] {
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        platform->RenderFrame();
        EXPECT_TRUE(platform->ReadPixels(rgba, w, h));
        // The four bytes of the centre pixel: (96 * 108 + 54) * 4 = 41688 is where they start. The
        // quad covers the whole frame, so any inner pixel would do.
        return std::vector<int>(rgba.begin() + (h / 2 * w + w / 2) * 4,
                                rgba.begin() + (h / 2 * w + w / 2) * 4 + 4);
    };
    // Within a step of rounding, for the blends.
    const auto near = [](const std::vector<int>& got, const std::vector<int>& want) {
        for (std::size_t i = 0; i < want.size(); ++i)
            if (std::abs(got[i] - want[i]) > 1) return false;
        return true;
    };
    // Compared exactly, since a copy has no blending to round: 0.5 * 255 = 127.5 is drawn as 128.
    EXPECT_EQ(pixel(), (std::vector<int>{255, 128, 0, 255}));
    fill.a = 0.5f;  // over the blue
    // Half of each side: red 255 / 2, green 128 / 2 = 64, and half of the clear colour's blue,
    // 127.
    EXPECT_TRUE(near(pixel(), {128, 64, 127, 255}));
    texture = placeholder;
    fill = {1, 1, 1, 1};
    EXPECT_EQ(pixel(), (std::vector<int>{255, 0, 255, 255}));
    fill = {1, 1, 1, 0.5f};
    // Magenta at half alpha over blue: red falls to 128, while blue stays at 255 because both
    // sides have it in full.
    EXPECT_TRUE(near(pixel(), {128, 0, 255, 255}));
}

TEST(SvgStatedSize, ReadsTheRootElementsSizeOrViewBox) {
    // A fraction is rounded up: 20.2 gives 21. Width and height are settled separately, so a
    // document with a width of 40 and a view box 32 high gives 40 x 32. The last document is
    // refused because its root tag is never closed.
    struct Case {
        const char* document;
        bool known;
        int width, height;
    } cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50">)", true, 100, 50},
        {R"(<?xml version="1.0"?><svg width='20.2px' height='7.5px' viewBox="0 0 1 1">)", true, 21, 8},
        {R"(<svg viewBox="0 0 300 150">)", true, 300, 150},
        {R"(<svg viewBox="-10,-10,64.5,32" width="40">)", true, 40, 32},
        {"<svg\n  width=\"64\"\n  height=\"32\"\n>", true, 64, 32},
        // Other units and shares are the rasteriser's to work out.
        {R"(<svg width="100%" height="100%" viewBox="0 0 30 20">)", false, 0, 0},
        {R"(<svg width="10mm" height="10mm">)", false, 0, 0},
        // A stroke width is not the picture's width.
        {R"(<svg stroke-width="3" line-height="2">)", false, 0, 0},
        {R"(<svg width="0" height="10">)", false, 0, 0},
        {"<html>", false, 0, 0},
        {R"(<svg width="10" height="10")", false, 0, 0},
    };
    for (const auto& c : cases) {
        int w = -1, h = -1;
        EXPECT_EQ(TextureCache::SvgStatedSize(c.document, w, h), c.known) << c.document;
        // The sizes are compared only when one is reported; for the others the test asks nothing
        // of w and h.
        if (c.known) {
            EXPECT_EQ(std::make_pair(w, h), std::make_pair(c.width, c.height)) << c.document;
        }
    }
}

// The size read from the document must be the one the rasteriser gives at the picture's own
// size, for every picture we ship, or fitted pictures would move.
TEST(SvgStatedSize, AgreesWithTheRasteriserOnEveryShippedPicture) {
    // Counts the pictures compared, so the test cannot pass by finding none.
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ZB_TEST_ASSETS)) {
        if (entry.path().extension() != ".svg") continue;
        const auto document = ReadFile(entry.path().string());
        ASSERT_TRUE(document);
        int w = 0, h = 0;
        // A picture whose size is left to the rasteriser has nothing to compare with.
        if (!TextureCache::SvgStatedSize(*document, w, h)) continue;
        SDL_RWops* rw = SDL_RWFromFile(entry.path().c_str(), "rb");
        // Zero for both sides asks SDL_image for the picture's own size. The call does not close
        // the stream, which is done next.
        SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, 0, 0);
        SDL_RWclose(rw);
        ASSERT_NE(s, nullptr) << entry.path();
        EXPECT_EQ(std::make_pair(w, h), std::make_pair(s->w, s->h)) << entry.path();
        SDL_FreeSurface(s);
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST_F(TexturesTest, TheNaturalSizeOfAnSvgTakesNoRaster) {
    TextureCache& cache = platform->textures();
    int w = 0, h = 0;
    ASSERT_TRUE(cache.NaturalSize("test/star.svg", w, h));
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(100, 100));
    // The size came from reading the document: no picture has been loaded yet. The PNG is asked
    // for only after this check.
    EXPECT_EQ(cache.loadCount(), 0);
    ASSERT_TRUE(cache.NaturalSize("test/two_halves.png", w, h));
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(64, 32));
    // A missing picture has its placeholder's size, so it is still drawn where it belongs.
    ASSERT_TRUE(cache.NaturalSize("test/no_such_picture.svg", w, h));
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(8, 8));
}

namespace {

// Gives each test an empty folder for rasters and a small known raster to keep in it. The tests
// work on the files directly as well as through the cache, so no two may share a folder.
class RasterCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = (std::filesystem::temp_directory_path() /
                  ("zb_raster_cache_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                     .string();
        std::filesystem::remove_all(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    // A 5 x 3 raster: a run of one colour across the end of the first row, then a different
    // value in every byte.
    static SDL_Surface* Raster() {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 5, 3, 32, SDL_PIXELFORMAT_RGBA32);
        // x counts bytes, 20 to a row, and y * 5 + x / 4 is the pixel's number. Pixels 0 to 6, the
        // first row and two of the second, are all 9; after them the bytes count up from 28 to 59.
        // This gives the stored form both a long run and values that do not repeat.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 20; ++x)
                static_cast<Uint8*>(s->pixels)[y * s->pitch + x] =
                    y * 5 + x / 4 < 7 ? 9 : static_cast<Uint8>(y * 20 + x);
        return s;
    }
    static bool SamePixels(SDL_Surface* a, SDL_Surface* b) {
        if (a->w != b->w || a->h != b->h) return false;
        for (int y = 0; y < a->h; ++y)
            if (std::memcmp(static_cast<Uint8*>(a->pixels) + y * a->pitch,
                            static_cast<Uint8*>(b->pixels) + y * b->pitch,
                            static_cast<std::size_t>(a->w) * 4) != 0)
                return false;
        return true;
    }
    std::string folder;
    // The tests hand this to the cache next to a finished raster and never draw it. It matters as
    // part of what a raster is filed under.
    const std::string document = R"(<svg width="5" height="3"><rect width="5" height="3"/></svg>)";
};

}  // namespace

TEST_F(RasterCacheTest, KeepsARasterPerPictureSizeAndContent) {
    const RasterCache cache(folder);
    SDL_Surface* raster = Raster();
    // Asked before anything is stored: an absent file, and even an absent folder, is a plain miss.
    EXPECT_EQ(cache.Find("a.svg", document, 5, 3), nullptr);
    ASSERT_TRUE(cache.Store("a.svg", document, 5, 3, raster));
    SDL_Surface* found = cache.Find("a.svg", document, 5, 3);
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(SamePixels(found, raster));
    SDL_FreeSurface(found);
    // Another size, another picture or an edited one misses.
    EXPECT_EQ(cache.Find("a.svg", document, 10, 6), nullptr);
    EXPECT_EQ(cache.Find("b.svg", document, 5, 3), nullptr);
    // One more space changes nothing in the picture, but the content is compared as text, so it
    // misses.
    EXPECT_EQ(cache.Find("a.svg", document + " ", 5, 3), nullptr);
    // Without a folder nothing is kept.
    const RasterCache none("");
    // With an empty folder name Store reports failure and Find misses, so callers can use such a
    // cache like any other.
    EXPECT_FALSE(none.Store("a.svg", document, 5, 3, raster));
    EXPECT_EQ(none.Find("a.svg", document, 5, 3), nullptr);
    SDL_FreeSurface(raster);
}

TEST_F(RasterCacheTest, AFileThatDoesNotCheckOutIsMovedAsideAndMadeAgain) {
    const RasterCache cache(folder);
    SDL_Surface* raster = Raster();
    // The name depends on the picture, document and size alone, so it stays the same when the
    // raster is stored again in each round.
    const std::string file = cache.FileOf("a.svg", document, 5, 3);
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; the other raster
        // is passed in as an argument for the last case.
        void (*damage)(std::string& bytes, const std::string& other);
    } cases[] = {
        {"a flipped bit in a colour", [](std::string& b, const std::string&) { b[b.size() - 2] ^= 0x10; }},
        {"a flipped bit in a count", [](std::string& b, const std::string&) { b[b.size() - 8] ^= 0x01; }},
        {"cut short", [](std::string& b, const std::string&) { b.resize(b.size() - 4); }},
        {"only part of the header", [](std::string& b, const std::string&) { b.resize(10); }},
        {"empty", [](std::string& b, const std::string&) { b.clear(); }},
        {"not a raster", [](std::string& b, const std::string&) { b[0] = 'X'; }},
        {"a size that does not match the pixels", [](std::string& b, const std::string&) { b[8] = 4; }},
        {"a huge size", [](std::string& b, const std::string&) { b[11] = 0x7f; }},
        {"another picture's raster", [](std::string& b, const std::string& other) { b = other; }},
    };
    ASSERT_TRUE(cache.Store("other.svg", document, 5, 3, raster));
    // Read into memory now, because the loop empties the folder before each case. These bytes are
    // a sound raster, just filed under a different picture, so a checksum alone would not refuse
    // them.
    const std::string other = *ReadFile(cache.FileOf("other.svg", document, 5, 3));
    for (const auto& c : cases) {
        // Without this, the file moved aside in one case would satisfy the check for it in the
        // next.
        std::filesystem::remove_all(folder);
        ASSERT_TRUE(cache.Store("a.svg", document, 5, 3, raster)) << c.what;
        std::string bytes = *ReadFile(file);
        c.damage(bytes, other);
        ASSERT_TRUE(WriteFileAtomic(file, bytes));
        // Exactly one warning is wanted, not silence and not a line for each check that fails.
        // Find logs on this thread, so the listener hears it without a call to DeliverQueued.
        int warnings = 0;
        const int listener =
            log::AddListener([&](log::Level l, std::string_view) { warnings += l == log::Level::Warning; });
        EXPECT_EQ(cache.Find("a.svg", document, 5, 3), nullptr) << c.what;
        log::RemoveListener(listener);
        EXPECT_EQ(warnings, 1) << c.what;
        EXPECT_FALSE(FileExists(file)) << c.what;
        // The bad file is renamed, not deleted, which frees its name for the new raster stored
        // next.
        EXPECT_TRUE(FileExists(file + ".unreadable")) << c.what;
        // Made again, it is found again.
        ASSERT_TRUE(cache.Store("a.svg", document, 5, 3, raster));
        SDL_Surface* found = cache.Find("a.svg", document, 5, 3);
        ASSERT_NE(found, nullptr) << c.what;
        EXPECT_TRUE(SamePixels(found, raster)) << c.what;
        SDL_FreeSurface(found);
    }
    SDL_FreeSurface(raster);
}

// Runs the whole way from SVG to frame twice, with only the folder carried over. The first world
// is destroyed at the end of its pass, so the second run cannot find the texture in memory.
TEST_F(RasterCacheTest, APictureRasterisedOnceIsReadBackOnTheNextRun) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    paths::SetAssetsFolder(ZB_TEST_ASSETS);
    // Two runs, each a world and a platform of its own over the same folder.
    std::vector<std::uint8_t> frames[2];
    for (int run = 0; run < 2; ++run) {
        World world;
        world.CreateScene("Test");
        PlatformOptions o;
        o.width = 108;
        o.height = 192;
        Platform& p = world.AddSystem<Platform>(world, o);
        p.textures().SetRasterFolder(folder);
        p.AddDrawLayer([](Platform& pl) {
            const Vec2 square[4] = {{-400, -400}, {400, -400}, {400, 400}, {-400, 400}};
            pl.DrawQuad(pl.textures().Get("test/star.svg", 80, 80), square, Color::White());
        });
        p.RenderFrame();
        int w = 0, h = 0;
        ASSERT_TRUE(p.ReadPixels(frames[run], w, h));
        // The second run must not rasterise at all, and the comparison below shows that reading
        // back gives the same frame.
        EXPECT_EQ(p.textures().rasterCount(), run == 0 ? 1 : 0) << "run " << run;
    }
    EXPECT_EQ(frames[0], frames[1]);
}

TEST_F(RasterCacheTest, RastersHandedOverAreWrittenOnTheirOwnThread) {
    RasterCache cache(folder);
    SDL_Surface* reference = Raster();
    const std::string pictures[] = {"a.svg", "b.svg", "c.svg"};
    // StoreLater takes over the surface and frees it, so each call gets a new one and the
    // reference for the comparison is made apart.
    for (const auto& picture : pictures) cache.StoreLater(picture, document, 5, 3, Raster());
    // Waits for the writer. Before this, the files may not exist yet and Find could miss.
    cache.Flush();
    for (const auto& picture : pictures) {
        SDL_Surface* found = cache.Find(picture, document, 5, 3);
        ASSERT_NE(found, nullptr) << picture;
        EXPECT_TRUE(SamePixels(found, reference));
        SDL_FreeSurface(found);
    }
    // Without a folder the surface is only freed.
    RasterCache none("");
    // The size given does not match the surface, which has no effect here as nothing is written.
    none.StoreLater("a.svg", document, 1, 1, Raster());
    none.Flush();
    SDL_FreeSurface(reference);
}

// The crash reporter's breadcrumbs and other listeners belong to the main loop: what the writer
// logs (here, the pruning of an over-full folder) reaches them there, at the next delivery.
TEST_F(RasterCacheTest, WhatTheWriterLogsReachesListenersOnTheMainLoopOnly) {
    SDL_Surface* raster = Raster();
    std::uintmax_t one = 0;
    {
        // Stores one raster to learn how large its file is, so that the limit below can be given
        // in rasters instead of bytes. The folder is then removed, and the count starts from
        // nothing.
        const RasterCache probe(folder);
        ASSERT_TRUE(probe.Store("probe.svg", document, 5, 3, raster));
        one = std::filesystem::file_size(probe.FileOf("probe.svg", document, 5, 3));
        std::filesystem::remove_all(folder);
    }
    // Hands out what was queued earlier, so that every line the listener gets comes from the part
    // under test.
    engine::log::DeliverQueued();
    std::vector<std::thread::id> callers;
    int pruned = 0;
    const int id = engine::log::AddListener([&](engine::log::Level, std::string_view line) {
        // The calling thread is noted for each line and checked at the end, when all of them are
        // in.
        callers.push_back(std::this_thread::get_id());
        pruned += line.find("oldest rasters removed") != std::string_view::npos;
    });
    {
        // Room for one raster and a half: the second of the four written already exceeds it, so
        // the writer has to prune and to log that.
        RasterCache cache(folder, one * 3 / 2);
        for (int i = 0; i < 4; ++i) cache.StoreLater("p" + std::to_string(i) + ".svg", document, 5, 3, Raster());
        cache.Flush();
    }
    // Flush has returned, so the pruning is done and its line waits in the queue. A listener
    // called straight from the writer would have counted it by now.
    EXPECT_EQ(pruned, 0) << "not yet delivered";
    engine::log::DeliverQueued();
    EXPECT_GT(pruned, 0);
    for (const auto& t : callers) EXPECT_EQ(t, std::this_thread::get_id());
    engine::log::RemoveListener(id);
    SDL_FreeSurface(raster);
}

TEST_F(RasterCacheTest, TheFolderStaysUnderItsLimitByDroppingTheOldestRasters) {
    SDL_Surface* raster = Raster();
    std::uintmax_t one = 0;
    {
        const RasterCache probe(folder);
        ASSERT_TRUE(probe.Store("probe.svg", document, 5, 3, raster));
        one = std::filesystem::file_size(probe.FileOf("probe.svg", document, 5, 3));
        std::filesystem::remove_all(folder);
    }
    // Room for three and a half rasters of this size.
    const RasterCache cache(folder, one * 7 / 2);
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(cache.Store("p" + std::to_string(i) + ".svg", document, 5, 3, raster));
    std::uintmax_t total = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) total += entry.file_size();
    // Checked by adding up the files on disk, so it holds for the folder as it is and not for a
    // total the cache keeps.
    EXPECT_LE(total, one * 7 / 2);
    SDL_Surface* newest = cache.Find("p7.svg", document, 5, 3);
    EXPECT_NE(newest, nullptr) << "the raster just written stays";
    SDL_FreeSurface(newest);
    EXPECT_EQ(cache.Find("p0.svg", document, 5, 3), nullptr) << "the oldest goes first";
    SDL_FreeSurface(raster);
}

namespace {

// Four coloured quarters, a translucent disc where they meet and a slanted line: a part cut a
// pixel off shows along the line and the disc's rim.
const std::string kQuarters = R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="300" viewBox="0 0 400 300">
<rect width="200" height="150" fill="#e02020"/><rect x="200" width="200" height="150" fill="#20c020"/>
<rect y="150" width="200" height="150" fill="#2040e0"/><rect x="200" y="150" width="200" height="150" fill="#f0d020"/>
<circle cx="200" cy="150" r="37.3" fill="#ffffff" fill-opacity="0.6"/>
<path d="M210 40 L330 100" stroke="#101010" stroke-width="3.7"/></svg>)";

// Pixels with no padding between rows: the pixel at x, y starts at byte (y * w + x) * 4. Inside
// the RasterCacheTest tests the name Raster means the fixture's function instead.
struct Raster {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
};
Raster Rasterise(const std::string& document, int width, int height) {
    std::string why;
    SDL_Surface* s = RasteriseSvg(document, width, height, SvgBudget{}, why);
    EXPECT_NE(s, nullptr) << why;
    Raster r;
    // A failure has been recorded by now; the empty result keeps the conversion below from being
    // given a null surface.
    if (!s) return r;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    r.w = rgba->w;
    r.h = rgba->h;
    for (int y = 0; y < r.h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        // Dropping the padding here lets the comparison of a part with the whole use w alone to
        // find a row.
        r.rgba.insert(r.rgba.end(), row, row + r.w * 4);
    }
    SDL_FreeSurface(rgba);
    return r;
}

}  // namespace

// Rasterises the whole picture, then the document CropSvg makes for a part, and compares the part
// with the same rectangle of the whole. The parts include some that touch the edges, such as 346 +
// 254 = 600 at the bottom and 539 + 261 = 800 at the right, and one that leaves out a single pixel
// all round.
TEST(CropSvg, APartRasterisesAsThatPartOfTheWholeRaster) {
    struct Case {
        std::string document;
        int width, height, x, y, w, h;
    };
    // The same picture with no view box, and placed in a view box of its own units.
    std::string bare = kQuarters;
    // The search text starts with a space and so does the length taken from the second string; the
    // two must agree, or part of the attribute would stay behind.
    bare.replace(bare.find(" viewBox"), std::string(R"( viewBox="0 0 400 300")").size(), "");
    std::string shifted = kQuarters;
    // The first match is the view box, since width and height are written as separate attributes.
    // The drawing stays where it is while the box moves, so a cut that assumes an origin of 0, 0
    // would be off.
    shifted.replace(shifted.find("0 0 400 300"), 11, "-50 20 400 300");
    const Case cases[] = {
        {kQuarters, 800, 600, 264, 346, 272, 254},
        {kQuarters, 800, 600, 0, 0, 272, 482},
        {kQuarters, 800, 600, 539, 59, 261, 482},
        {kQuarters, 800, 600, 1, 1, 798, 598},
        {bare, 800, 600, 264, 346, 272, 254},
        {shifted, 800, 600, 100, 30, 300, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
        const Raster whole = Rasterise(c.document, c.width, c.height);
        const auto part = CropSvg(c.document, c.width, c.height, c.x, c.y, c.w, c.h);
        // Asserted before use: the result is empty when a picture cannot be cut.
        ASSERT_TRUE(part);
        const Raster cut = Rasterise(*part, c.w, c.h);
        ASSERT_EQ(std::make_pair(cut.w, cut.h), std::make_pair(c.w, c.h));
        int differ = 0, worst = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w * 4; ++x) {
                // x runs over bytes, four to a pixel. Row y of the part is row y + c.y of the
                // whole, starting c.x pixels in.
                const int d = std::abs(cut.rgba[(y * c.w) * 4 + x] - whole.rgba[((y + c.y) * whole.w + c.x) * 4 + x]);
                // A difference of 1 in a channel is allowed for rounding. A shift by one pixel
                // would give far larger ones along the slanted line and the disc's rim.
                differ += d > 1;
                worst = std::max(worst, d);
            }
        EXPECT_EQ(differ, 0) << "worst by " << worst;
    }
}

TEST(CropSvg, OnlyAPictureSizedInPixelsIsCut) {
    const std::string cannot[] = {
        R"(<svg width="10cm" height="5cm" viewBox="0 0 100 50"></svg>)",
        R"(<svg width="100%" height="100%"></svg>)",
        R"(<svg></svg>)",
        // Fitted inside a box of other proportions: a part of the box would not keep it.
        R"(<svg width="100" height="100" viewBox="0 0 200 100"></svg>)",
        R"(<svg width="100" height="100" viewBox="0 0 0 100"></svg>)",
        "not a picture",
    };
    for (const std::string& d : cannot) EXPECT_FALSE(CropSvg(d, 100, 100, 0, 0, 10, 10)) << d;
    // Its own size, whatever else the root element says, gives way to the part's.
    const auto part = CropSvg(R"(<svg stroke-width="2" height="50" width="100" preserveAspectRatio="xMinYMin"><g/></svg>)",
                              200, 100, 20, 10, 40, 30);
    ASSERT_TRUE(part);
    // The picture is 100 x 50 and is asked for at 200 x 100, a scale of 2, so the part at 20, 10
    // of 40 x 30 pixels becomes the view box 10 5 20 15. The old size and aspect rule are
    // replaced, while the stroke width is kept because the shapes inside inherit it.
    EXPECT_EQ(*part, R"(<svg width="40" height="30" viewBox="10 5 20 15" preserveAspectRatio="none" stroke-width="2"><g/></svg>)");
}


// A part kept on disk is found again as that part, and never for the whole picture or another part.
TEST_F(RasterCacheTest, APartIsKeptApartFromTheWholePicture) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    paths::SetAssetsFolder(ZB_TEST_ASSETS);
    // One request and what it should cost. The size is that of the texture returned, which for a
    // part is the part's own and not the 80 x 80 of the whole.
    struct Ask {
        RasterPart part;
        int width, height;  // of the texture given
        bool fresh;         // rasterised, not read back
    };
    // An empty part means the whole picture. The part from -5 to 85 covers all 80 pixels, so it is
    // answered by the whole picture made just before. In the second run the first two come from
    // the folder, and only the part not asked for earlier is rasterised.
    const Ask runs[][3] = {
        {{{10, 20, 30, 40}, 30, 40, true}, {{}, 80, 80, true}, {{-5, 0, 90, 80}, 80, 80, false}},
        {{{10, 20, 30, 40}, 30, 40, false}, {{}, 80, 80, false}, {{20, 10, 40, 30}, 40, 30, true}},
    };
    for (int run = 0; run < 2; ++run) {
        World world;
        world.CreateScene("Test");
        PlatformOptions o;
        o.width = 108;
        o.height = 192;
        Platform& p = world.AddSystem<Platform>(world, o);
        TextureCache& cache = p.textures();
        cache.SetRasterFolder(folder);
        for (const Ask& ask : runs[run]) {
            SCOPED_TRACE(::testing::Message() << "run " << run << " part " << ask.part.x << "," << ask.part.y << " "
                                              << ask.part.width << "x" << ask.part.height);
            // The counter covers the whole run, so the cost of one request is the difference
            // around it.
            const int before = cache.rasterCount();
            const Texture* t = cache.Get("test/star.svg", 80, 80, ask.part);
            ASSERT_NE(t, nullptr);
            EXPECT_FALSE(t->placeholder);
            EXPECT_EQ(std::make_pair(t->width, t->height), std::make_pair(ask.width, ask.height));
            EXPECT_EQ(cache.rasterCount() - before, ask.fresh ? 1 : 0);
        }
    }
}

TEST_F(RasterCacheTest, AWarmStartOpensSdlImageOnlyForAPictureNotInTheCache) {
    // Whether the library is open is a fact of the whole process, so the test can tell nothing
    // once another has opened it.
    if (image::Opened()) GTEST_SKIP() << "SDL_image was opened by an earlier test of this process";
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    paths::SetAssetsFolder(ZB_TEST_ASSETS);
    // The star as an earlier run left it in the cache, made here without SDL_image.
    const std::string star = paths::Join(ZB_TEST_ASSETS, "test/star.svg");
    const auto svg = ReadFile(star);
    ASSERT_TRUE(svg);
    SDL_Surface* stored = SDL_CreateRGBSurfaceWithFormat(0, 80, 80, 32, SDL_PIXELFORMAT_RGBA32);
    // A plain colour, not the star's real picture: the cache goes by name, document and size, and
    // does not compare the pixels with the document.
    SDL_FillRect(stored, nullptr, SDL_MapRGBA(stored->format, 10, 200, 30, 255));
    // Stored under the name relative to the assets folder, the one Get is called with below. The
    // full path would file it elsewhere and the start would miss.
    ASSERT_TRUE(RasterCache(folder).Store("test/star.svg", *svg, 80, 80, stored));
    SDL_FreeSurface(stored);

    World world;
    world.CreateScene("Test");
    PlatformOptions o;
    o.width = 108;
    o.height = 192;
    Platform& p = world.AddSystem<Platform>(world, o);
    p.textures().SetRasterFolder(folder);
    const Texture* cached = p.textures().Get("test/star.svg", 80, 80);
    // Text is drawn too, to show that it gets by without SDL_image.
    TextStyle style;
    style.text = "Juegos";
    style.pixelSize = 30;
    ASSERT_NE(p.texts().Get(style), nullptr);
    p.RenderFrame();
    ASSERT_TRUE(cached && !cached->placeholder);
    EXPECT_EQ(p.textures().rasterCount(), 0);
    // Asked after a frame with both the picture and the text in place, and before the PNG, which
    // is the first thing that needs the library.
    EXPECT_FALSE(image::Opened());

    const Texture* png = p.textures().Get("test/checker.png");
    ASSERT_TRUE(png);
    EXPECT_FALSE(png->placeholder);
    EXPECT_GT(png->width, 0);
    EXPECT_TRUE(image::Opened());
}

namespace {

// The texture's pixels, copied through a target of its size: the software renderer's static
// textures cannot be locked.
std::vector<Uint32> PixelsOf(SDL_Renderer* renderer, const Texture& t) {
    std::vector<Uint32> pixels(static_cast<std::size_t>(t.width) * t.height);
    SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, t.width, t.height);
    // Without blending, colour and alpha arrive as they are stored; blended, they would be mixed
    // with whatever the new target holds.
    SDL_SetTextureBlendMode(t.handle, SDL_BLENDMODE_NONE);
    const bool ok = target && SDL_SetRenderTarget(renderer, target) == 0 &&
                    SDL_RenderCopy(renderer, t.handle, nullptr, nullptr) == 0 &&
                    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), t.width * 4) == 0;
    // The renderer must be back on its own target before this one is destroyed, and the texture
    // gets its blend mode back for later draws.
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_SetTextureBlendMode(t.handle, SDL_BLENDMODE_BLEND);
    if (target) SDL_DestroyTexture(target);
    // An empty result stands for failure, which callers have to check, because two failures would
    // compare as equal.
    if (!ok) pixels.clear();
    return pixels;
}

}  // namespace

TEST(TextFaces, FilesFoundWithoutFontconfigThatDoNotOpenAreFollowedByItsAnswer) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(TTF_Init(), 0);
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(frame);
    ASSERT_NE(renderer, nullptr);
    {
        // The cases run in a block of their own, so each TextCache is gone before the renderer,
        // the surface and SDL_ttf are closed below.
        struct Case {
            bool lookedUp;
            bool drawn;
        };
        for (const Case c : {Case{false, true}, Case{true, false}}) {
            TextCache texts(renderer);
            FontFileLists gone;
            // Neither file exists, so opening them fails and the cache has to fall back. The
            // lookedUp flag tells it whether fontconfig has already been asked.
            gone.regular = {"/nonexistent/zumbalo/DejaVuSans.ttf"};
            gone.bold = {"/nonexistent/zumbalo/DejaVuSans-Bold.ttf"};
            gone.lookedUp = c.lookedUp;
            texts.UseFontFiles(gone);
            TextStyle style;
            style.text = "Juegos";
            style.pixelSize = 30;
            // Not looked up yet: fontconfig's answer draws the text. Its answer already: nothing
            // more to try, and no text rather than a crash.
            EXPECT_EQ(texts.Get(style) != nullptr, c.drawn) << c.lookedUp;
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(frame);
    TTF_Quit();
}

TEST(TextFaces, EverySizeDrawsAsAFaceOpenedAtThatSize) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(TTF_Init(), 0);
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(frame);
    ASSERT_NE(renderer, nullptr);
    {
        // One cache takes its face of each weight through the sizes in turn, back to earlier ones.
        TextCache shared(renderer);
        struct Case {
            int size;
            bool bold;
        };
        // The regular face goes 20, 74, 12 and back to 20, with the bold one changing size in
        // between, so growing, shrinking and returning are all covered.
        const Case cases[] = {{20, false}, {74, false}, {20, true}, {12, false}, {74, true}, {20, false}, {140, true}};
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            TextStyle style;
            // A text of its own each time, so the shared cache draws it instead of finding it.
            style.text = "Mantén pulsado " + std::to_string(i);
            style.pixelSize = cases[i].size;
            style.bold = cases[i].bold;
            // Made anew in each pass, so its face has no earlier size behind it.
            TextCache alone(renderer);
            const Texture* a = shared.Get(style);
            const Texture* b = alone.Get(style);
            ASSERT_TRUE(a && b) << i;
            // Sizes are checked first: with the same number of pixels in another shape, the
            // comparison below would say little.
            ASSERT_EQ(a->width, b->width) << i;
            ASSERT_EQ(a->height, b->height) << i;
            const auto pa = PixelsOf(renderer, *a), pb = PixelsOf(renderer, *b);
            // PixelsOf gives an empty list on failure, and two empty lists would pass as equal.
            ASSERT_FALSE(pa.empty()) << i;
            EXPECT_TRUE(pa == pb) << "case " << i << ": " << cases[i].size << (cases[i].bold ? " bold" : "");
        }
    }
    // The renderer draws into the surface, so it goes first and the surface after it.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(frame);
    TTF_Quit();
}
