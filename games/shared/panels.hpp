#pragma once
// The panels of a side-scrolling game. Each is a card that turns about its vertical axis:
// edge-on it cannot be seen, so it turns into view when shown and out of view when closed. Each
// game derives its own card from Panel; the kinds are made over that card.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/routine/routine.hpp"
#include "engine/ui/widgets.hpp"
#include "games/shared/character.hpp"
#include "games/shared/game_flow.hpp"
#include "games/shared/side_scroll.hpp"

namespace engine::audio {
class AudioSource;
}

namespace Zumbalo::SideScroll {

class Panel : public engine::Component, public Tuned {
  public:
    using Tuned::Tuned;

    engine::Vec3 vectorPanelOpen{};
    engine::Vec3 vectorPanelCLose{};
    engine::Handle<engine::ui::Image> panel;

    static constexpr float kTurnSeconds = 0.6f;

    void Awake() override;
    // Every kind opens when shown. A panel hidden while open keeps its rotation and so shows at
    // once next time; one closed before it was hidden turns into view again.
    void OnEnable() override { BuildAnimationPanelOpen(); }

    void BuildAnimationPanelOpen();
    void BuildAnimationPanelClose();
    // The click of a button on the panel.
    void PlayButtonSound(engine::audio::AudioSource* source);

  private:
    void TurnTo(engine::Vec3 rotation);
};

// The countdown before each play: 3, 2, 1, 0, a second each, then the character moves.
template <typename Card>
class Countdown : public Card {
  public:
    engine::Handle<Mover> mover;
    engine::Handle<engine::ui::Text> text;
    engine::Handle<ManagerGame> manager;
    int time = 0;
    float timeDelay = 1;
    engine::WaitSeconds delay{};

    static constexpr int kStartTime = 4;

    void Awake() override {
        Card::Awake();
        delay = engine::WaitSeconds{timeDelay};
    }

    void OnEnable() override {
        this->BuildAnimationPanelOpen();
        time = kStartTime;
        this->StartRoutine(TimeReady(), "TimeReady");
    }

    engine::Routine TimeReady() {
        while (time > 0) {
            time -= 1;
            if (text) text->SetText(std::to_string(time));
            co_await delay;
        }
        Finish();
    }

  private:
    void Finish() {
        // The manager hides this panel, which stops this routine: what follows keeps its own
        // copies of what it needs.
        engine::Handle<ManagerGame> m = manager;
        engine::Handle<Mover> character = mover;
        if (this->tuning().countdownClosesPanel) {
            this->BuildAnimationPanelClose();
            if (m) m->EnableGame();
            if (character) character->SetIsMove(true);
        } else {
            if (character) character->SetIsMove(true);
            if (m) m->EnableGame();
        }
    }
};

template <typename Card>
class GameOverPanel : public Card {
  public:
    engine::Handle<engine::ui::Text> newScore;
    engine::Handle<engine::ui::Text> maxScore;
    engine::Handle<Score> score;
    int valueMaxScore = 0;
    int valueNewScore = 0;

    void OnEnable() override {
        this->BuildAnimationPanelOpen();
        const Tuning& t = this->tuning();
        valueNewScore = score ? RoundHalfEven(score->ScoreCount()) : 0;
        if (newScore) newScore->SetText(t.newScoreLabel + std::to_string(valueNewScore));
        if (valueNewScore > valueMaxScore) valueMaxScore = valueNewScore;
        if (maxScore) maxScore->SetText(t.maxScoreLabel + std::to_string(valueMaxScore));
    }
};

template <typename Card>
class HighScorePanel : public Card {
  public:
    engine::Handle<engine::ui::Text> textHighScore;
    // The purse, in a game that keeps one.
    engine::Handle<engine::ui::Text> textCoins;
    engine::Handle<GameOverPanel<Card>> gameOver;
    engine::Handle<Counter> countCoins;

    void OnEnable() override {
        if (textHighScore && gameOver)
            textHighScore->SetText(this->tuning().highScoreLabel + std::to_string(gameOver->valueMaxScore));
        if (textCoins && countCoins) textCoins->SetText(std::to_string(countCoins->count));
        this->BuildAnimationPanelOpen();
    }
};

}  // namespace Zumbalo::SideScroll
