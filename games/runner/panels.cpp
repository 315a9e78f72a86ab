/*
 * Flips the music and effects switches of the settings panel and keeps their pictures in step. A
 * click reads the flag held in Sounds, inverts it, has DataGame save, swaps the picture and then
 * changes the audio itself. VerifiSpriteButton goes the other way: it redraws from the flags
 * without flipping or saving them.
 */
#include "games/runner/panels.hpp"

#include <string>

#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/tween/shortcuts.hpp"
#include "engine/ui/widgets.hpp"
#include "games/runner/game_flow.hpp"
#include "games/runner/movement.hpp"
#include "games/runner/saved_data.hpp"
#include "games/shared/side_scroll.hpp"

namespace Zumbalo::Tobal {

// --- settings --------------------------------------------------------------------------------

void PanelSettings::ClickButtonMusic() {
    if (!sounds) return;
    if (sounds->ValidateClickMusic()) {
        sounds->SetValidateClickMusic(false);
        // SaveMusic is handed no value, so the flag is flipped before it is called. A missing
        // dataGame or picture skips only its own step.
        if (dataGame) dataGame->SaveMusic();
        if (imageMusic) imageMusic->sprite = spriteDisableMusic;
        sounds->PauseMusicGeneral();
    } else {
        sounds->SetValidateClickMusic(true);
        if (dataGame) dataGame->SaveMusic();
        if (imageMusic) imageMusic->sprite = spriteEnableMusic;
        sounds->PlayMusicGeneral();
    }
}

void PanelSettings::ClickButtonSound() {
    if (!sounds) return;
    if (sounds->ValidateClickSound()) {
        sounds->SetValidateClickSound(false);
        if (dataGame) dataGame->SaveSound();
        if (imageSound) imageSound->sprite = spriteDisableSound;
        sounds->DisableAudio();
    } else {
        sounds->SetValidateClickSound(true);
        if (dataGame) dataGame->SaveSound();
        if (imageSound) imageSound->sprite = spriteEnableSound;
        sounds->EnableAudio();
    }
}

// The effects flag is also applied to the audio here, while for music only the picture is
// refreshed.
void PanelSettings::VerifiSpriteButton() {
    if (!sounds) return;
    if (imageMusic)
        imageMusic->sprite = sounds->ValidateClickMusic() ? spriteEnableMusic : spriteDisableMusic;
    if (sounds->ValidateClickSound()) {
        if (imageSound) imageSound->sprite = spriteEnableSound;
        sounds->EnableAudio();
    } else {
        if (imageSound) imageSound->sprite = spriteDisableSound;
        sounds->DisableAudio();
    }
}

}  // namespace Zumbalo::Tobal
