#pragma once
// What the play field shows over the game: the survival score, the diamond counter and the
// pause button.
#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_pause.hpp"
#include "engine/core/object.hpp"
#include "engine/di/container.hpp"
#include "games/elevator/contracts.hpp"

namespace engine::ui {
class Text;
}

namespace Zumbalo::ElevatorOfPipo {

// A score that grows with time, as shown and compared: the nearest whole number, a half going
// to the even neighbour.
int RoundHalfEven(float value);

// Shows a count in its badge: the digits shrink from the text's own size (kept in `baseSize`,
// 0 before the first call) so that a long count stays inside the badge.
void ShowCount(engine::ui::Text& text, long long value, int& baseSize);

class Score : public engine::Component, public engine::di::Injectable, public IScore {
  public:
    static constexpr float kPointsPerSecond = 5;

    engine::Handle<engine::ui::Text> scoreText;
    engine::Handle<IPlayerLife> player;
    float scoreCount = 0;

    void Inject(const engine::di::Container& container) override;
    void Update() override;
    void OnDisable() override { scoreCount = 0; }

    float ScoreCount() const override { return scoreCount; }
    void SetScoreCount(float value) override { scoreCount = value; }

  private:
    int baseFontSize_ = 0;
};

// The diamonds taken in play.
class CountDiamonds : public engine::Component, public ICountDiamonds {
  public:
    engine::Handle<engine::ui::Text> textDiamonds;
    int countDiamond = 0;

    void Update() override;

    int CountDiamond() const override { return countDiamond; }
    void SetCountDiamond(int value) override { countDiamond = value; }

  private:
    int baseFontSize_ = 0;
};

// The pause toggle: a paused game is a time scale of 0. A paused game that goes away (the play
// field turned off, the scene left) takes its pause with it.
class StopGame : public engine::Component, public engine::GamePause {
  public:
    engine::Sprite pauseButton;
    engine::Sprite playButton;
    engine::Handle<Image> button;
    bool isPlaying = true;

    void Awake() override;
    void OnEnable() override { ShowState(); }
    void OnDisable() override;

    void ValidateStateGame();
    // Sent to the background mid-game: paused as by the pause button, its overlay open.
    bool PauseForBackground() override;

  private:
    void ShowState();
};

}  // namespace Zumbalo::ElevatorOfPipo
