#pragma once
// The best score kept between visits: the record and the component that saves and loads it.
#include <optional>
#include <string>

#include "engine/core/component.hpp"

namespace Zumbalo::Nubo {

// The record kept in the best-score file.
class PlayerData {
public:
    int dataScore = 0;

    explicit PlayerData(int score) : dataScore(score) {}
};

// "/Highscore.sav" in this game's own data folder, so the raining-eggs game's file of the same
// name never meets this one.
class SaveLoadManager : public engine::Component {
public:
    static constexpr const char* kSceneName = "Bird";
    static constexpr const char* kFileName = "/Highscore.sav";

    static std::string Path();
    // The file's place in the data folder itself, where both games once kept theirs; a record
    // of this game there is taken while the game has no file of its own.
    static std::string SharedPath();
    // False (logged) when the file cannot be written.
    static bool SavePlayer(int score);
    // 0 when there is no file; nothing (logged) when the file cannot be read as this game's record.
    static std::optional<int> LoadScore();
};

}  // namespace Zumbalo::Nubo
