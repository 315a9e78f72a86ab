/*
 * Plays and silences the game's audio and applies what the player picks on the settings panel. A
 * click flips a switch held by Sounds, has it saved, swaps the button's icon and then starts or
 * stops the audio, in that order. Music is played and paused, while effect sources only have their
 * mute flag changed.
 */
#include "games/elevator/sounds.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/widgets.hpp"

namespace Zumbalo::ElevatorOfPipo {

// --- sounds ----------------------------------------------------------------------------------

void Sounds::PlayMusicGeneral() {
    // Reads the switch again, so a caller has to set it first; with the switch off this does
    // nothing.
    if (ValidateClickMusic() && musicSounds) musicSounds->Play();
}

void Sounds::PauseMusicGeneral() {
    if (!ValidateClickMusic() && musicSounds) musicSounds->Pause();
}

void Sounds::MuteEffects(bool mute) {
    for (auto& source : buttonsAudios)
        if (source) source->mute = mute;
    if (obstacleAudio) obstacleAudio->mute = mute;
    if (diamondAudio) diamondAudio->mute = mute;
}

void Sounds::EnableSound() {
    MuteEffects(false);
}

void Sounds::DisableSound() {
    MuteEffects(true);
}

void Sounds::PlayAudio(AudioSource* audio) {
    if (audio) audio->Play();
}

// --- settings panel --------------------------------------------------------------------------

void Settings::Inject(const engine::di::Container& container) {
    saveSound = container.Resolve<ISaveSound>();
    saveMusic = container.Resolve<ISaveMusic>();
}

void Settings::Show(const engine::Handle<Image>& image, const engine::Sprite& sprite) {
    if (image) image->sprite = sprite;
}

void Settings::ClickButtonMusic() {
    if (!sounds) return;
    const bool on = !sounds->ValidateClickMusic();
    // Stored before the play or pause below, because both test the switch: pausing while it still
    // read as on would do nothing.
    sounds->SetValidateClickMusic(on);
    if (saveMusic) saveMusic->SaveMusic();
    Show(imageMusic, on ? spriteEnableMusic : spriteDisableMusic);
    if (on)
        sounds->PlayMusicGeneral();
    else
        sounds->PauseMusicGeneral();
}

void Settings::ClickButtonSound() {
    if (!sounds) return;
    const bool on = !sounds->ValidateClickSound();
    sounds->SetValidateClickSound(on);
    if (saveSound) saveSound->SaveSound();
    Show(imageSound, on ? spriteEnableSound : spriteDisableSound);
    if (on)
        sounds->EnableSound();
    else
        sounds->DisableSound();
}

void Settings::VerifiSpriteButton() {
    if (!sounds) return;
    // For music only the icon is set here; for effects the mutes are brought into line as well.
    Show(imageMusic, sounds->ValidateClickMusic() ? spriteEnableMusic : spriteDisableMusic);
    if (sounds->ValidateClickSound()) {
        Show(imageSound, spriteEnableSound);
        sounds->EnableSound();
    } else {
        Show(imageSound, spriteDisableSound);
        sounds->DisableSound();
    }
}

void Settings::PlayButtonSound(AudioSource* source) {
    if (source) source->Play();
}

}  // namespace Zumbalo::ElevatorOfPipo
