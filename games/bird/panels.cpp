/*
 * Ties the game-over panel to the stored best score and gives the settings panel its two switches.
 * Each switch flips its own flag, sprite and sound call together, so the icon follows the flag.
 */
#include "games/bird/panels.hpp"

#include "engine/ui/widgets.hpp"
#include "games/bird/best_score.hpp"

namespace Zumbalo::Nubo {

// --- the best score --------------------------------------------------------------------------

void PanelGameOver::Save() { SaveLoadManager::SavePlayer(valueMaxScore); }

void PanelGameOver::Load() {
    // A missing file loads as 0, which does replace valueMaxScore; only an empty result leaves it
    // alone.
    if (auto loaded = SaveLoadManager::LoadScore()) valueMaxScore = *loaded;
}

// --- settings --------------------------------------------------------------------------------

void PanelSettings::ValidateClickSound() {
    // Zero or below counts as on, so clicks run 0, 1, 0. The flag flips even when the image or
    // sounds handle is empty.
    if (validateClickSound <= 0) {
        validateClickSound = 1;
        if (imageSound) imageSound->sprite = spriteDisableSound;
        if (sounds) sounds->PauseSoundGeneral();
    } else {
        validateClickSound = 0;
        if (imageSound) imageSound->sprite = spriteEnableSound;
        if (sounds) sounds->PlaySoundGeneral();
    }
}

void PanelSettings::ValidateClickAudio() {
    if (validateClickAudio <= 0) {
        validateClickAudio = 1;
        if (imageAudio) imageAudio->sprite = spriteDisableAudio;
        if (sounds) sounds->DisableAudio();
    } else {
        validateClickAudio = 0;
        if (imageAudio) imageAudio->sprite = spriteEnableAudio;
        if (sounds) sounds->EnableAudio();
    }
}

}  // namespace Zumbalo::Nubo
