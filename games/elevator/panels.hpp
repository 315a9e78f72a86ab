#pragma once
// The panels of the elevator scene. Each turns open from edge-on whenever it is shown; the
// game-over and best-score panels show the scores.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/di/container.hpp"
#include "games/elevator/contracts.hpp"

namespace engine::ui {
class Text;
}

namespace Zumbalo::ElevatorOfPipo {

class AnimationUI : public engine::Component {
  public:
    static constexpr float kTurnSeconds = 0.6f;

    engine::Vec3 vectorPanelOpen{0, 0, 0};
    // Edge-on about the vertical axis: unseen.
    engine::Vec3 vectorPanelCLose{0, -90, 0};
    engine::Handle<GameObject> panel;

    void Awake() override;
    void OnEnable() override { BuildAnimationPanelOpen(); }
    // A panel turned off in the middle of a turn, or open, opens from edge-on next time.
    void OnDisable() override;

    void BuildAnimationPanelOpen();
    void BuildAnimationPanelClose();

  private:
    void TurnTo(engine::Vec3 angles);
};

class Start : public AnimationUI {};
class Tutorial : public AnimationUI {};

class GameOver : public AnimationUI, public engine::di::Injectable, public IValueMaxScore {
  public:
    engine::Handle<IScore> score;
    engine::Handle<engine::ui::Text> newScore;
    engine::Handle<engine::ui::Text> maxScore;
    int valueMaxScore = 0;
    int valueNewScore = 0;

    void Inject(const engine::di::Container& container) override;
    void OnEnable() override;

    void AssignScore();
    void ValidateMaxScore();
    // The game has just ended: its score counts from now, not from when the panel shows, so a
    // way out taken before then saves it.
    void KeepEndedGame();

    int ValueMaxScore() const override { return valueMaxScore; }
    void SetValueMaxScore(int value) override { valueMaxScore = value; }
};

class HighScore : public AnimationUI, public engine::di::Injectable {
  public:
    engine::Handle<IValueMaxScore> valueMax;
    engine::Handle<ICountDiamonds> countDiamonds;
    engine::Handle<engine::ui::Text> textMaxScore;
    engine::Handle<engine::ui::Text> textDiamond;

    void Inject(const engine::di::Container& container) override;
    void OnEnable() override;
};

}  // namespace Zumbalo::ElevatorOfPipo
