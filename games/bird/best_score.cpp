/*
 * Keeps the bird's best score on disk: the two candidate paths are put together here, while
 * reading and writing the record itself is left to PlayerDataFile.
 */
#include "games/bird/best_score.hpp"

#include "engine/core/log.hpp"
#include "engine/core/paths.hpp"
#include "games/bird/player_data_file.hpp"

namespace Zumbalo::Nubo {

std::string SaveLoadManager::Path() { return engine::paths::SceneDataFolder(kSceneName) + kFileName; }

std::string SaveLoadManager::SharedPath() { return engine::paths::DataFolder() + kFileName; }

bool SaveLoadManager::SavePlayer(int score) {
    const PlayerData data(score);
    // A failed write returns before the log line, so "guardado" only follows a write that
    // succeeded.
    if (!PlayerDataFile::Write(Path(), data.dataScore)) return false;
    engine::log::Info("guardado");
    return true;
}

std::optional<int> SaveLoadManager::LoadScore() {
    engine::log::Info("cargado");
    return PlayerDataFile::Read(Path(), SharedPath());
}

}  // namespace Zumbalo::Nubo
