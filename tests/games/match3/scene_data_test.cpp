#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "app/register.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/di/installer.hpp"
#include "engine/fx/register.hpp"
#include "engine/meta/codec.hpp"
#include "engine/scene/lint.hpp"
#include "engine/ui/widgets.hpp"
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
    const fs::path root = fs::temp_directory_path() / ("zb-m3-lint-" + std::to_string(::getpid()));
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "templates");
    fs::create_directories(root / "settings");
    fs::copy(assets / "scenes/Match3.json", root / "scenes/Match3.json");
    for (const char* t : {"match3_tile", "match3_particle_burst", "match3_score_label"})
        fs::copy(assets / "templates" / (std::string(t) + ".json"), root / "templates" / (std::string(t) + ".json"));
    fs::copy(assets / "settings/Match3Installer.json", root / "settings/Match3Installer.json");
    { std::ofstream(root / "scenes/build.json") << R"({"scenes": ["Match3"]})"; }
    std::string report;
    for (const std::string& p : engine::scene::Lint(root.string()))
        if (p.find("Main:") == std::string::npos) report += p + "\n";
    EXPECT_EQ(report, "");
    std::error_code ec;
    fs::remove_all(root, ec);
}

}  // namespace
