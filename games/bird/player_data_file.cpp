/*
 * Binds the shared best-score file code to the bird's class and library names.
 */
#include "games/bird/player_data_file.hpp"

#include "engine/serial/best_score_file.hpp"

namespace Zumbalo::Nubo::PlayerDataFile {

namespace {

// The values are positional: swapping the class and library names would still compile.
engine::serial::BestScoreFile At(const std::string& path, const std::string& sharedPath = {}) {
    return {path, kClassName, kLibraryName, sharedPath};
}

}  // namespace

// Passes no shared path, so only Read ever names the shared file.
bool Write(const std::string& path, int score) { return engine::serial::SaveBestScore(At(path), score); }

std::optional<int> Read(const std::string& path, const std::string& sharedPath) {
    auto score = engine::serial::LoadBestScore(At(path, sharedPath));
    if (!score) return std::nullopt;
    return *score;
}

}  // namespace Zumbalo::Nubo::PlayerDataFile
