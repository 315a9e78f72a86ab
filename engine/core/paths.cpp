/*
 * Keeps the app's folders in function-local statics and works out where those folders should be.
 * The setters store strings as given; the getters derive fallbacks from them at each call, so a
 * later change of the data folder also moves a cache or log folder that was never set.
 * FindAssetsFolder and the XDG helpers leave that state alone: they turn clues into a path, which
 * reaches the getters only once it is passed to a setter.
 */
#include "engine/core/paths.hpp"

#include <filesystem>

#include "engine/core/atomic_file.hpp"

namespace engine::paths {
namespace {
std::string& Data() {
    static std::string folder;
    return folder;
}
bool& DataMade() {
    static bool made = false;
    return made;
}
std::string& Assets() {
    static std::string folder;
    return folder;
}
std::string& Cache() {
    static std::string folder;
    return folder;
}
std::string& Logs() {
    static std::string folder;
    return folder;
}
bool IsAbsolute(const std::string& folder) {
    return !folder.empty() && std::filesystem::path(folder).is_absolute();
}
}  // namespace

void SetDataFolder(const std::string& folder) {
    Data() = folder;
    // Clearing the flag makes the next DataFolder() call create the new folder.
    DataMade() = false;
}
void SetAssetsFolder(const std::string& folder) { Assets() = folder; }
// The flag is set only when MakeDirectories succeeds, so a failed creation is tried again at the
// next call. The result refers to the stored string, so a held reference shows a later
// SetDataFolder.
const std::string& DataFolder() {
    // Made once for each folder the app is given, not on every save.
    if (!DataMade() && !Data().empty() && MakeDirectories(Data())) DataMade() = true;
    return Data();
}
const std::string& AssetsFolder() { return Assets(); }

void SetCacheFolder(const std::string& folder) { Cache() = folder; }
void SetLogFolder(const std::string& folder) { Logs() = folder; }
// With neither folder set this stays empty, where a plain Join would give the relative path
// "cache".
std::string CacheFolder() { return !Cache().empty() || Data().empty() ? Cache() : Join(Data(), "cache"); }
std::string LogFolder() { return !Logs().empty() ? Logs() : Data(); }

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
    // One slash is dropped: "a/" and "/b" give "a/b".
    if (folderSlash && nameSlash) return folder + name.substr(1);
    if (folderSlash || nameSlash) return folder + name;
    return folder + "/" + name;
}

const char* NameOf(AssetsSource source) {
    switch (source) {
        case AssetsSource::Environment: return "ZUMBALO_ASSETS";
        case AssetsSource::Installed: return "installed";
        case AssetsSource::BesideExecutable: return "beside the executable";
        case AssetsSource::NotFound: break;
    }
    return "not found";
}

bool HoldsAssets(const std::string& folder) {
    if (folder.empty()) return false;
    std::error_code ec;
    // The error_code overload makes an unreadable path count as no assets instead of throwing.
    return std::filesystem::is_regular_file(std::filesystem::path(folder) / "scenes" / "build.json", ec);
}

AssetsChoice FindAssetsFolder(const AssetsClues& clues) {
    namespace fs = std::filesystem;
    if (!clues.fromEnvironment.empty()) return {clues.fromEnvironment, AssetsSource::Environment};
    if (clues.executableFolder.empty()) return {};
    std::error_code ec;
    // Resolves symbolic links, so a program started through a link is searched for from its real
    // folder.
    fs::path exe = fs::weakly_canonical(fs::path(clues.executableFolder), ec);
    if (ec || exe.empty()) exe = fs::path(clues.executableFolder);
    // "bin/" has an empty last part; the folder itself is its parent path.
    if (!exe.has_filename()) exe = exe.parent_path();
    // For /opt/app/bin this is /opt/app/share/zumbalo.
    const fs::path installed = (exe.parent_path() / "share" / "zumbalo").lexically_normal();
    if (HoldsAssets(installed.string())) return {installed.string(), AssetsSource::Installed};
    for (fs::path dir = exe; !dir.empty(); dir = dir.parent_path()) {
        const fs::path candidate = dir / "assets";
        if (HoldsAssets(candidate.string())) return {candidate.string(), AssetsSource::BesideExecutable};
        // The parent of the root is the root itself, so without this break the loop would never
        // end. A relative path ends on the empty parent instead.
        if (dir == dir.root_path()) break;
    }
    return {};
}

std::string DataFolderFor(const DataClues& clues) {
    if (IsAbsolute(clues.dataHome)) return Join(clues.dataHome, "zumbalo");
    if (IsAbsolute(clues.home)) return Join(clues.home, ".local/share/zumbalo");
    return {};
}

namespace {
// A relative xdgHome counts as unset: "tmp" with home "/home/u" and ".cache" gives
// "/home/u/.cache/zumbalo".
std::string XdgFolderFor(const std::string& xdgHome, const std::string& home, const char* underHome) {
    if (IsAbsolute(xdgHome)) return Join(xdgHome, "zumbalo");
    if (IsAbsolute(home)) return Join(Join(home, underHome), "zumbalo");
    return {};
}
}  // namespace

std::string CacheFolderFor(const std::string& cacheHome, const std::string& home) {
    return XdgFolderFor(cacheHome, home, ".cache");
}

std::string StateFolderFor(const std::string& stateHome, const std::string& home) {
    return XdgFolderFor(stateHome, home, ".local/state");
}

}  // namespace engine::paths
