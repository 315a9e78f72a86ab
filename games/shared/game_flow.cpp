/*
 * Switches the game's screens on and off, each method setting just the objects its change of
 * screen touches. A play goes from EnableReady, which shows the game itself, to EnableGame, which
 * adds the score and counter, and ends with EnableGameOver. Raising round_ is how a waiting
 * game-over sequence learns that it is stale.
 */
#include "games/shared/game_flow.hpp"

#include "engine/core/game_object.hpp"

namespace Zumbalo::SideScroll {

namespace {

void Switch(const engine::Handle<engine::GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

}  // namespace

void ManagerGame::EnableStart() {
    ++round_;
    Switch(start, true);
    Switch(gameOver, false);
    Switch(highScore, false);
    Switch(settings, false);
    Switch(backGroundUI, true);
    Switch(game, false);
    Switch(ready, false);
    Switch(score, false);
    Switch(counter, false);
    Switch(tutorial, false);
    Switch(store, false);
}

void ManagerGame::EnableReady() {
    ++round_;
    Switch(ready, true);
    Switch(game, true);
    Switch(gameOver, false);
    Switch(score, false);
    Switch(counter, false);
    Switch(backGroundUI, false);
    Switch(start, false);
}

void ManagerGame::EnableGame() {
    // The game object is not switched on here; EnableReady has to come first.
    Switch(score, true);
    Switch(counter, true);
    Switch(ready, false);
    Switch(gameOver, false);
}

void ManagerGame::EnableGameOver() { StartRoutine(gameOverUI(), "gameOverUI"); }

void ManagerGame::EnableHighScore() {
    Switch(highScore, true);
    Switch(start, false);
}

void ManagerGame::EnableSettings() {
    Switch(settings, true);
    Switch(start, false);
}

void ManagerGame::EnableStore() {
    Switch(start, false);
    Switch(store, true);
}

void ManagerGame::EnableTutorial() {
    Switch(tutorial, true);
    Switch(start, false);
    Switch(backGroundUI, false);
}

void ManagerGame::Home() {
    ++round_;
    Switch(home, true);
    Switch(backGroundUI, false);
    Switch(start, false);
}

engine::Routine ManagerGame::gameOverUI() {
    // Taken before finishGame runs, so a handler that moves the round on also cancels this
    // sequence. If a game ends in round 3 and EnableReady makes it 4 within the 0.3 seconds, the
    // routine ends without touching a screen.
    const int round = round_;
    if (finishGame.set) finishGame.Invoke();
    co_await engine::WaitSeconds{kGameOverDelay};
    if (round != round_) co_return;
    Switch(backGroundUI, true);
    // The panel reads the score as it opens, so it comes before the score is switched off.
    Switch(gameOver, true);
    Switch(game, false);
    Switch(score, false);
    Switch(counter, false);
}

}  // namespace Zumbalo::SideScroll
