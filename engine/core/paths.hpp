#pragma once
// The app's folders: the private data folder (writable), the streaming-assets folder
// (read-only, shipped with the app) and the assets folder the scenes come from.
#include <string>

namespace engine::paths {

void SetDataFolder(const std::string& folder);
void SetAssetsFolder(const std::string& folder);
const std::string& DataFolder();
// The data folder of one mini-game scene: <data>/<scene name>, created on first use.
std::string SceneDataFolder(const std::string& sceneName);
const std::string& AssetsFolder();
// <assets>/streaming: videos and files opened by name at run time.
std::string StreamingAssetsFolder();
// Joins folder and name with one separator, as the platform's path join does.
std::string Join(const std::string& folder, const std::string& name);
// The assets folder next to the executable or in the source tree, whichever exists.
std::string DefaultAssetsFolder();

}  // namespace engine::paths
