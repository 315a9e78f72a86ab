#pragma once
// The panels of the runner scene. Each is a card that turns about its vertical axis: edge-on it
// cannot be seen, so it turns into view when shown and out of view when closed.
#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/routine/routine.hpp"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
namespace engine::audio {
class AudioSource;
}

namespace Zumbalo::Tobal {

class Tobal;
class ManagerGame;
class Score;
class Sounds;
class CountCoins;
class DataGame;

class AnimationUI : public engine::Component {
  public:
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

  private:
    void TurnTo(engine::Vec3 rotation);
};

class Start : public AnimationUI {};
class Tutorial : public AnimationUI {};
class LogoAnimation : public AnimationUI {};

// The countdown before each play: 3, 2, 1, 0, a second each, then Tobal runs.
class Ready : public AnimationUI {
  public:
    engine::Handle<Tobal> tobal;
    engine::Handle<engine::ui::Text> text;
    engine::Handle<ManagerGame> manager;
    int time = 0;
    float timeDelay = 1;
    engine::WaitSeconds delay{};

    static constexpr int kStartTime = 4;

    void Awake() override;
    void OnEnable() override;
    engine::Routine TimeReady();

  private:
    void Finish();
};

class PanelGameOver : public AnimationUI {
  public:
    engine::Handle<engine::ui::Text> newScore;
    engine::Handle<engine::ui::Text> maxScore;
    engine::Handle<Score> score;
    int valueMaxScore = 0;
    int valueNewScore = 0;

    void OnEnable() override;
};

class PanelHighScore : public AnimationUI {
  public:
    engine::Handle<engine::ui::Text> textHighScore;
    engine::Handle<engine::ui::Text> textCoins;
    engine::Handle<PanelGameOver> gameOver;
    engine::Handle<CountCoins> countCoins;

    void OnEnable() override;
};

// The music and effects switches; their state lives in Sounds and every tap is saved at once.
class PanelSettings : public AnimationUI {
  public:
    engine::Handle<Sounds> sounds;
    engine::Sprite spriteEnableSound;
    engine::Sprite spriteDisableSound;
    engine::Sprite spriteEnableMusic;
    engine::Sprite spriteDisableMusic;
    engine::Handle<engine::ui::Image> imageSound;
    engine::Handle<engine::ui::Image> imageMusic;
    engine::Handle<DataGame> dataGame;

    void ClickButtonMusic();
    void ClickButtonSound();
    void VerifiSpriteButton();
    void PlayButtonSound(engine::audio::AudioSource* source);
};

// The texts of the score panels.
inline constexpr const char* kNewScoreLabel = "Resultado actual: ";
inline constexpr const char* kMaxScoreLabel = "Mejor Puntaje: ";
inline constexpr const char* kHighScoreLabel = "Máximo Puntaje: ";

}  // namespace Zumbalo::Tobal
