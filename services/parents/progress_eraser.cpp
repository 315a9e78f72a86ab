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

bool IsLink(const fs::path& path) {
    std::error_code ec;
    return fs::is_symlink(fs::symlink_status(path, ec));
}

// A link where a game's folder or file should be may lead anywhere, out of the data folder too:
// the link itself goes, never what it leads to.
bool RemoveLink(const fs::path& path) {
    std::error_code ec;
    fs::remove(path, ec);
    if (ec) {
        engine::log::Error("could not delete the link {}: {}", path.string(), ec.message());
        return false;
    }
    engine::log::Info("{} was a link; the link was deleted, not what it leads to", path.string());
    return true;
}

bool EmptyFolder(const fs::path& folder) {
    std::error_code ec;
    if (IsLink(folder)) {
        if (!RemoveLink(folder)) return false;
        // The folder stays, as a real one the game can save into again.
        fs::create_directory(folder, ec);
        if (ec) engine::log::Error("could not make {} again: {}", folder.string(), ec.message());
        return true;
    }
    if (!fs::is_directory(folder, ec)) return true;
    bool ok = true;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // remove_all takes a link inside away without following it.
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
        ok = EmptyFolder(data / folder) && ok;
    }
    for (const auto& file : places.files) {
        const std::string name = !file.empty() && file.front() == '/' ? file.substr(1) : file;
        if (!PlainName(name)) {
            engine::log::Error("game file name {} refused: it must be one plain name", file);
            ok = false;
            continue;
        }
        std::error_code ec;
        const fs::path path = data / name;
        if (IsLink(path)) {
            ok = RemoveLink(path) && ok;
            continue;
        }
        if (fs::is_directory(path, ec)) continue;  // not a file the games wrote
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
