#pragma once
// The panels of the bird scene. Each is a card that turns about its vertical axis: edge-on it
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

namespace Zumbalo::Nubo {

class MoveBird;
class ManagerGame;
class Score;
class Sounds;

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

class PanelStart : public AnimationUI {};

// The countdown before each play: 3, 2, 1, 0, a second each, then the bird flies.
class Go : public AnimationUI {
public:
    engine::Handle<MoveBird> moveBird;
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
    void Save();
    // An unreadable file leaves the best score in memory as it was.
    void Load();
};

class PanelHighScore : public AnimationUI {
public:
    engine::Handle<engine::ui::Text> textHighScore;
    engine::Handle<PanelGameOver> gameOver;

    void OnEnable() override;
};

// "Sound" is the music and "audio" the effects; 0 means on, 1 off. Neither is saved: every visit
// starts with both on.
class PanelSettings : public AnimationUI {
public:
    engine::Handle<Sounds> sounds;
    engine::Sprite spriteEnableSound;
    engine::Sprite spriteDisableSound;
    engine::Sprite spriteEnableAudio;
    engine::Sprite spriteDisableAudio;
    engine::Handle<engine::ui::Image> imageSound;
    engine::Handle<engine::ui::Image> imageAudio;
    int validateClickSound = 0;
    int validateClickAudio = 0;

    void ValidateClickSound();
    void ValidateClickAudio();
    void PlayButtonSound(engine::audio::AudioSource* source);
};

// The texts of the score panels.
inline constexpr const char* kScoreLabel = "Puntaje: ";
inline constexpr const char* kBestScoreLabel = "Máximo Puntaje: ";

}  // namespace Zumbalo::Nubo
