/*
 * Switches the elevator scene between its panels and the play field, and makes the game harder on
 * a timer. ManagerGame works by turning game objects on and off; the end of a game saves first and
 * then shows its panel from a routine. LevelUp gets its values as injected contracts, and a loop
 * restarted on each enable moves them a step at a time towards fixed bounds.
 */
#include "games/elevator/game_flow.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "games/elevator/panels.hpp"

namespace Zumbalo::ElevatorOfPipo {

namespace {

// An empty handle is skipped, so a scene may leave a panel unassigned.
void Switch(const engine::Handle<GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

// A value a level-up raises towards its bound, or lowers towards it. One already past its bound
// (set so in scene data) is left as it is.
float Raised(float value, float step, float maximum) {
    // With step 0.1 and maximum 4.2, 4.15 becomes 4.2 and 5 stays 5; min alone would pull the 5
    // down.
    return value < maximum ? std::min(value + step, maximum) : value;
}
float Lowered(float value, float step, float minimum) {
    // With step 0.02 and minimum 0.3, 0.31 becomes 0.3, while 0.25 is kept.
    return value > minimum ? std::max(value - step, minimum) : value;
}

}  // namespace

// --- the manager -----------------------------------------------------------------------------

void ManagerGame::EnableStart() {
    // Sets all eight objects, so it gives the same result from whichever panel it is called. The
    // other Enable methods change just what differs from the panel they are opened from.
    Switch(start, true);
    Switch(gameOver, false);
    Switch(highScore, false);
    Switch(settings, false);
    Switch(backGroundUI, true);
    Switch(game, false);
    Switch(tutorial, false);
    Switch(store, false);
}

void ManagerGame::EnableGame() {
    Switch(start, false);
    Switch(game, true);
    // Covers a replay started from the game-over panel.
    Switch(gameOver, false);
    Switch(backGroundUI, false);
}

void ManagerGame::EnableHighScore() {
    Switch(highScore, true);
    Switch(start, false);
}

void ManagerGame::EnableTutorial() {
    Switch(tutorial, true);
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

void ManagerGame::EnableGameOver() {
    // Every way out saves the best score at once: the game that just ended must be in it
    // before the panel shows.
    if (gameOver)
        if (auto* panel = gameOver->GetComponent<GameOver>()) panel->KeepEndedGame();
    // The rest needs a wait, so it runs as a routine and the caller is not held up.
    StartRoutine(gameOverUI(), "gameOverUI");
}

void ManagerGame::RestoreTime() {
    // Sets normal speed outright instead of going back to an earlier value.
    world().time().timeScale = 1;
}

engine::Routine ManagerGame::gameOverUI() {
    // Bound calls and code listeners are counted separately; either kind is enough to fire the
    // event.
    if (!finishGame.calls.empty() || finishGame.listenerCount() > 0) finishGame.Invoke();
    co_await engine::WaitSeconds{kGameOverDelay};
    // The play field stays active through the wait. These three switches have no wait between
    // them, so the panel replaces the field in one step.
    Switch(backGroundUI, true);
    Switch(gameOver, true);
    Switch(game, false);
}

// --- level-up --------------------------------------------------------------------------------

void LevelUp::Inject(const engine::di::Container& container) {
    objectVelocity = container.Resolve<IObjectVelocity>();
    velocityFruit = container.Resolve<IVelocityFruit>();
    timeDelayObject = container.Resolve<ITimeDelayObject>();
    timeDelayFruit = container.Resolve<ITimeDelayFruit>();
    durationMovePlayer = container.Resolve<IDurationMove>();
    timeDelaySignal = container.Resolve<ITimeDelaySignal>();
    timeSignalEnable = container.Resolve<IDelayTimeSignal>();
}

void LevelUp::OnEnable() {
    StartRoutine(CallAdjustLevel(), "CallAdjustLevel");
}

engine::Routine LevelUp::CallAdjustLevel() {
    while (gameObject().activeInHierarchy()) {
        // Waiting comes first, so a game starts at its initial difficulty. delay is built from
        // delayTime in Awake; changing delayTime later does not alter it.
        co_await delay;
        AdjustLevel();
    }
}

void LevelUp::AdjustLevel() {
    // Each value is checked and bounded on its own, so one that has reached its limit, or has no
    // handle, does not hold back the others.
    if (objectVelocity)
        objectVelocity->SetObjectVelocity(
            Raised(objectVelocity->ObjectVelocity(), kObjectVelocityStep, kMaximumObjectVelocity));
    if (durationMovePlayer)
        durationMovePlayer->SetDurationMove(
            Lowered(durationMovePlayer->DurationMove(), kDurationMoveStep, kMinimumDurationMove));
    if (timeDelayObject)
        timeDelayObject->SetTimeDelay(
            Lowered(timeDelayObject->TimeDelay(), kTimeDelayObjectStep, kMinimumTimeDelayObject));
    if (timeDelayFruit)
        timeDelayFruit->SetTimeDelay(
            Lowered(timeDelayFruit->TimeDelay(), kTimeDelayFruitStep, kMinimumTimeDelayFruit));
    if (timeDelaySignal)
        timeDelaySignal->SetTimeSignal(
            Lowered(timeDelaySignal->TimeSignal(), kTimeSignalStep, kMinimumTimeSignal));
    if (velocityFruit)
        velocityFruit->SetVelocityFruit(
            Raised(velocityFruit->VelocityFruit(), kVelocityFruitStep, kMaximumVelocityFruit));
    if (timeSignalEnable)
        timeSignalEnable->SetDelayTime(
            Lowered(timeSignalEnable->DelayTime(), kDelayTimeStep, kMinimumDelayTime));
}

}  // namespace Zumbalo::ElevatorOfPipo
