/*
 * Switches the bird scene's screens by turning objects on and off, and plays the intro that leads
 * to the first one. AnimationPipo ends in EnableStart, EnableReady shows the play field under the
 * countdown, the countdown ends in EnableGame, and a hit starts gameOverUI. Each screen method
 * sets just the objects it names and relies on the screen before it for the rest.
 */
#include "games/bird/game_flow.hpp"

#include "engine/core/game_object.hpp"
#include "engine/tween/shortcuts.hpp"
#include "engine/ui/widgets.hpp"
#include "games/bird/flight.hpp"

namespace Zumbalo::Nubo {

namespace {

// An unset handle is skipped, so one empty slot does not stop the other switches.
void Switch(const engine::Handle<engine::GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

}  // namespace

// --- screens ---------------------------------------------------------------------------------

void ManagerGame::EnableStart() {
    Switch(start, true);
    Switch(gameOver, false);
    Switch(highScore, false);
    Switch(settings, false);
    Switch(backGroundUI, true);
    Switch(game, false);
    Switch(ready, false);
    Switch(score, false);
    Switch(countApple, false);
}

void ManagerGame::EnableReady() {
    Switch(ready, true);
    // The field is already on during the countdown, but the bird stands still until Go sets
    // isMove.
    Switch(game, true);
    Switch(gameOver, false);
    Switch(score, false);
    Switch(countApple, false);
    Switch(backGroundUI, false);
    Switch(start, false);
}

void ManagerGame::EnableGame() {
    Switch(score, true);
    Switch(countApple, true);
    Switch(ready, false);
    Switch(gameOver, false);
}

void ManagerGame::EnableGameOver() { StartRoutine(gameOverUI(), "gameOverUI"); }

void ManagerGame::EnableHighScore() {
    Switch(highScore, true);
    Switch(start, false);
}

void ManagerGame::EnableSettings() {
    Switch(settings, true);
    Switch(start, false);
}

void ManagerGame::Home() {
    Switch(home, true);
    Switch(backGroundUI, false);
    Switch(start, false);
}

engine::Routine ManagerGame::gameOverUI() {
    // Listeners run at the moment of the hit, before the delay.
    if (finishGame.set) finishGame.Invoke();
    co_await engine::WaitSeconds{kGameOverDelay};
    Switch(backGroundUI, true);
    // The panel reads the score as it opens, so it comes before the score is switched off.
    Switch(gameOver, true);
    Switch(game, false);
    // Switching these off clears the counts through their OnDisable, ready for the next play.
    Switch(score, false);
    Switch(countApple, false);
}

// --- intro -----------------------------------------------------------------------------------

void AnimationPipo::Awake() {
    direction1 = {0, 266, 0};
    direction2 = {0, 0, 0};
    direction3 = {0, 3000, 0};
    timeDelay = 0.8f;
    // Each wait of 0.8 s outlasts the 0.6 s move before it, so a move has ended 0.2 s before the
    // next begins.
    delay = engine::WaitSeconds{timeDelay};
}

void AnimationPipo::Start() { StartRoutine(OrdenAnimation(), "OrdenAnimation"); }

void AnimationPipo::BuildAnimation(engine::tween::Ease ease, engine::Vec3 vector) {
    // Without a picture the moves are skipped, but the waits still run and the start panel still
    // comes.
    if (!pipo) return;
    engine::tween::DoLocalMove(pipo->transform(), vector, kMoveSeconds).SetEase(ease);
}

engine::Routine AnimationPipo::OrdenAnimation() {
    if (engine::ui::Image* image = pipo.Get())
        engine::tween::DoFade([image] { return image->color; },
                              [image](engine::Color c) { image->SetColor(c); }, 1, kFadeSeconds, image);
    // The 0.7 s fade is still running when the first hop starts at 0.5 s. With three waits of 0.8
    // s after this one, Finish comes about 2.9 s after the start.
    co_await engine::WaitSeconds{kFirstWait};
    BuildAnimation(engine::tween::Ease::Linear, direction1);
    co_await delay;
    BuildAnimation(engine::tween::Ease::OutBounce, direction2);
    co_await delay;
    BuildAnimation(engine::tween::Ease::InBack, direction3);
    co_await delay;
    Finish();
}

void AnimationPipo::Finish() {
    // Deactivating our own object stops this routine; what follows must still run in this step.
    engine::Handle<ManagerGame> m = manager;
    engine::Handle<Sounds> s = sounds;
    gameObject().SetActive(false);
    if (m) m->EnableStart();
    if (s) s->PlaySoundGeneral();
}

}  // namespace Zumbalo::Nubo
