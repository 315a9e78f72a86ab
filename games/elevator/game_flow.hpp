#pragma once
// A visit to the elevator scene: the manager that switches the panels and the play field, and
// the level-up timer that makes the game harder every 20 seconds, within bounds that keep it
// fair for a small child however long the game lasts.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/di/container.hpp"
#include "engine/meta/bound_event.hpp"
#include "engine/routine/routine.hpp"
#include "games/elevator/contracts.hpp"

namespace Zumbalo::ElevatorOfPipo {

class ManagerGame : public engine::Component, public IManagerGameOver {
  public:
    static constexpr double kGameOverDelay = 0.3;

    engine::Handle<GameObject> game;
    engine::Handle<GameObject> gameOver;
    engine::Handle<GameObject> backGroundUI;
    engine::Handle<GameObject> start;
    engine::Handle<GameObject> highScore;
    engine::Handle<GameObject> settings;
    engine::Handle<GameObject> tutorial;
    engine::Handle<GameObject> store;
    engine::BoundEvent finishGame;

    void EnableStart();
    void EnableGame();
    void EnableHighScore();
    void EnableTutorial();
    void EnableSettings();
    void EnableStore();
    void EnableGameOver() override;
    void RestoreTime();

    engine::Routine gameOverUI();
};

class LevelUp : public engine::Component, public engine::di::Injectable {
  public:
    // What one level-up changes.
    static constexpr float kObjectVelocityStep = 0.1f;
    static constexpr float kDurationMoveStep = 0.02f;
    static constexpr float kTimeDelayObjectStep = 0.1f;
    static constexpr float kTimeDelayFruitStep = 0.1f;
    static constexpr float kTimeSignalStep = 0.1f;
    static constexpr float kVelocityFruitStep = 0.1f;
    static constexpr float kDelayTimeStep = 0.03f;

    // Where the level-ups stop. With the scene's lanes at the screen's edges, an object reaches
    // the shaft 1.3 seconds after its warning at the fastest (0.5 s of warning, then the ride in
    // at 4.2 units a second), still crosses the whole screen while it is out, and the sign stays
    // up long enough to be seen, so a four-year-old can still dodge after ten minutes of play.
    // The bounds are reached after 2 to 10 level-ups (40 to 200 seconds); from then on the game
    // stays as it is.
    static constexpr float kMaximumObjectVelocity = 4.2f;
    static constexpr float kMinimumDurationMove = 0.3f;
    static constexpr float kMinimumTimeDelayObject = 2.2f;
    static constexpr float kMinimumTimeDelayFruit = 2.0f;
    static constexpr float kMinimumTimeSignal = 0.5f;
    static constexpr float kMaximumVelocityFruit = 5.0f;
    static constexpr float kMinimumDelayTime = 0.3f;

    engine::Handle<IObjectVelocity> objectVelocity;
    engine::Handle<IVelocityFruit> velocityFruit;
    engine::Handle<ITimeDelayObject> timeDelayObject;
    engine::Handle<ITimeDelayFruit> timeDelayFruit;
    engine::Handle<IDurationMove> durationMovePlayer;
    engine::Handle<ITimeDelaySignal> timeDelaySignal;
    engine::Handle<IDelayTimeSignal> timeSignalEnable;
    float delayTime = 20;
    engine::WaitSeconds delay{20};

    void Inject(const engine::di::Container& container) override;
    void Awake() override { delay = engine::WaitSeconds{delayTime}; }
    void OnEnable() override;

    engine::Routine CallAdjustLevel();
    // One level-up.
    void AdjustLevel();
};

}  // namespace Zumbalo::ElevatorOfPipo
