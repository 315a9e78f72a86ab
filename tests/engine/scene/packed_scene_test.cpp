/*
 * Builds a temporary folder of gzip-packed scenes from the readable test assets, then loads them
 * through a SceneLibrary that serves as a World's scene source. The tests compare a loaded scene
 * with its readable text, check which form is read when both exist, and feed in damaged bytes to
 * see the load fail with a logged reason. The fixture is built anew for each test, so files
 * overwritten in one never reach another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/gzip.hpp"
#include "engine/core/world.hpp"
#include "engine/scene/packed_scene.hpp"
#include "engine/scene/scene_data.hpp"
#include "engine/scene/scene_library.hpp"
#include "tests/engine/scene/scene_fixture.hpp"

namespace scenetest {
namespace {

using engine::World;
using engine::scene::PackSceneText;
using engine::scene::SceneLibrary;

std::string Packed(const std::string& text) {
    std::string error;
    // A failed pack is recorded with EXPECT, since ASSERT cannot be used in a function that
    // returns a value; the caller then goes on with an empty string.
    const auto packed = PackSceneText(text, error);
    EXPECT_TRUE(packed) << error;
    return packed.value_or("");
}

// An assets folder whose scenes are only in their packed form, as the install has them.
class PackedScenes : public SceneTest {
  protected:
    // The base class and the folder member are ready before this body runs, so it can write at
    // once. Only build.json is copied as readable text.
    PackedScenes() {
        folder.Write("scenes/build.json", ReadText(kTestAssets + "/scenes/build.json"));
        for (const char* name : {"TestSceneData", "TestSceneA", "TestSceneB", "TestSceneC"})
            folder.Write(std::string("scenes/") + name + ".json.gz",
                         Packed(ReadText(kTestAssets + "/scenes/" + name + ".json")));
    }

    TempFolder folder;
};

TEST_F(PackedScenes, APackedSceneLoadsToTheSameSceneAsItsReadableFile) {
    const std::string plain = ReadText(kTestAssets + "/scenes/TestSceneData.json");
    EXPECT_LT(Packed(plain).size(), plain.size() / 2);

    // The world is handed a pointer to the library, so the library is declared first and outlives
    // it.
    SceneLibrary packed(folder.path());
    World world;
    world.SetSceneSource(&packed);
    ErrorLog errors;
    engine::Scene* scene = world.LoadSceneNow("TestSceneData");
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(errors.lines.empty()) << errors.All();
    // The data saves back to the readable file byte for byte: every object, field and reference
    // (ids included) came through the packing unchanged.
    EXPECT_EQ(engine::scene::SaveScene(*scene), plain);
    // References across scenes resolve between packed scenes too.
    ASSERT_NE(world.LoadSceneNow("TestSceneA", engine::LoadMode::Additive), nullptr);
    EXPECT_TRUE(errors.lines.empty()) << errors.All();
}

TEST_F(PackedScenes, AReadableFileBesideItsPackedFormIsTheOneRead) {
    // A developer's edit in an installed folder wins over the packed scene it replaces.
    folder.Write("scenes/TestSceneB.json", R"({"name": "TestSceneB", "objects": [{"name": "Edited"}]})");
    SceneLibrary packed(folder.path());
    World world;
    world.SetSceneSource(&packed);
    engine::Scene* scene = world.LoadSceneNow("TestSceneB");
    ASSERT_NE(scene, nullptr);
    EXPECT_NE(scene->Find("Edited"), nullptr);
}

TEST_F(PackedScenes, ADamagedPackedSceneIsRefusedWithALineInTheLog) {
    const std::string good = Packed(ReadText(kTestAssets + "/scenes/TestSceneA.json"));
    std::string flipped = good;
    // XOR with a nonzero value changes the byte whatever it was, so this copy always differs from
    // the good one.
    flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x21);
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    // Cutting 5 bytes leaves 3 of the 8-byte gzip trailer, so the compressed data is whole and
    // only its check is short. The last two cases call Gzip directly because PackSceneText refuses
    // text that is not JSON; the run of spaces is one byte over the limit.
    const std::vector<Case> cases = {
        {"empty", "", "ends early"},
        {"truncated", good.substr(0, good.size() - 5), "ends early"},
        {"a byte changed", flipped, "damaged"},
        {"the readable text under the packed name", ReadText(kTestAssets + "/scenes/TestSceneA.json"), "damaged"},
        {"packed, but not JSON", *engine::Gzip(R"({"name": "TestSceneA", "objects": [)"), "parse error"},
        {"inflating past what a scene can be", *engine::Gzip(std::string(engine::scene::kMaxSceneFileBytes + 1, ' ')), "more than"},
    };
    for (const Case& c : cases) {
        folder.Write("scenes/TestSceneA.json.gz", c.bytes);
        SceneLibrary packed(folder.path());
        World world;
        world.SetSceneSource(&packed);
        // A fresh log for each case keeps an earlier case's lines from satisfying the checks
        // below.
        ErrorLog errors;
        auto op = world.LoadSceneAsync("TestSceneA");
        world.Tick(1.0 / 60.0);
        // A refused load must still finish, within one tick, and not stay pending.
        EXPECT_TRUE(op->isDone && op->failed) << c.what;
        EXPECT_EQ(world.GetScene("TestSceneA"), nullptr) << c.what;
        EXPECT_TRUE(errors.Contains("TestSceneA.json.gz")) << c.what << ": " << errors.All();
        EXPECT_TRUE(errors.Contains(c.reason)) << c.what << ": " << errors.All();
        EXPECT_TRUE(errors.Contains("scene TestSceneA not loaded")) << c.what << ": " << errors.All();
        // The other scenes still load.
        EXPECT_NE(world.LoadSceneNow("TestSceneB"), nullptr) << c.what;
    }
}

TEST_F(PackedScenes, PackingRefusesWhatIsNotJson) {
    // In order: no text, an unclosed array, text after the closing brace, and bytes that are never
    // valid UTF-8.
    for (const char* text : {"", "{\"objects\": [", "{\"a\": 1} trailing", "{\"bad\": \"\xff\xfe\"}"}) {
        std::string error;
        EXPECT_FALSE(PackSceneText(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

}  // namespace
}  // namespace scenetest
