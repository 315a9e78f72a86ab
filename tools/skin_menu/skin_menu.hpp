#pragma once
// The design-time menu skinning: loads the main scene live, applies the skin from its
// AplicationSetup and stores the scene back, so the app is rebranded by data alone.
#include <string>

namespace skin_menu {

struct Options {
    std::string assetsFolder;  // empty: the app's assets folder
    std::string sceneName = "Main";
    bool disableMiniGames = false;
};

// 0 on success; otherwise the reason is in the app log.
int Run(const Options& options);

// The build-signing password, from outside the repository: the environment variable
// ZUMBALO_KEY_PASSWORD, else "keyPassword" in the JSON file at configPath. Empty when neither
// is configured. The value is never logged.
std::string SigningKeyPassword(const char* environmentValue, const std::string& configPath);
// ~/.config/zumbalo/signing.json, or empty without a home folder.
std::string DefaultSigningConfigPath();

}  // namespace skin_menu
