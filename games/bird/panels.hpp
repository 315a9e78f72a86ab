#pragma once
// The panels of the bird scene, cards that turn into view when shown.
#include "engine/core/assets.hpp"
#include "games/bird/flight.hpp"
#include "games/shared/panels.hpp"

namespace engine::ui {
class Image;
}

namespace Zumbalo::Nubo {

class AnimationUI : public SideScroll::Panel {
public:
    AnimationUI() : SideScroll::Panel(kTuning) {}
};

class PanelStart : public AnimationUI {};

class Go : public SideScroll::Countdown<AnimationUI> {};

class PanelGameOver : public SideScroll::GameOverPanel<AnimationUI> {
public:
    void Save();
    // An unreadable file leaves the best score in memory as it was.
    void Load();
};

class PanelHighScore : public SideScroll::HighScorePanel<AnimationUI> {};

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
};

}  // namespace Zumbalo::Nubo
