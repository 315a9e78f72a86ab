/*
 * Checks that rasters shipped in a pack file replace rasterising at an app's first start, and that
 * a bad pack costs no more than a warning. Most of the work goes through Start, which runs a whole
 * app over an assets folder, a cache folder and an optional pack, and returns the frame with its
 * counts. A first run without a pack fills a cache folder, Rasters collects the files from it,
 * RasterPack::Write packs them, and a later run reads the pack. The assets folder and the log
 * listeners are shared by the process, so the fixture puts both back.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/atomic_file.hpp"
#include "engine/core/log.hpp"
#include "engine/core/paths.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/raster_pack.hpp"
#include "engine/platform/svg_rasteriser.hpp"

using namespace engine;
using namespace engine::platform;
namespace fs = std::filesystem;

namespace {

constexpr const char* kPicture = "test/star.svg";

class RasterPackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        folder = (fs::temp_directory_path() / ("zb_raster_pack_" + std::to_string(::getpid()) + "_" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                     .string();
        fs::remove_all(folder);
        document = *ReadFile(std::string(ZB_TEST_ASSETS) + "/" + kPicture);
        // Lines queued before this test are delivered first, so the listener added next does not
        // collect them.
        log::DeliverQueued();
        listener = log::AddListener([this](log::Level level, std::string_view line) {
            // The line is copied into a string, since the view need not outlive the call.
            if (level >= log::Level::Warning) warnings.emplace_back(line);
        });
    }
    void TearDown() override {
        // The listener captures this fixture, so it must be gone before the fixture is.
        log::RemoveListener(listener);
        // Start leaves the process-wide assets folder pointing into the folder deleted below.
        paths::SetAssetsFolder(ZB_TEST_ASSETS);
        fs::remove_all(folder);
    }

    // A copy of the test picture in an assets folder of its own, as another install would have it.
    std::string Assets(const std::string& name) const {
        const std::string assets = folder + "/" + name;
        fs::create_directories(assets + "/test");
        // copy_file throws if the target exists, so a test must use a new name for each call.
        fs::copy_file(std::string(ZB_TEST_ASSETS) + "/" + kPicture, assets + "/" + kPicture);
        return assets;
    }

    struct Run {
        std::vector<std::uint8_t> frame;
        int rasterised = 0, shipped = 0;
    };
    // One start of the app over the assets and cache folder: the picture drawn at 80 x 80.
    static Run Start(const std::string& assets, const std::string& cache, std::shared_ptr<const RasterPack> pack) {
        // Set before the Platform is built and the picture asked for, so that it is read from this
        // install's copy.
        paths::SetAssetsFolder(assets);
        Run r;
        // The world is local, so nothing in memory passes from one start to the next: only the
        // folders and the pack do. Callers read the cache folder as soon as Start returns, so the
        // raster has to be on disk once the world is destroyed.
        World world;
        world.CreateScene("Test");
        PlatformOptions o;
        o.width = 108;
        o.height = 192;
        Platform& p = world.AddSystem<Platform>(world, o);
        p.textures().SetRasterFolder(cache, std::move(pack));
        p.AddDrawLayer([](Platform& pl) {
            // 800 layer units are 80 pixels on this frame, the size the raster is asked for, so
            // the picture is drawn without scaling.
            const Vec2 square[4] = {{-400, -400}, {400, -400}, {400, 400}, {-400, 400}};
            const Texture* t = pl.textures().Get(kPicture, 80, 80);
            EXPECT_FALSE(t->placeholder);
            pl.DrawQuad(t, square, Color::White());
        });
        p.RenderFrame();
        int w = 0, h = 0;
        EXPECT_TRUE(p.ReadPixels(r.frame, w, h));
        // The counts are read after RenderFrame because the layer asks for the texture only while
        // a frame is drawn.
        r.rasterised = p.textures().rasterCount();
        r.shipped = p.textures().shippedCount();
        return r;
    }

    // What the build does: the rasters a run left in its cache folder, packed.
    static std::vector<std::pair<std::uint64_t, std::string>> Rasters(const std::string& cache) {
        std::vector<std::pair<std::uint64_t, std::string>> rasters;
        for (const auto& e : fs::directory_iterator(cache)) {
            auto bytes = ReadFile(e.path().string());
            // The key is computed before emplace_back moves the bytes: std::move alone moves
            // nothing, and both arguments are evaluated before the string is built from them.
            rasters.emplace_back(*RasterCache::StoredKey(*bytes), std::move(*bytes));
        }
        return rasters;
    }
    static std::size_t RastersIn(const std::string& cache) {
        std::error_code ec;
        std::size_t n = 0;
        // The error code makes a folder that was never created count as 0 instead of throwing,
        // which is the expected state when all came from the pack.
        for (fs::directory_iterator it(cache, ec), end; !ec && it != end; it.increment(ec)) n += 1;
        return n;
    }
    bool Warned(const std::string& words) const {
        for (const std::string& w : warnings)
            if (w.find(words) != std::string::npos) return true;
        return false;
    }

    std::string folder, document;
    std::vector<std::string> warnings;
    int listener = 0;
};

}  // namespace

// A start with an empty cache reads the shipped raster into the texture, rasterises nothing and
// draws the very pixels rasterising draws, from assets in another folder than the pack's maker's.
TEST_F(RasterPackTest, AnEmptyCacheDrawsTheShippedRasterWithoutRasterising) {
    const Run made = Start(Assets("built"), folder + "/built-cache", nullptr);
    ASSERT_EQ(made.rasterised, 1);
    std::string why;
    ASSERT_TRUE(RasterPack::Write(folder + "/pictures.pack", Rasters(folder + "/built-cache"), why)) << why;

    const auto pack = std::make_shared<const RasterPack>(folder + "/pictures.pack");
    ASSERT_TRUE(pack->opened());
    const Run fresh = Start(Assets("installed"), folder + "/cache", pack);
    EXPECT_EQ(fresh.rasterised, 0);
    EXPECT_EQ(fresh.shipped, 1);
    // The frames must match byte for byte, so packing and unpacking may not change a single pixel.
    EXPECT_EQ(fresh.frame, made.frame);
    EXPECT_EQ(RastersIn(folder + "/cache"), 0u) << "what ships is not copied into the cache";
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

// A pack or an entry that does not check out is a log line, and the picture is rasterised
// (and kept in the cache) as if there were no pack; the pack itself is never changed.
TEST_F(RasterPackTest, ADamagedPackOrEntryIsRefusedWithALogLineAndRasterisedInstead) {
    const Run made = Start(Assets("built"), folder + "/built-cache", nullptr);
    const auto rasters = Rasters(folder + "/built-cache");
    ASSERT_EQ(rasters.size(), 1u);
    const std::uint64_t key = rasters[0].first;
    const std::string raster = rasters[0].second;
    std::string why;
    ASSERT_TRUE(RasterPack::Write(folder + "/good.pack", rasters, why)) << why;
    const std::string good = *ReadFile(folder + "/good.pack");
    // The offsets used by the cases follow from this: header in bytes 0 to 23, the only entry's
    // index record in 24 to 47, packed data from 48.
    const std::size_t dataStart = 24 + 24;  // header, then one index entry

    struct Case {
        const char* what;
        std::function<void(const std::string& file)> make;
        const char* logged;
    };
    // Makes a case from the good pack's bytes with one change applied, for damage to the pack
    // itself. The change is copied into the returned function, which runs later, while good is
    // only referred to and must outlive the cases.
    const auto written = [&](std::function<void(std::string&)> change) {
        return [&good, change](const std::string& file) {
            std::string bytes = good;
            change(bytes);
            ASSERT_TRUE(WriteFileAtomic(file, bytes));
        };
    };
    // Packs a bad raster properly instead, so the pack's own checks pass and the checks on the
    // raster inside it have to catch the fault.
    const auto packed = [](std::uint64_t k, std::string r) {
        return [k, r](const std::string& file) {
            std::string w;
            ASSERT_TRUE(RasterPack::Write(file, {{k, r}}, w)) << w;
        };
    };
    std::string otherPixels = raster;
    // Flipping a bit with xor always changes the byte, whatever it held.
    otherPixels[otherPixels.size() - 3] ^= 0x10;  // a pixel's colour: the raster's checksum fails
    std::string cutRaster = raster.substr(0, raster.size() - 3);
    const Case cases[] = {
        {"the file cut in its entry", written([](std::string& b) { b.resize(b.size() - 10); }), "are cut short"},
        {"a flipped byte in the packed entry", written([&](std::string& b) { b[dataStart + (b.size() - dataStart) / 2] ^= 0x5a; }),
         "is damaged"},
        {"a flipped byte in the index", written([](std::string& b) { b[24 + 9] ^= 0x01; }), "are damaged"},
        {"the index cut short", written([](std::string& b) { b.resize(30); }), "are cut short"},
        {"no pack at all", written([](std::string& b) { b.replace(0, 8, "GARBAGE!"); }), "are not a pack"},
        {"an entry of another size than the index says", written([](std::string& b) {
             b[24 + 20] ^= 0x01;  // the unpacked size, with the index's hash made to match
             // Without a matching hash the index would be refused as a whole, and the check of the
             // entry's size would not be reached.
             const std::uint64_t h = RasterCache::Hash(std::string_view(b).substr(24, 24), 1);
             // The hash is stored with its lowest byte first: i = 0 writes bits 0 to 7 to byte 16,
             // and i = 7 writes bits 56 to 63 to byte 23.
             for (int i = 0; i < 8; ++i) b[16 + i] = static_cast<char>(h >> (8 * i));
         }),
         "is damaged"},
        {"a raster whose pixels changed", packed(key, otherPixels), "is damaged"},
        {"a raster cut short", packed(key, cutRaster), "is cut short or of the wrong size"},
        {"another picture's raster under this key", packed(key, std::string(raster).replace(16, 8, 8, 'x')),
         "is made for another picture"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = folder + "/bad" + std::to_string(n) + ".pack";
        // n goes up here, so the first case uses bad0.pack, cache0 and, below, installed1. What
        // matters is that no case shares a folder with another: a raster cached by an earlier one
        // would hide the refusal.
        const std::string cache = folder + "/cache" + std::to_string(n++);
        c.make(file);
        const std::string before = *ReadFile(file);
        // Cleared before the pack is opened, because opening it may already log the warning this
        // case looks for.
        warnings.clear();
        const Run r = Start(Assets("installed" + std::to_string(n)), cache, std::make_shared<const RasterPack>(file));
        // Lines still queued are handed to the listener now, before the warnings are searched.
        log::DeliverQueued();
        EXPECT_EQ(r.rasterised, 1);
        EXPECT_EQ(r.shipped, 0);
        EXPECT_EQ(r.frame, made.frame);
        EXPECT_TRUE(Warned(c.logged)) << (warnings.empty() ? "nothing logged" : warnings.front());
        EXPECT_EQ(RastersIn(cache), 1u) << "rasterised and kept as without a pack";
        EXPECT_EQ(*ReadFile(file), before);
    }
}

// An entry serves only the document and size it was made from: an edited picture, or one asked
// for at another size, misses quietly and is rasterised.
TEST_F(RasterPackTest, AChangedPictureMissesItsShippedRaster) {
    std::string failure;
    SDL_Surface* made = RasteriseSvg(document, 80, 80, SvgBudget{}, failure);
    ASSERT_NE(made, nullptr);
    {
        const RasterCache maker(folder + "/built");
        ASSERT_TRUE(maker.Store(kPicture, document, 80, 80, made));
    }
    std::string why;
    ASSERT_TRUE(RasterPack::Write(folder + "/pictures.pack", Rasters(folder + "/built"), why)) << why;
    RasterCache cache(folder + "/cache");
    cache.UseShipped(std::make_shared<const RasterPack>(folder + "/pictures.pack"));

    std::string edited = document;
    // Put before the closing tag, so the edited document is still a complete SVG and differs from
    // the shipped one in content alone.
    edited.insert(edited.rfind("</svg>"), "<circle cx=\"1\" cy=\"1\" r=\"1\"/>");
    struct Ask {
        const char* what;
        std::string path, document;
        int width, height;
        bool found;
    };
    const Ask asks[] = {
        {"the edited picture", kPicture, edited, 80, 80, false},
        {"at another size", kPicture, document, 40, 40, false},
        {"under another name", "test/other.svg", document, 80, 80, false},
        {"as shipped", kPicture, document, 80, 80, true},
    };
    for (const Ask& a : asks) {
        SCOPED_TRACE(a.what);
        // A surface that is found belongs to the caller, which frees it below.
        SDL_Surface* s = cache.Find(a.path, a.document, a.width, a.height);
        EXPECT_EQ(s != nullptr, a.found);
        if (s) {
            ASSERT_EQ(std::make_pair(s->w, s->h), std::make_pair(made->w, made->h));
            // Compared row by row over w * 4 bytes, as the two surfaces may have different
            // pitches.
            for (int y = 0; y < s->h; ++y)
                EXPECT_EQ(std::memcmp(static_cast<Uint8*>(s->pixels) + y * s->pitch,
                                      static_cast<Uint8*>(made->pixels) + y * made->pitch, std::size_t(s->w) * 4), 0);
            SDL_FreeSurface(s);
        }
    }
    log::DeliverQueued();
    EXPECT_TRUE(warnings.empty()) << "a miss is no damage: " << warnings.front();
    // Of the four asks only the last reached a shipped raster, so misses are not counted as reads.
    EXPECT_EQ(cache.shippedReads(), 1);
    SDL_FreeSurface(made);
}

// Where the app looks for the pack: beside the assets first, then beside the program; none is
// a log line, not a failure.
TEST_F(RasterPackTest, TheShippedPackIsFoundBesideTheAssetsOrTheProgram) {
    fs::create_directories(folder + "/assets");
    fs::create_directories(folder + "/bin");
    std::string why;
    // Write takes any bytes, so short strings stand for rasters here.
    ASSERT_TRUE(RasterPack::Write(folder + "/bin/pictures.pack", {{1, "one"}}, why)) << why;
    auto found = RasterPack::OpenShipped(folder + "/assets", folder + "/bin");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->file(), folder + "/bin/pictures.pack");
    // Both folders hold a pack now. Two entries instead of one show by the size which of them was
    // opened.
    ASSERT_TRUE(RasterPack::Write(folder + "/assets/pictures.pack", {{1, "one"}, {2, "two"}}, why)) << why;
    found = RasterPack::OpenShipped(folder + "/assets", folder + "/bin");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->file(), folder + "/assets/pictures.pack");
    EXPECT_EQ(found->size(), 2u);
    std::string raster;
    EXPECT_EQ(found->Read(2, 100, raster, why), RasterPack::Lookup::Found);
    EXPECT_EQ(raster, "two");
    // The second argument caps the unpacked size: "two" has 3 bytes, which fit in 100 but not in
    // 2. An entry over the cap is reported as damaged, while an unknown key is missing.
    EXPECT_EQ(found->Read(2, 2, raster, why), RasterPack::Lookup::Damaged) << "more than the picture can be";
    EXPECT_EQ(found->Read(3, 100, raster, why), RasterPack::Lookup::Missing);
    EXPECT_EQ(RasterPack::OpenShipped(folder + "/none", ""), nullptr);
}
