/*
 * Turns the runner's cards into and out of view by tweening their local rotation between two
 * stored angles, and fills in their texts and sprites from the live game components. The panels
 * with an OnEnable here refresh their values and start the opening turn each time they are shown.
 * Components are reached through handles that are tested first, so a scene that leaves one unset
 * skips just that part. The countdown hands control to the manager when it ends, and the settings
 * switches flip a flag, save it, then change sprite and sound.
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

// --- the turning card ------------------------------------------------------------------------

void AnimationUI::Awake() {
    panel = gameObject().GetComponent<engine::ui::Image>();
    // Both angles are set here, so values given to these fields before Awake are replaced.
    vectorPanelOpen = {0, 0, 0};
    vectorPanelCLose = {0, -90, 0};
    // Starting edge-on at -90 degrees leaves the first opening a quarter turn to show.
    if (panel) panel->transform().SetLocalEulerAngles(vectorPanelCLose);
}

void AnimationUI::BuildAnimationPanelOpen() {
    TurnTo(vectorPanelOpen);
}

void AnimationUI::BuildAnimationPanelClose() {
    TurnTo(vectorPanelCLose);
}

void AnimationUI::TurnTo(engine::Vec3 rotation) {
    if (!panel) return;
    // A new turn replaces one still running, so a quick close and open cannot fight over the card.
    engine::tween::KillTweensOf(panel->transform());
    // The duration is fixed, not the speed: a card stopped at -45 degrees still gets the full 0.6
    // seconds for the half that is left.
    engine::tween::DoLocalRotate(panel->transform(), rotation, kTurnSeconds)
        .SetEase(engine::tween::Ease::Linear);
}

// --- countdown -------------------------------------------------------------------------------

void Ready::Awake() {
    // The base call finds the image and closes the card; without it the turns would find no panel
    // and do nothing.
    AnimationUI::Awake();
    // The wait is built once, so a later change to timeDelay does not alter the countdown.
    delay = engine::WaitSeconds{timeDelay};
}

void Ready::OnEnable() {
    BuildAnimationPanelOpen();
    // Set at every showing, since the last countdown left it at 0.
    time = kStartTime;
    StartRoutine(TimeReady(), "TimeReady");
}

// Lowers the number before showing it: from 4 the text reads 3, 2, 1, 0 with a wait after each, so
// Finish comes four waits after the start, 4 seconds at the default delay.
engine::Routine Ready::TimeReady() {
    while (time > 0) {
        time -= 1;
        if (text) text->SetText(std::to_string(time));
        co_await delay;
    }
    Finish();
}

void Ready::Finish() {
    // The manager hides this panel, which stops this routine: nothing of it is used after.
    engine::Handle<ManagerGame> m = manager;
    if (tobal) tobal->SetIsMove(true);
    if (m) m->EnableGame();
}

// --- score panels ----------------------------------------------------------------------------

void PanelGameOver::OnEnable() {
    BuildAnimationPanelOpen();
    // With no score component the play counts as 0, which cannot raise the best.
    valueNewScore = score ? SideScroll::RoundHalfEven(score->ScoreCount()) : 0;
    if (newScore) newScore->SetText(kNewScoreLabel + std::to_string(valueNewScore));
    // With a best of 40, a new 55 makes both texts read 55, while a new 30 leaves 40. The best
    // stays in this field, where DataGame::SaveScore picks it up; nothing is saved here.
    if (valueNewScore > valueMaxScore) valueMaxScore = valueNewScore;
    if (maxScore) maxScore->SetText(kMaxScoreLabel + std::to_string(valueMaxScore));
}

void PanelHighScore::OnEnable() {
    // The best comes from the game-over panel's field, not from the saved record, so it is current
    // even before a save.
    if (textHighScore && gameOver)
        textHighScore->SetText(kHighScoreLabel + std::to_string(gameOver->valueMaxScore));
    if (textCoins && countCoins) textCoins->SetText(std::to_string(countCoins->CountCoin()));
    BuildAnimationPanelOpen();
}

// --- settings --------------------------------------------------------------------------------

void PanelSettings::ClickButtonMusic() {
    if (!sounds) return;
    if (sounds->ValidateClickMusic()) {
        // The flag has to change before SaveMusic, which reads it back from the sounds component;
        // the other order would save the old state.
        sounds->SetValidateClickMusic(false);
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
        // The same order as for music: SaveSound reads the flag just set.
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

// Brings the buttons in line with the flags without changing or saving them, so it can be run
// again freely. The effects are also switched on or off here, while music gets its sprite alone.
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

void PanelSettings::PlayButtonSound(engine::audio::AudioSource* source) {
    if (source) source->Play();
}

}  // namespace Zumbalo::Tobal
