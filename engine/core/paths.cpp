#include "engine/core/paths.hpp"

#include <cstdlib>
#include <filesystem>

#include "engine/core/atomic_file.hpp"

#ifndef ZB_SOURCE_ASSETS
#define ZB_SOURCE_ASSETS "assets"
#endif

namespace engine::paths {
namespace {
std::string& Data() {
    static std::string folder = [] {
        const char* home = std::getenv("HOME");
        return std::string(home ? home : ".") + "/.local/share/zumbalo";
    }();
    return folder;
}
bool& DataMade() {
    static bool made = false;
    return made;
}
std::string& Assets() {
    static std::string folder = DefaultAssetsFolder();
    return folder;
}
}  // namespace

void SetDataFolder(const std::string& folder) {
    Data() = folder;
    DataMade() = false;
}
void SetAssetsFolder(const std::string& folder) { Assets() = folder; }
const std::string& DataFolder() {
    // Made once for each folder the app is given, not on every save.
    if (!DataMade() && MakeDirectories(Data())) DataMade() = true;
    return Data();
}
const std::string& AssetsFolder() { return Assets(); }

std::string SceneDataFolder(const std::string& sceneName) {
    const std::string folder = Join(DataFolder(), sceneName);
    MakeDirectories(folder);
    return folder;
}

std::string StreamingAssetsFolder() { return Join(Assets(), "streaming"); }

std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (name.empty()) return folder;
    const bool folderSlash = folder.back() == '/';
    const bool nameSlash = name.front() == '/';
    if (folderSlash && nameSlash) return folder + name.substr(1);
    if (folderSlash || nameSlash) return folder + name;
    return folder + "/" + name;
}

std::string DefaultAssetsFolder() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (auto dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
            if (std::filesystem::is_directory(dir / "assets" / "scenes", ec)) return (dir / "assets").string();
    }
    return ZB_SOURCE_ASSETS;
}

}  // namespace engine::paths
