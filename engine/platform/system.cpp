/*
 * Answers questions about the system with plain strings, using an empty one for "not known" so
 * that callers can move on to a fallback. The default folders are built from the environment, home
 * and program lookups here, while the rules for choosing among them are in paths.
 */
#include "engine/platform/system.hpp"

#include <SDL.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace engine::platform {

std::string ExecutableFolder() {
    // SDL resolves /proc/self/exe here, and knows the other systems' ways.
    char* base = SDL_GetBasePath();
    if (!base) return {};
    std::string folder = base;
    SDL_free(base);
    return folder;
}

std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : std::string();
}

// The final 0 tells setenv to leave an existing value alone.
void SetEnvironmentDefault(const char* name, const char* value) { ::setenv(name, value, 0); }

std::string HomeFolder() {
    std::string home = EnvironmentValue("HOME");
    if (!home.empty()) return home;
    // A service or a login without HOME still has an account entry.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it knows no limit.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A missing account also returns 0, but leaves found null. pw_dir points into buffer, so it is
    // copied out by the return.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

paths::AssetsChoice DefaultAssetsFolder() {
    return paths::FindAssetsFolder({EnvironmentValue("ZUMBALO_ASSETS"), ExecutableFolder()});
}

std::string DefaultDataFolder() {
    std::string folder = paths::DataFolderFor({EnvironmentValue("XDG_DATA_HOME"), HomeFolder()});
    if (folder.empty()) {
        std::error_code ec;
        const auto temporary = std::filesystem::temp_directory_path(ec);
        // The user id keeps accounts sharing the temporary folder apart.
        folder = (temporary / ("zumbalo-" + std::to_string(::getuid()))).string();
    }
    return folder;
}

std::string DeviceLocaleName() {
    // In order of precedence: LC_ALL overrides the category, and LANG is the fallback.
    for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"})
        if (std::string value = EnvironmentValue(name); !value.empty()) return value;
    return {};
}

}  // namespace engine::platform
