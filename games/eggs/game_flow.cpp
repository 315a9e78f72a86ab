/*
 * Moves a visit through its screens and keeps its score, fall speed and saved record. ManagerGame
 * changes screens by switching objects on and off; Ready counts down and then asks it for the game
 * screen, and an egg starts EnableGameOver when the round is lost. A tap raises Score and then
 * calls AdjustLevel, which can shorten the fall time that all eggs share. SaveLoadManager passes
 * the panel's best score to the serial helpers, and the installer binds the palette that Floor
 * resolves.
 */
#include "games/eggs/game_flow.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/paths.hpp"
#include "engine/fx/animator.hpp"
#include "engine/ui/widgets.hpp"
#include "games/eggs/panels.hpp"

namespace {

void Switch(const engine::Handle<engine::GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

}  // namespace

// --- screens ---------------------------------------------------------------------------------

void ManagerGame::EnableStart() {
    Switch(score, false);
    Switch(game, false);
    Switch(start, true);
    Switch(info, false);
    Switch(configuration, false);
    Switch(highScore, false);
    Switch(gameOver, false);
}

// Each Enable method touches only the objects it lists; this one leaves score, configuration and
// highScore as they were. A new screen has to be added to each method that should hide it.
void ManagerGame::EnableGo() {
    Switch(go, true);
    Switch(start, false);
    Switch(gameOver, false);
    Switch(game, false);
    Switch(info, false);
}

void ManagerGame::EnableGame() {
    Switch(score, true);
    Switch(game, true);
    Switch(go, false);
    Switch(gameOver, false);
}

void ManagerGame::EnableInfo() {
    Switch(info, true);
    Switch(start, false);
}

void ManagerGame::EnableConfiguration() {
    Switch(configuration, true);
    Switch(start, false);
}

void ManagerGame::EnableHighScore() {
    Switch(highScore, true);
    Switch(start, false);
    Switch(info, false);
}

engine::Routine ManagerGame::EnableGameOver() {
    // Listeners run at once, while the game screen is still up; the screens change 0.3 seconds
    // later.
    if (!finishGame.calls.empty() || finishGame.listenerCount() > 0) finishGame.Invoke();
    co_await engine::WaitSeconds{kGameOverDelay};
    Switch(gameOver, true);
    Switch(game, false);
    Switch(go, false);
    Switch(score, false);
}

// --- countdown -------------------------------------------------------------------------------

void Ready::OnEnable() {
    animator = gameObject().GetComponent<engine::fx::Animator>();
    StartRoutine(CounterIntial(), "CounterIntial");
}

void Ready::OnDisable() {
    if (goText) goText->transform().SetLocalPosition({0, 700, 0});
    // CounterIntial counts this member down to 0, so without the reset the next countdown would
    // begin at -1.
    indexGo = 4;
}

void Ready::ShowText(const std::string& text) {
    if (goText) goText->SetText(text);
}

void Ready::Fire(const char* trigger) {
    if (animator) animator->SetTrigger(trigger);
}

// Takes about 8 seconds: 2 for the opening text, one each for 3, 2, 1 and 0, then 2 for the
// closing text.
engine::Routine Ready::CounterIntial() {
    ShowText("Listos");
    Fire("AnimationGo1");
    co_await engine::WaitSeconds{1};
    co_await engine::WaitSeconds{1};
    for (int i = 0; i < 4; ++i) {
        indexGo -= 1;
        ShowText(std::to_string(static_cast<int>(std::lround(indexGo))));
        co_await engine::WaitSeconds{1};
    }
    ShowText("Go");
    Fire("AnimationGo2");
    co_await engine::WaitSeconds{2};
    Finish();
}

void Ready::Finish() {
    // Deactivating stops this routine; the manager call must still happen in the same step.
    engine::Handle<ManagerGame> m = manager;
    gameObject().SetActive(false);
    if (m) m->EnableGame();
}

// --- score and level -------------------------------------------------------------------------

void Score::Update() {
    if (scoreText) scoreText->SetText(std::to_string(score));
}

void LevelUp::OnEnable() {
    valueValidate = 0;
    // The fall time is static and outlives a round, so without this reset a new game would start
    // at the speed the last one reached.
    MoveEgg::moveEgg = MoveEgg::kStartMoveEgg;
}

// valueValidate is the score to pass for the next step. From 0, a score of 1 raises it to 10 and
// cuts the fall time from 20 to 19; the next cut comes at 11, then 21. The minimum of 1 is reached
// at 181.
void LevelUp::AdjustLevel() {
    if (!score || valueValidate >= score->score) return;
    valueValidate += 10;
    MoveEgg::moveEgg = std::max(MoveEgg::moveEgg - 1, MoveEgg::kMinimumMoveEgg);
}

// --- best-score file -------------------------------------------------------------------------

PlayerData::PlayerData(const Zumbalo::Ovilo::PanelGameOver& score) : dataScore(score.valueMaxScore) {}

std::string SaveLoadManager::Path() {
    return engine::paths::SceneDataFolder(kSceneName) + kFileName;
}

std::string SaveLoadManager::SharedPath() { return engine::paths::DataFolder() + kFileName; }

engine::serial::BestScoreFile SaveLoadManager::File() {
    return {Path(), kClassName, kLibraryName, SharedPath()};
}

bool SaveLoadManager::SavePlayer(const Zumbalo::Ovilo::PanelGameOver& score) {
    const PlayerData data(score);
    return engine::serial::SaveBestScore(File(), data.dataScore);
}

std::optional<int> SaveLoadManager::LoadScore() { return engine::serial::LoadBestScore(File()); }

// --- container wiring ------------------------------------------------------------------------

void RainingEggsInstaller::InstallBindings(engine::di::Container& container) {
    if (!colorInstance) {
        engine::log::Error("RainingEggsInstaller on {} has no colorInstance", gameObject().Path());
        return;
    }
    container.BindInstance<IColors>(colorInstance.Get());
}
