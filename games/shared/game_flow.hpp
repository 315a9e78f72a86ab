#pragma once
// One visit to a side-scrolling game: the screens the manager switches and the game-over
// sequence. A game leaves empty the screens it does not have (home, tutorial, store).
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/meta/bound_event.hpp"
#include "engine/routine/routine.hpp"

namespace Zumbalo::SideScroll {

class ManagerGame : public engine::Component {
  public:
    engine::Handle<engine::GameObject> game;
    engine::Handle<engine::GameObject> gameOver;
    engine::Handle<engine::GameObject> ready;
    engine::Handle<engine::GameObject> score;
    // The display of the pickup counter.
    engine::Handle<engine::GameObject> counter;
    engine::Handle<engine::GameObject> backGroundUI;
    engine::Handle<engine::GameObject> start;
    engine::Handle<engine::GameObject> highScore;
    engine::Handle<engine::GameObject> settings;
    engine::Handle<engine::GameObject> home;
    engine::Handle<engine::GameObject> tutorial;
    engine::Handle<engine::GameObject> store;
    engine::BoundEvent finishGame;

    // The character keeps moving this long after a hit before the game-over panel shows.
    static constexpr double kGameOverDelay = 0.3;

    void EnableStart();
    void EnableReady();
    void EnableGame();
    void EnableGameOver();
    void EnableHighScore();
    void EnableSettings();
    void EnableStore();
    void EnableTutorial();
    void Home();
    engine::Routine gameOverUI();

  private:
    // Counts the rounds the child has left a game over for (play again, the start panel, home).
    // A sequence still waiting when the round moves on belongs to a game that is over: it must
    // not hide the round the child is playing now.
    int round_ = 0;
};

}  // namespace Zumbalo::SideScroll
