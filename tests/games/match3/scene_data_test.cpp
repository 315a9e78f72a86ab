/*
 * Checks the match-3 scene data through the engine's own code: one lint of the shipped files, and
 * two loads with installer numbers outside their ranges. Each test registers the types its data
 * names, writes its input under the system temp folder, runs the engine over it and compares
 * messages and field values. The range tests feed the same three bad numbers and one good one,
 * once through an installer asset and once through a scene's inline fields, and collect error
 * lines with a temporary log listener.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/register.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/di/installer.hpp"
#include "engine/fx/register.hpp"
#include "engine/meta/codec.hpp"
#include "engine/meta/json_codec.hpp"
#include "engine/meta/settings_asset.hpp"
#include "engine/scene/lint.hpp"
#include "engine/scene/scene_library.hpp"
#include "engine/ui/widgets.hpp"
#include "games/match3/installer.hpp"
#include "games/match3/register.hpp"
#include "services/register.hpp"

namespace {

namespace fs = std::filesystem;

// The game's scene, templates and installer asset, linted on their own: the only reference
// allowed to miss is the one into the main scene, which is not loaded here.
TEST(Match3SceneData, LintsClean) {
    engine::meta::RegisterCoreTypes();
    engine::ui::RegisterUiTypes();
    engine::fx::RegisterFxTypes();
    engine::audio::RegisterAudioTypes();
    engine::di::RegisterDiTypes();
    RegisterAppTypes();
    RegisterServicesTypes();
    RegisterMatch3Types();
    const fs::path assets = ZB_TEST_ASSETS;
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folders.
    const fs::path root = fs::temp_directory_path() / ("zb-m3-lint-" + std::to_string(::getpid()));
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "templates");
    fs::create_directories(root / "settings");
    // Without options, fs::copy throws when the target file exists, so the folder must start
    // without these files.
    fs::copy(assets / "scenes/Match3.json", root / "scenes/Match3.json");
    for (const char* t : {"match3_tile", "match3_particle_burst", "match3_score_label"})
        fs::copy(assets / "templates" / (std::string(t) + ".json"), root / "templates" / (std::string(t) + ".json"));
    fs::copy(assets / "settings/Match3Installer.json", root / "settings/Match3Installer.json");
    { std::ofstream(root / "scenes/build.json") << R"({"scenes": ["Match3"]})"; }
    std::string report;
    // Messages are joined into one string instead of checked one by one, so a failure prints the
    // whole list at once.
    for (const std::string& p : engine::scene::Lint(root.string()))
        if (p.find("Main:") == std::string::npos) report += p + "\n";
    EXPECT_EQ(report, "");
    // With an error_code, remove_all reports a failed cleanup there instead of throwing, so it
    // cannot fail the test.
    std::error_code ec;
    fs::remove_all(root, ec);
}

// The installer asset as shipped, with numbers that would freeze the board or overflow it.
TEST(Match3SceneData, InstallerNumbersOutsideTheirRangeKeepTheDefaults) {
    engine::meta::RegisterCoreTypes();
    engine::di::RegisterDiTypes();
    RegisterMatch3Types();
    const fs::path file = fs::temp_directory_path() / ("zb-m3-range-" + std::to_string(::getpid()) + ".json");
    std::ifstream in(fs::path(ZB_TEST_ASSETS) / "settings/Match3Installer.json");
    nlohmann::json asset = nlohmann::json::parse(in);
    // This must be a reference: a copy would take the edits below and leave the asset that is
    // written out unchanged.
    auto& settings = asset["fields"]["settings"];
    settings["gridSize"] = 1000;
    // 46341 times itself is 2147488281, just above 2147483647, the largest 32-bit signed int.
    settings["itemSize"] = 46341;
    settings["timeBonusProbability"] = 1.5;
    settings["maxCombo"] = 5;  // a sound value stays
    { std::ofstream(file) << asset.dump(); }

    std::vector<std::string> errors;
    const int listener = engine::log::AddListener([&](engine::log::Level level, std::string_view line) {
        if (level == engine::log::Level::Error) errors.emplace_back(line);
    });
    engine::meta::SettingsAsset loaded = engine::meta::LoadSettingsAsset(file.string());
    // The listener holds a reference to the local errors vector. It goes before the first ASSERT,
    // because a failed ASSERT returns at once and would leave the log calling into a dead vector.
    engine::log::RemoveListener(listener);
    fs::remove(file);
    ASSERT_TRUE(loaded);
    const auto* installer = loaded.As<Zumbalo::Match3::Installer::Match3Installer>();
    ASSERT_NE(installer, nullptr);
    // The defaults are spelled out here, so changing one in the settings type means changing it
    // here too. The inline test below compares with a fresh settings object instead.
    EXPECT_EQ(installer->settings.gridSize, 7);
    EXPECT_EQ(installer->settings.itemSize, 128);
    EXPECT_FLOAT_EQ(installer->settings.timeBonusProbability, 0.05f);
    EXPECT_EQ(installer->settings.maxCombo, 5);
    EXPECT_EQ(installer->settings.items.size(), 6u) << "the rest of the asset loads";
    // One error for each bad number and none for maxCombo. The search below ignores their order.
    ASSERT_EQ(errors.size(), 3u);
    for (const char* field :
         {"settings.gridSize = 1000", "settings.itemSize = 46341", "settings.timeBonusProbability"}) {
        // The line has to begin with the asset's path (found at position 0) and name the field, so
        // that whoever reads the log knows which file to correct.
        const bool named = std::any_of(errors.begin(), errors.end(), [&](const std::string& e) {
            return e.find(file.string()) == 0 && e.find(field) != std::string::npos;
        });
        EXPECT_TRUE(named) << field;
    }
}

// The same numbers written inline in a scene's installer, not as an asset, meet the same checks.
TEST(Match3SceneData, InlineSettingsOutsideTheirRangeKeepTheDefaults) {
    engine::meta::RegisterCoreTypes();
    engine::di::RegisterDiTypes();
    RegisterMatch3Types();
    const fs::path root = fs::temp_directory_path() / ("zb-m3-inline-" + std::to_string(::getpid()));
    fs::create_directories(root / "scenes");
    { std::ofstream(root / "scenes/build.json") << R"({"scenes": ["Inline"]})"; }
    {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the library reads the folder.
        std::ofstream(root / "scenes/Inline.json") << R"({"name": "Inline", "objects": [{"name": "Installer",
            "components": [{"type": "Zumbalo.Match3.Installer.Match3InstallerScene", "fields": {"settings":
              {"gridSize": 1000, "itemSize": 46341, "timeBonusProbability": 1.5, "maxCombo": 5}}}]}]})";
    }
    std::vector<std::string> errors;
    const int listener = engine::log::AddListener([&](engine::log::Level level, std::string_view line) {
        if (level == engine::log::Level::Error) errors.emplace_back(line);
    });
    // Declared before the world, which is given its address, so it is destroyed after the world.
    engine::scene::SceneLibrary library(root.string());
    engine::World world;
    world.SetSceneSource(&library);
    engine::Scene* scene = world.LoadSceneNow("Inline");
    engine::log::RemoveListener(listener);
    std::error_code ec;
    fs::remove_all(root, ec);
    // Listener and folder are already gone here, so a failed ASSERT leaves neither behind.
    ASSERT_NE(scene, nullptr);
    const auto* installer =
        scene->Find("Installer")->GetComponent<Zumbalo::Match3::Installer::Match3InstallerScene>();
    ASSERT_NE(installer, nullptr);
    const Zumbalo::Match3::Match3Settings fresh;
    EXPECT_EQ(installer->settings.gridSize, fresh.gridSize);
    EXPECT_EQ(installer->settings.itemSize, fresh.itemSize);
    EXPECT_FLOAT_EQ(installer->settings.timeBonusProbability, fresh.timeBonusProbability);
    EXPECT_EQ(installer->settings.maxCombo, 5) << "a sound value stays";
    ASSERT_EQ(errors.size(), 3u) << testing::PrintToString(errors);
    for (const char* field :
         {"settings.gridSize = 1000 is outside the range 3 to 16", "settings.itemSize = 46341 is outside",
          "settings.timeBonusProbability = 1.5"}) {
        const bool named = std::any_of(errors.begin(), errors.end(), [&](const std::string& e) {
            return e.find("Inline.json") != std::string::npos && e.find(field) != std::string::npos &&
                   e.find("the default") != std::string::npos;
        });
        EXPECT_TRUE(named) << field;
    }
}

}  // namespace
