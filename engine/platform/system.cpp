#include "engine/platform/system.hpp"

#include <SDL.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/core/log.hpp"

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

void SetEnvironmentDefault(const char* name, const char* value) { ::setenv(name, value, 0); }

std::string HomeFolder() {
    std::string home = EnvironmentValue("HOME");
    if (!home.empty()) return home;
    // A service or a login without HOME still has an account entry.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

paths::AssetsChoice DefaultAssetsFolder() {
    return paths::FindAssetsFolder({EnvironmentValue("ZUMBALO_ASSETS"), ExecutableFolder()});
}

std::string PrivateFolderIn(const std::string& temporary) {
    const std::string base = paths::Join(temporary, "zumbalo-" + std::to_string(::getuid()));
    // mkdir makes it ours or fails; what was there before is looked at without following a link.
    if (::mkdir(base.c_str(), 0700) == 0 || errno == EEXIST) {
        struct stat st {};
        if (::lstat(base.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid()) {
            // An earlier run may have left it open to others to read.
            if ((st.st_mode & 077) != 0) ::chmod(base.c_str(), 0700);
            log::Info("no home folder: the data folder is {}", base);
            return base;
        }
        log::Warning("{} is not this user's own folder (a link, a file or another user's); not used", base);
    }
    std::string made = base + "-XXXXXX";
    if (!::mkdtemp(made.data())) {
        log::Error("no home folder, and no private folder can be made in {}: {}", temporary, std::strerror(errno));
        return {};
    }
    log::Warning("no home folder: the data folder is {}, made for this run", made);
    return made;
}

std::string DefaultDataFolder() {
    std::string folder = paths::DataFolderFor({EnvironmentValue("XDG_DATA_HOME"), HomeFolder()});
    if (folder.empty()) {
        std::error_code ec;
        std::string temporary = std::filesystem::temp_directory_path(ec).string();
        // A relative TMPDIR would put the data wherever the app happened to start.
        if (ec || temporary.empty() || temporary.front() != '/') temporary = "/tmp";
        folder = PrivateFolderIn(temporary);
    }
    return folder;
}

namespace {
// Written only by the handler, read by the loop: nothing else is safe inside a signal handler.
volatile std::sig_atomic_t terminationSignal = 0;

void NoteTermination(int signal) { terminationSignal = signal; }
}  // namespace

void CatchTerminationSignals() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = NoteTermination;
    sigemptyset(&action.sa_mask);
    // Interrupted waits return, so a loop asleep in one sees the signal at once.
    action.sa_flags = 0;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

int TerminationSignal() { return terminationSignal; }

const char* SignalName(int signal) {
    switch (signal) {
        case SIGTERM: return "SIGTERM";
        case SIGINT: return "SIGINT";
        case SIGHUP: return "SIGHUP";
        default: return "a signal";
    }
}

std::string DeviceLocaleName() {
    for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"})
        if (std::string value = EnvironmentValue(name); !value.empty()) return value;
    return {};
}

}  // namespace engine::platform
