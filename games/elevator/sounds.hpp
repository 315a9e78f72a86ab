/*
 * Holds the audio sources with their two on/off switches, and the panel that flips them. Settings
 * reaches the switches through the accessors of Sounds, which pick the field that matches the
 * button despite the swapped field names. Setting a switch changes only the flag; the matching
 * play, pause or mute call has to follow.
 */
#pragma once
// The game's sounds and the settings panel with its music and sound-effect switches.
#include <vector>

#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/di/container.hpp"
#include "games/elevator/contracts.hpp"
#include "games/elevator/panels.hpp"

namespace Zumbalo::ElevatorOfPipo {

class Sounds : public engine::Component,
               public IObstacleAudio,
               public IDiamondAudio,
               public IPlayAudio,
               public IValidateClickMusic,
               public IValidateClickSound {
  public:
    std::vector<engine::Handle<AudioSource>> buttonsAudios;
    engine::Handle<AudioSource> musicSounds;
    engine::Handle<AudioSource> obstacleAudio;
    engine::Handle<AudioSource> diamondAudio;
    // The two switches carry each other's names: this one is the sound effects...
    bool validateClickMusic = true;
    // ...and this one the music.
    bool validateClickSound = true;

    // Starts the music only if its switch is already on at this moment.
    void OnEnable() override { PlayMusicGeneral(); }

    void PlayMusicGeneral();
    void PauseMusicGeneral();
    void EnableSound();
    void DisableSound();
    void PlayAudio(AudioSource* audio) override;

    AudioSource* ObstacleAudio() const override { return obstacleAudio.Get(); }
    void SetObstacleAudio(AudioSource* value) override { obstacleAudio = value; }
    AudioSource* DiamondAudio() const override { return diamondAudio.Get(); }
    void SetDiamondAudio(AudioSource* value) override { diamondAudio = value; }
    // Getter and setter of a switch cross over to the same field, so they agree; changing one
    // alone would have the music button read one switch and write the other.
    bool ValidateClickMusic() const override { return validateClickSound; }
    void SetValidateClickMusic(bool value) override { validateClickSound = value; }
    bool ValidateClickSound() const override { return validateClickMusic; }
    void SetValidateClickSound(bool value) override { validateClickMusic = value; }

  private:
    void MuteEffects(bool mute);
};

class Settings : public AnimationUI, public engine::di::Injectable, public IVerifiSpriteButton {
  public:
    engine::Handle<ISaveSound> saveSound;
    engine::Handle<ISaveMusic> saveMusic;
    // Inject does not fill this one, so it has to be set elsewhere; while it is empty, clicks and
    // VerifiSpriteButton do nothing.
    engine::Handle<Sounds> sounds;
    engine::Sprite spriteEnableSound;
    engine::Sprite spriteDisableSound;
    engine::Sprite spriteEnableMusic;
    engine::Sprite spriteDisableMusic;
    engine::Handle<Image> imageSound;
    engine::Handle<Image> imageMusic;

    void Inject(const engine::di::Container& container) override;

    void ClickButtonMusic();
    void ClickButtonSound();
    void VerifiSpriteButton() override;
    void PlayButtonSound(AudioSource* source);

  private:
    // Does nothing when the button has no image.
    static void Show(const engine::Handle<Image>& image, const engine::Sprite& sprite);
};

}  // namespace Zumbalo::ElevatorOfPipo
