/*
 * Turns the scene's panels in and out of view and fills in what they show. AnimationUI rotates a
 * card between two angles; Go adds a countdown that releases the bird, the score panels add their
 * texts, and PanelSettings adds the sound switches. The best score lives in
 * PanelGameOver::valueMaxScore, where PanelHighScore reads it, and moves to or from the file in
 * Save and Load, not when a panel opens.
 */
#include "games/bird/panels.hpp"

#include <string>

#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/tween/shortcuts.hpp"
#include "engine/ui/widgets.hpp"
#include "games/bird/best_score.hpp"
#include "games/bird/flight.hpp"
#include "games/bird/game_flow.hpp"
#include "games/shared/side_scroll.hpp"

namespace Zumbalo::Nubo {

// --- the turning card ------------------------------------------------------------------------

void AnimationUI::Awake() {
    panel = gameObject().GetComponent<engine::ui::Image>();
    vectorPanelOpen = {0, 0, 0};
    vectorPanelCLose = {0, -90, 0};
    // Starting edge-on at -90 gives the first opening a turn to make, whatever angle the card was
    // placed at.
    if (panel) panel->transform().SetLocalEulerAngles(vectorPanelCLose);
}

void AnimationUI::BuildAnimationPanelOpen() { TurnTo(vectorPanelOpen); }

void AnimationUI::BuildAnimationPanelClose() { TurnTo(vectorPanelCLose); }

void AnimationUI::TurnTo(engine::Vec3 rotation) {
    if (!panel) return;
    // A new turn replaces one still running, so a quick close and open cannot fight over the card.
    engine::tween::KillTweensOf(panel->transform());
    engine::tween::DoLocalRotate(panel->transform(), rotation, kTurnSeconds)
        .SetEase(engine::tween::Ease::Linear);
}

// --- countdown -------------------------------------------------------------------------------

void Go::Awake() {
    // The base finds the card and sets both angles, which the turn in OnEnable needs.
    AnimationUI::Awake();
    delay = engine::WaitSeconds{timeDelay};
}

void Go::OnEnable() {
    // This override replaces the base OnEnable, so the opening turn has to be asked for here.
    BuildAnimationPanelOpen();
    time = kStartTime;
    StartRoutine(TimeReady(), "TimeReady");
}

engine::Routine Go::TimeReady() {
    while (time > 0) {
        // Subtracting before showing turns the start value 4 into 3, 2, 1, 0. The 0 is held for a
        // full wait too, so at 1 s each the bird goes after 4 s.
        time -= 1;
        if (text) text->SetText(std::to_string(time));
        co_await delay;
    }
    Finish();
}

void Go::Finish() {
    BuildAnimationPanelClose();
    // The manager hides this panel, which stops this routine; the bird must still be let go.
    engine::Handle<MoveBird> bird = moveBird;
    if (manager) manager->EnableGame();
    if (bird) bird->SetIsMove(true);
}

// --- score panels ----------------------------------------------------------------------------

void PanelGameOver::OnEnable() {
    BuildAnimationPanelOpen();
    valueNewScore = score ? SideScroll::RoundHalfEven(score->ScoreCount()) : 0;
    if (newScore) newScore->SetText(kScoreLabel + std::to_string(valueNewScore));
    // Raised before the text is set, so a new record shows at once: a best of 40 and a score of 57
    // show 57 on both lines.
    if (valueNewScore > valueMaxScore) valueMaxScore = valueNewScore;
    if (maxScore) maxScore->SetText(kBestScoreLabel + std::to_string(valueMaxScore));
}

// Writes the best score rather than the last one, so saving after a poor play keeps the record.
void PanelGameOver::Save() { SaveLoadManager::SavePlayer(valueMaxScore); }

void PanelGameOver::Load() {
    // With no file the loaded value is 0, and it replaces the one in memory.
    if (auto loaded = SaveLoadManager::LoadScore()) valueMaxScore = *loaded;
}

void PanelHighScore::OnEnable() {
    if (textHighScore && gameOver)
        textHighScore->SetText(kBestScoreLabel + std::to_string(gameOver->valueMaxScore));
    BuildAnimationPanelOpen();
}

// --- settings --------------------------------------------------------------------------------

void PanelSettings::ValidateClickSound() {
    // Tests the state before the click: 0 becomes 1 and pauses the music, anything above becomes 0
    // and plays it.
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
        // Effects are muted rather than paused, independently of the music switch.
        if (sounds) sounds->DisableAudio();
    } else {
        validateClickAudio = 0;
        if (imageAudio) imageAudio->sprite = spriteEnableAudio;
        if (sounds) sounds->EnableAudio();
    }
}

void PanelSettings::PlayButtonSound(engine::audio::AudioSource* source) {
    if (source) source->Play();
}

}  // namespace Zumbalo::Nubo
