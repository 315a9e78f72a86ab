// Pictures: a raster kept on disk is used only at the size asked for and read only as far as
// that size can need; the cache's trim never reaches out of its own folder; a large SVG never
// holds the frame; a name longer than the system takes is a missing picture, not an exception.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/atomic_file.hpp"
#include "engine/core/log.hpp"
#include "engine/core/paths.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/raster_cache.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
using engine::platform::RasterCache;

// The document states the same 5 by 3 size that the tests ask for, so a raster stored for 5x3 and
// one stored for 0x0, its own size, have the same dimensions.
const std::string kDocument = R"(<svg width="5" height="3"><rect width="5" height="3"/></svg>)";

// The caller owns the surface and has to free it. Every pixel has one colour, whose bytes in
// memory are 0a c8 1e ff.
SDL_Surface* Raster(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 200, 30, 255));
    return s;
}

// Writes the lowest bytes of v, least significant first: 4096 in four bytes becomes 00 10 00 00.
// It overwrites in place, so the string must already reach at + bytes.
void Put(std::string& out, std::size_t at, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xff);
}

// The real file for the picture, its header rewritten to claim w x h filled by one run: the
// key is copied and the checksum made again, as anyone can.
std::string Forged(const std::string& real, std::uint32_t w, std::uint32_t h) {
    constexpr std::size_t kHeader = 32;  // magic, width, height, key, checksum of the runs
    std::string bytes = real.substr(0, kHeader);
    bytes.append(8, '\0');
    // One run is eight bytes, a pixel count and then the pixel. The product is taken in 64 bits
    // and stored in 32: 4096 x 4096 gives 16777216, which fits.
    Put(bytes, kHeader, std::uint64_t{w} * h, 4);
    Put(bytes, kHeader + 4, 0xff1ec80a, 4);
    Put(bytes, 8, w, 4);
    Put(bytes, 12, h, 4);
    // This comes last because it hashes the finished run, seeded with the claimed width in the
    // high half and the height in the low half. The key in bytes 16 to 23 stays as copied.
    Put(bytes, 24, RasterCache::Hash(std::string_view(bytes).substr(kHeader), std::uint64_t{w} << 32 | h), 8);
    return bytes;
}

// Collects the log lines written while it lives. The listener holds this object's address, so a
// copy would not be listened for, and the destructor unregisters before the list goes away.
struct Lines {
    std::vector<std::string> all;
    // Declared after the list, so the list is already constructed when the listener is registered.
    int id = engine::log::AddListener([this](engine::log::Level, std::string_view l) { all.emplace_back(l); });
    ~Lines() { engine::log::RemoveListener(id); }
    bool Has(const std::string& part) const {
        for (const auto& l : all)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST(PictureCache, ARasterIsUsedOnlyAtTheSizeAskedFor) {
    testsupport::TempFolder folder;
    const RasterCache cache(folder.path() + "/pictures");
    SDL_Surface* raster = Raster(5, 3);
    ASSERT_TRUE(cache.Store("a.svg", kDocument, 5, 3, raster));
    ASSERT_TRUE(cache.Store("a.svg", kDocument, 0, 0, raster)) << "its own size, as the document states";
    SDL_FreeSurface(raster);
    const std::string file = cache.FileOf("a.svg", kDocument, 5, 3);
    const std::string real = *engine::ReadFile(file);
    const struct {
        const char* what;
        std::uint32_t w, h;
    } cases[] = {{"far larger than asked", 4096, 4096}, {"one row more", 5, 5}, {"narrower", 3, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Written anew for each case, so no case depends on what the previous lookup left in
        // place.
        ASSERT_TRUE(engine::WriteFileAtomic(file, Forged(real, c.w, c.h)));
        Lines lines;
        SDL_Surface* found = cache.Find("a.svg", kDocument, 5, 3);
        // A bad checksum would also give a null result. Without this check the test could pass
        // without reaching the size comparison.
        EXPECT_FALSE(lines.Has("damaged")) << "the forged file does not check out at all";
        EXPECT_EQ(found, nullptr) << "a " << c.w << "x" << c.h << " raster for a 5x3 picture";
        SDL_FreeSurface(found);
        fs::remove(file + ".unreadable");
    }
    // The real ones still check out.
    ASSERT_TRUE(engine::WriteFileAtomic(file, real));
    for (const int side : {5, 0}) {
        // Asks for 5x3 and then 0x0, the two sizes stored above.
        SDL_Surface* found = cache.Find("a.svg", kDocument, side, side * 3 / 5);
        ASSERT_NE(found, nullptr) << side;
        EXPECT_EQ(found->w, 5);
        EXPECT_EQ(found->h, 3);
        SDL_FreeSurface(found);
    }
}

// The rasteriser keeps a picture's proportions inside the size asked for: such rasters are the
// ones to find again.
TEST(PictureCache, ARasterFittedInsideTheSizeAskedForIsFoundAgain) {
    testsupport::TempFolder folder;
    const RasterCache cache(folder.path() + "/pictures");
    const std::string wide = R"(<svg width="1080" height="168"><rect width="1080" height="168"/></svg>)";
    const struct {
        // The tighter side sets the scale and the other is rounded up. For 100x100, 168 * 100 /
        // 1080 is 15.6, so 16 rows; for 1000x10, 1080 * 10 / 168 is 64.3, so 65 columns.
        int askedW, askedH, w, h;
    } cases[] = {{100, 100, 100, 16}, {1000, 10, 65, 10}, {320, 50, 320, 50}, {0, 0, 1080, 168}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.askedW) + "x" + std::to_string(c.askedH));
        SDL_Surface* raster = Raster(c.w, c.h);
        ASSERT_TRUE(cache.Store("wide.svg", wide, c.askedW, c.askedH, raster));
        SDL_FreeSurface(raster);
        SDL_Surface* found = cache.Find("wide.svg", wide, c.askedW, c.askedH);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->w, c.w);
        SDL_FreeSurface(found);
    }
}

TEST(PictureCache, AFileLongerThanTheSizeAskedForCanNeedIsNotRead) {
    testsupport::TempFolder folder;
    const RasterCache cache(folder.path() + "/pictures");
    const std::string file = cache.FileOf("a.svg", kDocument, 5, 3);
    fs::create_directories(fs::path(file).parent_path());
    // Sparse: 3 MB on paper, nothing on disk.
    { std::ofstream(file, std::ios::binary) << "ZBRASTE2"; }
    // The stream above is a temporary in its own statement, so its eight bytes are flushed and
    // closed before the file is stretched. A 5x3 picture needs at most 15 runs, 32 + 15 * 8 = 152
    // bytes.
    fs::resize_file(file, 3u << 20);
    Lines lines;
    EXPECT_EQ(cache.Find("a.svg", kDocument, 5, 3), nullptr);
    // A null result alone would not tell a refusal by length from one made after reading, so the
    // log line decides.
    EXPECT_TRUE(lines.Has("not read")) << "the file was read before it was refused";
}

TEST(PictureCache, TheTrimNeverFollowsALinkOutOfTheCache) {
    testsupport::TempFolder folder;
    const std::string outside = folder.path() + "/theirs";
    fs::create_directories(outside);
    for (int i = 0; i < 4; ++i) std::ofstream(outside + "/" + std::to_string(i) + ".raster") << std::string(4096, 'x');
    fs::create_directories(folder.path() + "/cache");
    fs::create_directory_symlink(outside, folder.path() + "/cache/pictures");
    // The four outside files hold 16384 bytes against a limit of 1024, so a trim that followed the
    // link would have a reason to delete them.
    const RasterCache cache(folder.path() + "/cache/pictures", 1024);
    SDL_Surface* raster = Raster(5, 3);
    cache.Store("a.svg", kDocument, 5, 3, raster);
    SDL_FreeSurface(raster);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(fs::exists(outside + "/" + std::to_string(i) + ".raster")) << "removed through the link";
    // The existence check itself follows links, so a raster written into the outside folder would
    // be seen here.
    EXPECT_FALSE(fs::exists(cache.FileOf("a.svg", kDocument, 5, 3))) << "written through the link";
}

class PictureDraw : public ::testing::Test {
  protected:
    void SetUp() override {
        // Has to be set before the platform is created, since SDL picks its video driver on
        // initialisation. The dummy driver needs no display.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        engine::paths::SetAssetsFolder(ZB_TEST_ASSETS);
        world = std::make_unique<engine::World>();
        world->CreateScene("Test");
        engine::platform::PlatformOptions o;
        o.width = 108;
        o.height = 192;
        platform = &world->AddSystem<engine::platform::Platform>(*world, o);
    }
    // Ends the world while the temporary folder still exists; as the last member, the folder would
    // otherwise be destroyed first. The platform pointer is not valid after this.
    void TearDown() override { world.reset(); }
    std::unique_ptr<engine::World> world;
    engine::platform::Platform* platform = nullptr;
    testsupport::TempFolder folder;
};

TEST_F(PictureDraw, ANameLongerThanTheSystemTakesIsAMissingPicture) {
    // Far beyond the 255 bytes Linux allows for a file name and the 4096 for a path.
    const std::string name = std::string(20000, 'a') + ".svg";
    const engine::platform::Texture* t = nullptr;
    EXPECT_NO_THROW(t = platform->textures().Get(name, 40, 40));
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->placeholder);
}

// Rectangles enough to make a document of `bytes`, or `count` of them.
std::string Rectangles(std::size_t count, std::size_t padding = 0) {
    std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">)";
    // Spaces make the document longer without adding a shape, so length and shape count can be
    // tested apart.
    svg += std::string(padding, ' ');
    // Fills a 64 by 64 grid row by row: rectangle 70 lands at x 6, y 1. From 4096 on, the
    // positions repeat.
    for (std::size_t i = 0; i < count; ++i)
        svg += "<rect x=\"" + std::to_string(i % 64) + "\" y=\"" + std::to_string(i / 64 % 64) +
               "\" width=\"1\" height=\"1\" fill=\"#123456\"/>";
    return svg + "</svg>";
}

TEST_F(PictureDraw, ALargeSvgIsRasterisedOffTheFrameWithinItsBudget) {
    const struct {
        const char* what;
        std::string document;
        bool drawn;  // within the budget
    } cases[] = {
        {"a large document of a few shapes", Rectangles(50, 400u << 10), true},
        {"240,000 rectangles", Rectangles(240000), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = folder.Write(std::string(c.drawn ? "few" : "many") + ".svg", c.document);
        Lines lines;
        auto& textures = platform->textures();
        const engine::platform::Texture* first = textures.Get(file, 32, 32);
        ASSERT_NE(first, nullptr);
        // Checked before the wait below, while the first request can still show that the work was
        // deferred.
        EXPECT_TRUE(first->pending) << "rasterised on the frame loop";
        textures.FinishRasterising();
        // Asks again with the same name and size to get the outcome, instead of relying on the
        // earlier pointer.
        const engine::platform::Texture* done = textures.Get(file, 32, 32);
        EXPECT_FALSE(done->pending);
        EXPECT_EQ(done->placeholder, !c.drawn);
        if (c.drawn) {
            EXPECT_EQ(done->width, 32);
            EXPECT_EQ(done->height, 32);
        } else {
            EXPECT_TRUE(lines.Has("more than the")) << "no line says why it was refused";
        }
    }
}

}  // namespace
