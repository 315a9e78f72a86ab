#pragma once
// One visit to the raining-eggs scene: the screens the manager switches, the countdown, the
// score, the level-up rule, the best-score file and the scene's container wiring.
#include <optional>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/di/installer.hpp"
#include "engine/meta/bound_event.hpp"
#include "engine/routine/routine.hpp"
#include "engine/serial/best_score_file.hpp"
#include "games/eggs/eggs.hpp"

namespace engine::ui {
class Text;
}
namespace engine::fx {
class Animator;
}
namespace Zumbalo::Ovilo {
class PanelGameOver;
}

class ManagerGame : public engine::Component {
public:
    engine::Handle<engine::GameObject> gameOver;
    engine::Handle<engine::GameObject> game;
    engine::Handle<engine::GameObject> go;
    engine::Handle<engine::GameObject> start;
    engine::Handle<engine::GameObject> info;
    engine::Handle<engine::GameObject> configuration;
    engine::Handle<engine::GameObject> highScore;
    engine::Handle<engine::GameObject> score;
    engine::BoundEvent finishGame;

    static constexpr double kGameOverDelay = 0.3;

    void EnableStart();
    void EnableGo();
    void EnableGame();
    void EnableInfo();
    void EnableConfiguration();
    void EnableHighScore();
    engine::Routine EnableGameOver();
};

class Ready : public engine::Component {
public:
    engine::Handle<engine::ui::Text> goText;
    engine::Handle<engine::fx::Animator> animator;
    engine::Handle<ManagerGame> manager;
    float indexGo = 4;

    void OnEnable() override;
    void OnDisable() override;
    engine::Routine CounterIntial();

private:
    void ShowText(const std::string& text);
    void Fire(const char* trigger);
    void Finish();
};

class Score : public engine::Component {
public:
    engine::Handle<engine::ui::Text> scoreText;
    int score = 0;

    void OnEnable() override { score = 0; }
    void Update() override;
    void AssignScore() { ++score; }
};

class LevelUp : public engine::Component {
public:
    engine::Handle<Score> score;
    int valueValidate = 0;
    float velocidad = 0;
    float scorse = 0;

    void OnEnable() override;
    void AdjustLevel();
};

// The saved record: the best score of a game-over panel.
class PlayerData {
public:
    int dataScore = 0;

    PlayerData() = default;
    explicit PlayerData(const Zumbalo::Ovilo::PanelGameOver& score);
};

// The best-score file "/Highscore.sav" in this game's own data folder, apart from the bird
// game's file of the same name.
class SaveLoadManager {
public:
    SaveLoadManager() = delete;

    static constexpr const char* kSceneName = "RainingEggs";
    static constexpr const char* kFileName = "/Highscore.sav";
    static constexpr const char* kClassName = "PlayerData";
    static constexpr const char* kLibraryName = "zumbalo_eggs";

    static std::string Path();
    // The file's place in the data folder itself, where both games once kept theirs; a record
    // of this game there is taken while the game has no file of its own.
    static std::string SharedPath();
    static engine::serial::BestScoreFile File();
    // False (logged) when the file cannot be written.
    static bool SavePlayer(const Zumbalo::Ovilo::PanelGameOver& score);
    // The stored best score; 0 when there is no file; nothing (logged) when the file cannot be
    // read as a PlayerData record, which is then moved aside so no save replaces it.
    static std::optional<int> LoadScore();
};

class RainingEggsInstaller : public engine::di::MonoInstaller {
public:
    engine::Handle<Colors> colorInstance;

    void InstallBindings(engine::di::Container& container) override;
};
