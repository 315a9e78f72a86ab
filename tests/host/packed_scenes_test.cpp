#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/paths.hpp"
#include "engine/core/world.hpp"
#include "engine/scene/object_io.hpp"
#include "engine/scene/packed_scene.hpp"
#include "engine/scene/scene_data.hpp"
#include "engine/scene/scene_library.hpp"
#include "host/register_types.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The app's own scenes, packed as the install ships them, read back as the same data: every
// object, component and field saves to the same text as the scene read from its readable file.
TEST(PackedAppScenes, EachLoadsToTheSameDataAsItsReadableFile) {
    host::RegisterAllTypes();
    const std::string assets = ZB_TEST_ASSETS;
    const std::string previous = engine::paths::AssetsFolder();
    engine::paths::SetAssetsFolder(assets);  // templates and settings, as the app finds them
    engine::scene::SceneLibrary plain(assets);
    ASSERT_GE(plain.buildList().size(), 7u);

    const testsupport::TempFolder folder("zb-packed-scenes");
    folder.Write("scenes/build.json", ReadText(assets + "/scenes/build.json"));
    for (const std::string& name : plain.buildList()) {
        std::string error;
        const auto packed = engine::scene::PackSceneText(ReadText(plain.ScenePath(name)), error);
        ASSERT_TRUE(packed) << name << ": " << error;
        folder.Write("scenes/" + name + ".json.gz", *packed);
    }
    engine::scene::SceneLibrary packed(folder.path());

    for (const std::string& name : plain.buildList()) {
        // The very same JSON, key order included; references into other scenes stay as written
        // (the scenes below are built alone, so those read as unresolved in both).
        std::string error;
        const auto text = engine::scene::detail::ParseFile(plain.ScenePath(name), error);
        const auto unpacked = engine::scene::detail::ParseFile(packed.ScenePath(name), error);
        ASSERT_TRUE(text && unpacked) << name << ": " << error;
        EXPECT_TRUE(*text == *unpacked) << name;

        engine::World world;
        const auto fromText = plain.Create(world, name);
        const auto fromPacked = packed.Create(world, name);
        ASSERT_NE(fromText, nullptr) << name;
        ASSERT_NE(fromPacked, nullptr) << name;
        EXPECT_FALSE(fromText->roots().empty()) << name;
        EXPECT_EQ(engine::scene::SaveScene(*fromPacked), engine::scene::SaveScene(*fromText)) << name;
    }
    engine::paths::SetAssetsFolder(previous);
}

}  // namespace
