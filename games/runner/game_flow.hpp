#pragma once
// One visit to the runner scene: the screens the manager switches and the game-over sequence.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/meta/bound_event.hpp"
#include "engine/routine/routine.hpp"

namespace Zumbalo::Tobal {

class ManagerGame : public engine::Component {
  public:
    engine::Handle<engine::GameObject> game;
    engine::Handle<engine::GameObject> gameOver;
    engine::Handle<engine::GameObject> ready;
    engine::Handle<engine::GameObject> score;
    engine::Handle<engine::GameObject> countCoins;
    engine::Handle<engine::GameObject> backGroundUI;
    engine::Handle<engine::GameObject> start;
    engine::Handle<engine::GameObject> highScore;
    engine::Handle<engine::GameObject> settings;
    engine::Handle<engine::GameObject> tutorial;
    engine::Handle<engine::GameObject> store;
    engine::BoundEvent finishGame;

    // Tobal keeps running this long after a hit before the game-over panel shows.
    static constexpr double kGameOverDelay = 0.3;

    void EnableStart();
    void EnableReady();
    void EnableGame();
    void EnableGameOver();
    void EnableHighScore();
    void EnableStore();
    void EnableSettings();
    void EnableTutorial();
    engine::Routine gameOverUI();
};

}  // namespace Zumbalo::Tobal
