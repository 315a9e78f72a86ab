/*
 * Empties the listed game folders, deletes the listed files at the top of the data folder and
 * removes the listed settings keys, in that order. A refused name or a failed deletion is logged
 * and turns the result false, but the remaining places are still worked through.
 */
#include "services/parents/progress_eraser.hpp"

#include <filesystem>

#include "engine/core/log.hpp"
#include "engine/core/stored_settings.hpp"

namespace parents {
namespace {

namespace fs = std::filesystem;

// One plain name below the data folder: no separators, no way up.
bool PlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

bool EmptyFolder(const fs::path& folder) {
    std::error_code ec;
    // A folder that does not exist counts as emptied, so a game that has saved nothing is no
    // failure.
    if (!fs::is_directory(folder, ec)) return true;
    bool ok = true;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // Kept apart from `ec`, which ends the loop: one entry that cannot be deleted must not
        // spare those after it.
        std::error_code removeError;
        fs::remove_all(it->path(), removeError);
        if (removeError) {
            engine::log::Error("could not delete {}: {}", it->path().string(), removeError.message());
            ok = false;
        }
    }
    if (ec) {
        engine::log::Error("could not read {}: {}", folder.string(), ec.message());
        ok = false;
    }
    return ok;
}

}  // namespace

bool EraseGameProgress(const std::string& dataFolder, const GameProgressPlaces& places,
                       engine::StoredSettings& store) {
    bool ok = true;
    const fs::path data(dataFolder);
    for (const auto& folder : places.folders) {
        if (!PlainName(folder)) {
            engine::log::Error("game data folder name {} refused: it must be one plain name", folder);
            ok = false;
            continue;
        }
        // EmptyFolder stands on the left of && so that it still runs after an earlier failure.
        ok = EmptyFolder(data / folder) && ok;
    }
    for (const auto& file : places.files) {
        // Drops one leading slash, so "/Highscore.sav" becomes "Highscore.sav"; joined as it
        // stands, an absolute path would replace the data folder. A second slash is still refused
        // by PlainName.
        const std::string name = !file.empty() && file.front() == '/' ? file.substr(1) : file;
        if (!PlainName(name)) {
            engine::log::Error("game file name {} refused: it must be one plain name", file);
            ok = false;
            continue;
        }
        std::error_code ec;
        const fs::path path = data / name;
        if (fs::is_directory(path, ec)) continue;  // not a file the games wrote
        // Removing a file that is not there sets no error, so absent files do not count as
        // failures.
        fs::remove(path, ec);
        if (ec) {
            engine::log::Error("could not delete {}: {}", path.string(), ec.message());
            ok = false;
        }
    }
    for (const auto& key : places.settingsKeys)
        if (store.HasKey(key)) store.DeleteKey(key);
    engine::log::Info("the games' progress was erased{}", ok ? "" : ", with errors");
    return ok;
}

}  // namespace parents
