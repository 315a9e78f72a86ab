#include "engine/platform/system.hpp"

#include <SDL.h>
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/core/library_symbol.hpp"
#include "engine/core/log.hpp"

#ifndef ZB_FONTCONFIG_LIBRARY
#define ZB_FONTCONFIG_LIBRARY "libfontconfig.so.1"
#endif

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

struct FontMatch {
    std::string file;
    std::string family;
};

// fontconfig, opened for one look-up and closed again: it is needed only before the first text,
// and its library stays out of the memory of the rest of the run.
class FontconfigLibrary {
public:
    FontconfigLibrary() {
        // Another library of the process (a window decoration's toolkit) may hold fontconfig
        // already, its state in use: that is then left as it is.
        handle_ = ::dlopen(ZB_FONTCONFIG_LIBRARY, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
        ours_ = handle_ == nullptr;
        if (ours_) handle_ = ::dlopen(ZB_FONTCONFIG_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (!handle_) {
            const char* why = ::dlerror();
            why_ = why ? why : "not found";
            return;
        }
        const char* missing = nullptr;
#define ZB_FC_RESOLVE(name) ResolveSymbol(handle_, name, #name, missing);
        ZB_FC_RESOLVE(FcInitLoadConfigAndFonts)
        ZB_FC_RESOLVE(FcConfigDestroy)
        ZB_FC_RESOLVE(FcPatternCreate)
        ZB_FC_RESOLVE(FcPatternDestroy)
        ZB_FC_RESOLVE(FcPatternAddString)
        ZB_FC_RESOLVE(FcPatternAddInteger)
        ZB_FC_RESOLVE(FcPatternAddBool)
        ZB_FC_RESOLVE(FcPatternGetString)
        ZB_FC_RESOLVE(FcConfigSubstitute)
        ZB_FC_RESOLVE(FcDefaultSubstitute)
        ZB_FC_RESOLVE(FcFontMatch)
        ZB_FC_RESOLVE(FcFini)
#undef ZB_FC_RESOLVE
        if (missing) why_ = std::string(missing) + " is missing from " + ZB_FONTCONFIG_LIBRARY;
    }
    ~FontconfigLibrary() {
        if (handle_) ::dlclose(handle_);
    }
    FontconfigLibrary(const FontconfigLibrary&) = delete;
    FontconfigLibrary& operator=(const FontconfigLibrary&) = delete;

    bool ok() const { return handle_ && why_.empty(); }
    const std::string& why() const { return why_; }
    // What fontconfig keeps for itself (its default languages, caches, type tables) goes with
    // the library, when this opened it: nothing may point into it once it is closed.
    void Finish() const {
        if (ours_) FcFini();
    }

    decltype(&::FcInitLoadConfigAndFonts) FcInitLoadConfigAndFonts = nullptr;
    decltype(&::FcConfigDestroy) FcConfigDestroy = nullptr;
    decltype(&::FcPatternCreate) FcPatternCreate = nullptr;
    decltype(&::FcPatternDestroy) FcPatternDestroy = nullptr;
    decltype(&::FcPatternAddString) FcPatternAddString = nullptr;
    decltype(&::FcPatternAddInteger) FcPatternAddInteger = nullptr;
    decltype(&::FcPatternAddBool) FcPatternAddBool = nullptr;
    decltype(&::FcPatternGetString) FcPatternGetString = nullptr;
    decltype(&::FcConfigSubstitute) FcConfigSubstitute = nullptr;
    decltype(&::FcDefaultSubstitute) FcDefaultSubstitute = nullptr;
    decltype(&::FcFontMatch) FcFontMatch = nullptr;
    decltype(&::FcFini) FcFini = nullptr;

private:
    void* handle_ = nullptr;
    bool ours_ = false;  // opened here, not already held by the process
    std::string why_;
};

// What fontconfig matches to the family at each weight (regular, bold); empty where it has
// nothing at all (logged when fontconfig cannot be opened). One config for both, freed after, so
// nothing of fontconfig stays behind for the rest of the run: loading one reads every
// configuration file and font cache there is.
std::array<FontMatch, 2> MatchFont(const std::string& family) {
    std::array<FontMatch, 2> found;
    const FontconfigLibrary fc;
    if (!fc.ok()) {
        log::Warning("fontconfig could not be opened ({}); the font is looked for where Debian puts it", fc.why());
        return found;
    }
    FcConfig* config = fc.FcInitLoadConfigAndFonts();
    if (!config) {
        fc.Finish();
        return found;
    }
    for (const bool bold : {false, true}) {
        FcPattern* pattern = fc.FcPatternCreate();
        if (!pattern) break;
        fc.FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        fc.FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        fc.FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        fc.FcConfigSubstitute(config, pattern, FcMatchPattern);
        fc.FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = fc.FcFontMatch(config, pattern, &result)) {
            FcChar8* file = nullptr;
            FcChar8* name = nullptr;
            FontMatch& to = found[bold ? 1 : 0];
            if (fc.FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
                to.file = reinterpret_cast<const char*>(file);
            if (fc.FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch && name)
                to.family = reinterpret_cast<const char*>(name);
            fc.FcPatternDestroy(match);
        }
        fc.FcPatternDestroy(pattern);
    }
    fc.FcConfigDestroy(config);
    fc.Finish();
    return found;
}

// Written only by the handler, read by the loop: nothing else is safe inside a signal handler.
volatile std::sig_atomic_t terminationSignal = 0;

void NoteTermination(int signal) { terminationSignal = signal; }

volatile std::sig_atomic_t comeForwardRequested = 0;
void NoteComeForward(int) { comeForwardRequested = 1; }
}  // namespace

const char* FontconfigLibraryName() { return ZB_FONTCONFIG_LIBRARY; }

namespace {
// Where Debian puts the app's own face, for a system whose fontconfig cannot say.
std::string DebianFontFile(bool bold) {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans" + std::string(bold ? "-Bold" : "") + ".ttf";
}
std::string AssetsFontFile(bool bold) {
    return paths::Join(paths::AssetsFolder(), "fonts/DejaVuSans" + std::string(bold ? "-Bold" : "") + ".ttf");
}
}  // namespace

std::optional<FontFileLists> InstalledFontFiles(const std::string& family) {
    if (family != "DejaVu Sans") return std::nullopt;
    FontFileLists lists;
    lists.lookedUp = false;
    for (const bool bold : {false, true}) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(DebianFontFile(bold), error)) return std::nullopt;
        (bold ? lists.bold : lists.regular) = {DebianFontFile(bold), AssetsFontFile(bold)};
    }
    return lists;
}

FontFileLists FontFiles(const std::string& family) {
    FontFileLists lists;
    const std::array<FontMatch, 2> matches = MatchFont(family);
    for (const bool bold : {false, true}) {
        const FontMatch& match = matches[bold ? 1 : 0];
        std::vector<std::string>& files = bold ? lists.bold : lists.regular;
        const bool same = !match.file.empty() && SDL_strcasecmp(match.family.c_str(), family.c_str()) == 0;
        if (same) files.push_back(match.file);
        if (family == "DejaVu Sans") {
            files.push_back(DebianFontFile(bold));
            files.push_back(AssetsFontFile(bold));
        }
        if (!same && !match.file.empty()) files.push_back(match.file);
    }
    return lists;
}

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

void CatchComeForwardRequests() {
    struct sigaction action {};
    action.sa_handler = NoteComeForward;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGUSR1, &action, nullptr);
}

bool TakeComeForwardRequest() {
    if (!comeForwardRequested) return false;
    comeForwardRequested = 0;
    return true;
}

const char* SignalName(int signal) {
    switch (signal) {
        case SIGTERM: return "SIGTERM";
        case SIGINT: return "SIGINT";
        case SIGHUP: return "SIGHUP";
        default: return "a signal";
    }
}

std::string DefaultCacheFolder() {
    return paths::CacheFolderFor(EnvironmentValue("XDG_CACHE_HOME"), HomeFolder());
}

std::string DefaultStateFolder() {
    return paths::StateFolderFor(EnvironmentValue("XDG_STATE_HOME"), HomeFolder());
}

std::string DeviceLocaleName() {
    // In order of precedence: LC_ALL overrides the category, and LANG is the fallback.
    for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"})
        if (std::string value = EnvironmentValue(name); !value.empty()) return value;
    return {};
}

}  // namespace engine::platform
