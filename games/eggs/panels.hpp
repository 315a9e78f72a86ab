#pragma once
// The sliding panels of the raining-eggs scene, its sounds, the mascot intro and vibration.
#include <vector>

#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/routine/routine.hpp"
#include "engine/tween/easing.hpp"
#include "games/eggs/game_flow.hpp"

namespace engine::audio {
class AudioSource;
}
namespace engine::ui {
class CanvasGroup;
}
class Sounds;

namespace Zumbalo::Ovilo {

// A panel rests where it was placed, slides into the middle with an overshoot each time it is
// shown and out to the right when one of its icons is tapped.
class MoveObjects : public engine::Component {
public:
    engine::Handle<engine::ui::Image> panel;
    engine::Vec3 vectorPanelLeft{};
    engine::Vec3 vectorPanelCenter{};
    engine::Vec3 vectorPanelRight{};
    engine::Vec3 vectorButton{};
    engine::Vec3 vectorImage{};

    static constexpr float kSlideSeconds = 0.8f;
    static constexpr float kOffScreenRight = 1000;
    static constexpr double kIconSeconds = 1;  // an icon takes no touches for this long after a tap

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void ResetPositionPanel();
    void BuildAnimationPanelCenter();
    void BuildAnimationPanelRight();
    void BuildAnimationButton(engine::ui::Image* image);
    void OrderButton(engine::ui::Image* image);
    // The integer only fills the second slot of a button call; it means nothing.
    void DisableRaycast(engine::ui::Image* imageButton, int asd);
    void DisableRaycast(engine::ui::Image* imageButton) { DisableRaycast(imageButton, 0); }
    engine::Routine AnimationIcon(engine::Handle<engine::ui::Image> image);

protected:
    // An icon routine takes the icon's touches for its second; hiding the panel stops the
    // routine, so the panel gives them back itself.
    void Deafen(engine::ui::Image& icon, engine::Vec3 home);
    void GiveTouchesBack(const engine::Handle<engine::ui::Image>& icon);

private:
    struct DeafIcon {
        engine::Handle<engine::ui::Image> icon;
        engine::Vec3 home;
    };
    std::vector<DeafIcon> deafIcons_;

    // A panel on its way out takes no more taps, so its other buttons cannot open a panel
    // over what comes next. It needs a widget group on its object to hold them.
    void SetTakesTaps(bool on);
    // A panel takes no taps while it slides in: its buttons fly in under a finger that was
    // aiming at the icon that opened it, and a double tap must do what one tap does.
    engine::Routine SlideIn();
    engine::ui::CanvasGroup* Group();
};

class PanelStart : public MoveObjects {};
class PanelInformation : public MoveObjects {};

class PanelConfiguration : public MoveObjects {
public:
    engine::Handle<engine::ui::Image> imageSound;
    engine::Handle<engine::ui::Image> imageAudio;
    engine::Sprite spriteEnableSound;
    engine::Sprite spriteDisableSound;
    engine::Sprite spriteEnableAudio;
    engine::Sprite spriteDisableAudio;
    engine::Handle<::Sounds> sounds;
    int validateClickSound = 0;
    int validateClickAudio = 0;
    engine::Vec3 vectorImageSound{};
    engine::Vec3 vectorImageAudio{};

    void ValidateClikcSound();
    void ValidateClickAudio();
    void OrderButton2(engine::ui::Image* image);
    void OrderButton3(engine::ui::Image* image);

private:
    engine::Routine SwitchIcon(engine::Handle<engine::ui::Image> icon, engine::Handle<engine::ui::Image> picture,
                               int state, engine::Sprite enable, engine::Sprite disable, engine::Vec3* saved);
};

class PanelGameOver : public MoveObjects {
public:
    engine::Handle<engine::ui::Text> newScore;
    engine::Handle<engine::ui::Text> maxScore;
    engine::Handle<::Score> score;
    int valueMaxScore = 0;
    int valueNewScore = 0;

    void OnEnable() override;
    void AssignScore();
    void ValidateMaxScore();
    void Save();
    void Load();
};

class PanelHighScore : public MoveObjects {
public:
    engine::Handle<engine::ui::Text> highScore;
    engine::Handle<PanelGameOver> gameOver;

    void OnEnable() override;
};

}  // namespace Zumbalo::Ovilo

class Sounds : public engine::Component {
public:
    engine::Handle<engine::audio::AudioSource> soundGeneral;
    std::vector<engine::Handle<engine::audio::AudioSource>> audiosButton;
    std::vector<engine::Handle<Egg>> audiosEgg;

    void PauseSoundGeneral();
    void PlaySoundGeneral();
    void PlayAudioButton(engine::audio::AudioSource* audio);
    void DisableAudioButton();
    void EnableAudioButton();
    void PauseAudioEgg();
    void PlayAudioEgg();

private:
    void MuteButtons(bool mute);
    void MuteEggs(bool mute);
};

// The mascot bounces across the screen once per visit, then the start panel shows.
class AnimationPipo : public engine::Component {
public:
    engine::Handle<ManagerGame> manager;
    engine::Handle<engine::ui::Image> pipo;
    engine::Vec3 direction1{};
    engine::Vec3 direction2{};
    engine::Vec3 direction3{};
    float timeDelay = 0.8f;
    engine::WaitSeconds delay{};

    void Awake() override;
    void Start() override;
    void BuildAnimation(engine::tween::Ease ease, engine::Vec3 to);
    engine::Routine OrdenAnimation();

private:
    void Finish();
};

class VibrationEgg : public engine::Component {
public:
    // The platform's vibrator is reached through a class-wide bridge fetched on first use.
    static bool Vibrator;

    void Vibrate(long long milliseconds);
    void VibrateFor(int milliseconds) { Vibrate(milliseconds); }
};
