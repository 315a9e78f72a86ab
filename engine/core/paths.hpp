#pragma once
// The app's folders: the private data folder (writable), the streaming-assets folder
// (read-only, shipped with the app) and the assets folder the scenes come from. The host sets
// them at start-up from what the platform reports (engine/platform/system.hpp); nothing here
// asks the operating system, so the same rules hold on every platform.
#include <string>

namespace engine::paths {

void SetDataFolder(const std::string& folder);
void SetAssetsFolder(const std::string& folder);
// Empty until the host sets it.
const std::string& DataFolder();
// The data folder of one mini-game scene: <data>/<scene name>, created on first use.
std::string SceneDataFolder(const std::string& sceneName);
const std::string& AssetsFolder();
// Where caches and the log go. Until set, beside the data: <data>/cache and <data> itself, so a
// run given a data folder keeps everything in it.
void SetCacheFolder(const std::string& folder);
void SetLogFolder(const std::string& folder);
std::string CacheFolder();
std::string LogFolder();
// <assets>/streaming: videos and files opened by name at run time.
std::string StreamingAssetsFolder();
// Joins folder and name with one separator, as the platform's path join does.
std::string Join(const std::string& folder, const std::string& name);

// --- where the folders are --------------------------------------------------------------------
// What the platform knows that tells where the assets are.
struct AssetsClues {
    std::string fromEnvironment;   // ZUMBALO_ASSETS; empty when not set
    std::string executableFolder;  // the running program's folder; empty when unknown
};
enum class AssetsSource { Environment, Installed, BesideExecutable, NotFound };
struct AssetsChoice {
    std::string folder;  // empty when nothing was found
    AssetsSource source = AssetsSource::NotFound;
};
const char* NameOf(AssetsSource source);
// A folder the app can start from: it has the build list of scenes.
bool HoldsAssets(const std::string& folder);
// In this order: the environment's folder (taken as given, so a wrong one shows in the log
// instead of being passed over); <exe>/../share/zumbalo of an installed program; an "assets"
// folder beside the executable or beside a folder above it (a build folder).
AssetsChoice FindAssetsFolder(const AssetsClues& clues);

// What the platform knows that tells where the data folder is.
struct DataClues {
    std::string dataHome;  // XDG_DATA_HOME; empty when not set
    std::string home;      // the user's home folder; empty when unknown
};
// <dataHome>/zumbalo, or <home>/.local/share/zumbalo when dataHome is empty or relative (a
// relative folder would depend on where the app was started). Empty when neither is usable.
std::string DataFolderFor(const DataClues& clues);
// <cacheHome>/zumbalo, or <home>/.cache/zumbalo, by the same rules (XDG_CACHE_HOME).
std::string CacheFolderFor(const std::string& cacheHome, const std::string& home);
// <stateHome>/zumbalo, or <home>/.local/state/zumbalo, by the same rules (XDG_STATE_HOME).
std::string StateFolderFor(const std::string& stateHome, const std::string& home);

}  // namespace engine::paths
