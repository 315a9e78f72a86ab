#pragma once
// The panels of the runner scene, cards that turn into view when shown.
#include "engine/core/assets.hpp"
#include "games/runner/movement.hpp"
#include "games/shared/panels.hpp"

namespace Zumbalo::Tobal {

class DataGame;

class AnimationUI : public SideScroll::Panel {
  public:
    AnimationUI() : SideScroll::Panel(kTuning) {}
};

class Start : public AnimationUI {};
class Tutorial : public AnimationUI {};
class LogoAnimation : public AnimationUI {};

class Ready : public SideScroll::Countdown<AnimationUI> {};
class PanelGameOver : public SideScroll::GameOverPanel<AnimationUI> {};
class PanelHighScore : public SideScroll::HighScorePanel<AnimationUI> {};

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
};

}  // namespace Zumbalo::Tobal
