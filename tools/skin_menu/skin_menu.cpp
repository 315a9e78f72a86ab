/*
 * Loads one scene into a temporary world, lets the AplicationSetup found in it rework the menu,
 * and writes the scene back to the path it has in the library. Run drives the sequence and calls
 * the two signing helpers just before the skin is applied, so the settings object already holds
 * its password by then. Each early return comes before the save, so a failed check leaves the
 * scene file as it was.
 */
#include "tools/skin_menu/skin_menu.hpp"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>

#include "app/aplication_setup.hpp"
#include "engine/core/log.hpp"
#include "engine/core/paths.hpp"
#include "engine/core/world.hpp"
#include "engine/meta/asset_ref.hpp"
#include "engine/scene/scene_data.hpp"
#include "engine/platform/system.hpp"
#include "engine/scene/scene_library.hpp"

namespace skin_menu {

std::string DefaultSigningConfigPath() {
    const char* home = std::getenv("HOME");
    if (!home || !*home) return {};
    return engine::paths::Join(home, ".config/zumbalo/signing.json");
}

std::string SigningKeyPassword(const char* environmentValue, const std::string& configPath) {
    // A variable that is set but empty counts as unset: with "" here and {"keyPassword": "abc"} in
    // the file, the result is "abc".
    if (environmentValue && *environmentValue) return environmentValue;
    if (configPath.empty()) return {};
    std::ifstream in(configPath);
    if (!in) return {};
    // The false argument turns off parse exceptions; malformed text gives a discarded value, which
    // the next check catches.
    const auto j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        engine::log::Warning("{} is not a JSON object; signing stays unconfigured", configPath);
        return {};
    }
    const auto it = j.find("keyPassword");
    if (it == j.end() || !it->is_string()) return {};
    return it->get<std::string>();
}

int Run(const Options& options) {
    // Must come before the library is built, since its constructor is given AssetsFolder().
    engine::paths::SetAssetsFolder(
        options.assetsFolder.empty() ? engine::platform::DefaultAssetsFolder().folder : options.assetsFolder);
    engine::meta::ClearSharedSettingsAssets();

    engine::World world;
    engine::scene::SceneLibrary library(engine::paths::AssetsFolder());
    world.SetSceneSource(&library);
    // Loaded live, so the set-up's finds see the objects as the app would.
    engine::Scene* scene = world.LoadSceneNow(options.sceneName, engine::LoadMode::Single);
    if (!scene) {
        engine::log::Error("skin_menu: scene {} could not be loaded", options.sceneName);
        return 1;
    }
    auto* setup = world.FindObjectOfType<AplicationSetup>(true);
    if (!setup) {
        engine::log::Error("skin_menu: scene {} has no AplicationSetup", options.sceneName);
        return 1;
    }

    // The password only ever lives in memory; the asset must never carry it.
    if (ProjectSettings* project = setup->projectSettings.Get()) {
        // Has to run before the assignment below, or it would reject the password just filled in.
        // Without project settings the whole block is skipped and skinning still goes ahead.
        if (!project->keyPassword.empty()) {
            engine::log::Error("skin_menu: ProjectSettings holds a keyPassword; remove it and set "
                               "ZUMBALO_KEY_PASSWORD or {} instead",
                               DefaultSigningConfigPath());
            return 1;
        }
        project->keyPassword = SigningKeyPassword(std::getenv("ZUMBALO_KEY_PASSWORD"), DefaultSigningConfigPath());
        engine::log::Info("skin_menu: signing key {} is {}", project->keyAlias,
                          project->keyPassword.empty() ? "not configured" : "configured");
    }

    setup->UpdateMainMenu();
    if (options.disableMiniGames) setup->DisableMiniGames();

    const std::string path = library.ScenePath(options.sceneName);
    if (!engine::scene::SaveSceneFile(*scene, path)) return 1;
    engine::log::Info("skin_menu: {} skinned and saved", path);
    return 0;
}

}  // namespace skin_menu
