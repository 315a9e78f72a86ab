/*
 * Turns panels between edge-on and facing the viewer, and fills in the score texts as they are
 * shown. The score panels override OnEnable, so they must call the base version themselves or they
 * would stay edge-on and unseen. GameOver keeps the best score in memory, and HighScore reads it
 * through IValueMaxScore.
 */
#include "games/elevator/panels.hpp"

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/tween/shortcuts.hpp"
#include "engine/ui/widgets.hpp"
#include "games/elevator/hud.hpp"

namespace Zumbalo::ElevatorOfPipo {

// --- the turn --------------------------------------------------------------------------------

void AnimationUI::Awake() {
    panel = &gameObject();
    panel->transform().SetLocalEulerAngles(vectorPanelCLose);
}

// The tween is killed before the angle is reset, or it would go on turning the hidden panel away
// from edge-on.
void AnimationUI::OnDisable() {
    if (!panel) return;
    engine::tween::KillTweensOf(panel->transform());
    panel->transform().SetLocalEulerAngles(vectorPanelCLose);
}

void AnimationUI::BuildAnimationPanelOpen() {
    TurnTo(vectorPanelOpen);
}

void AnimationUI::BuildAnimationPanelClose() {
    TurnTo(vectorPanelCLose);
}

// Starts from the panel's current angle, so a reversal halfway does not jump. Finished tweens are
// kept by SetAutoKill(false) and removed by the kill at the next turn or on disable.
void AnimationUI::TurnTo(engine::Vec3 angles) {
    if (!panel) return;
    engine::tween::KillTweensOf(panel->transform());
    engine::tween::DoLocalRotate(panel->transform(), angles, kTurnSeconds)
        .SetEase(engine::tween::Ease::Linear)
        .SetAutoKill(false);
}

// --- scores ----------------------------------------------------------------------------------

void GameOver::Inject(const engine::di::Container& container) {
    score = container.Resolve<IScore>();
}

void GameOver::OnEnable() {
    AnimationUI::OnEnable();
    AssignScore();
    ValidateMaxScore();
}

// Rounds as the score display does, so both show the same number. It must run before
// ValidateMaxScore, which compares valueNewScore.
void GameOver::AssignScore() {
    valueNewScore = score ? RoundHalfEven(score->ScoreCount()) : 0;
    if (newScore) newScore->SetText("Resultado actual: " + std::to_string(valueNewScore));
}

void GameOver::ValidateMaxScore() {
    if (valueMaxScore < valueNewScore) valueMaxScore = valueNewScore;
    if (maxScore) maxScore->SetText("Mejor Puntaje: " + std::to_string(valueMaxScore));
}

// Only the values in memory change here. OnEnable repeats both steps later, and the best score
// cannot drop through that, since it is replaced only by a higher one.
void GameOver::KeepEndedGame() {
    AssignScore();
    ValidateMaxScore();
}

void HighScore::Inject(const engine::di::Container& container) {
    valueMax = container.Resolve<IValueMaxScore>();
    countDiamonds = container.Resolve<ICountDiamonds>();
}

void HighScore::OnEnable() {
    if (textMaxScore)
        textMaxScore->SetText("Máximo Puntaje: " + std::to_string(valueMax ? valueMax->ValueMaxScore() : 0));
    if (textDiamond) textDiamond->SetText(std::to_string(countDiamonds ? countDiamonds->CountDiamond() : 0));
    AnimationUI::OnEnable();
}

}  // namespace Zumbalo::ElevatorOfPipo
