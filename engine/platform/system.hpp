#pragma once
// What the operating system tells the app: where the program is, the user's folders, the
// environment and the locale. Every such call lives here, so a port replaces this one file.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/paths.hpp"

namespace engine::platform {

// The running program's folder, with a trailing slash; empty when the system cannot tell.
std::string ExecutableFolder();
// An environment variable; empty when unset.
std::string EnvironmentValue(const char* name);
// Sets a variable unless it is set already (a library reads it when it starts).
void SetEnvironmentDefault(const char* name, const char* value);
// The user's home folder: HOME, else the account's entry; empty when there is none.
std::string HomeFolder();

// ZUMBALO_ASSETS, the installed share folder or the build folder, as paths::FindAssetsFolder.
paths::AssetsChoice DefaultAssetsFolder();
// XDG_DATA_HOME/zumbalo or ~/.local/share/zumbalo; a private folder in the temporary folder
// when the user has no home (PrivateFolderIn).
std::string DefaultDataFolder();
// A data folder in a shared temporary folder: "zumbalo-<uid>" when it is this user's own folder
// (made now, or by an earlier run; closed to others), else a new one no one can guess (mkdtemp).
// Never a link, a file or another user's folder, whose owner would get the child's saves and
// could feed them back. Logged; empty when nothing can be made.
std::string PrivateFolderIn(const std::string& temporary);

// The font files to try for the app's typeface, best first: the one fontconfig finds for the
// family, the path Debian installs it at, the copy in the assets folder, and last whatever
// fontconfig offers in its place (so text still shows, in another face).
// Both weights come from one look-up: fontconfig reads all it knows each time it is asked.
struct FontFileLists {
    std::vector<std::string> regular, bold;
    // False when fontconfig was not asked: its answer is still to be had if none of these opens.
    bool lookedUp = true;
};
// fontconfig is opened for the look-up and closed after, its own state finished with it unless
// something else in the process held the library already.
FontFileLists FontFiles(const std::string& family);
// The app's own face where Debian installs it, then its copy in the assets folder, without
// asking fontconfig, which reads every configuration file and font cache to answer (a good part
// of a start): empty unless both weights are there as files.
std::optional<FontFileLists> InstalledFontFiles(const std::string& family);
// The file fontconfig is opened from.
const char* FontconfigLibraryName();

// SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C, a closed terminal) only note the signal; the
// frame loop reads it, saves and ends. Call before SDL starts, so SDL leaves them to us.
void CatchTerminationSignals();
// The signal that asked the app to end; 0 while none has.
int TerminationSignal();
// "SIGTERM" and the like.
const char* SignalName(int signal);

// Another launch on the data folder this app owns asks it to come to the front with SIGUSR1
// (the frame loop raises the window). Call before SDL starts, with CatchTerminationSignals.
void CatchComeForwardRequests();
// True once for each request since the last call.
bool TakeComeForwardRequest();

// XDG_CACHE_HOME/zumbalo or ~/.cache/zumbalo; XDG_STATE_HOME/zumbalo or ~/.local/state/zumbalo.
// Empty when the user has no home.
std::string DefaultCacheFolder();
std::string DefaultStateFolder();

// The locale the device formats numbers in ("es_ES.UTF-8"); empty when none is set.
std::string DeviceLocaleName();

}  // namespace engine::platform
