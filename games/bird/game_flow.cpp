/*
 * Plays the mascot's intro as one routine, then hands the scene over to the manager and the music.
 * Awake fixes the targets and the pause, Start launches the routine, and each step starts a tween
 * and then waits on a timer, not on the tween's own end.
 */
#include "games/bird/game_flow.hpp"

#include "engine/core/game_object.hpp"
#include "engine/tween/shortcuts.hpp"
#include "engine/ui/widgets.hpp"
#include "games/bird/flight.hpp"

namespace Zumbalo::Nubo {

// --- intro -----------------------------------------------------------------------------------

void AnimationPipo::Awake() {
    direction1 = {0, 266, 0};
    direction2 = {0, 0, 0};
    direction3 = {0, 3000, 0};
    timeDelay = 0.8f;
    // The pause has to outlast kMoveSeconds: 0.8 s against a 0.6 s move leaves 0.2 s of rest
    // before the next one.
    delay = engine::WaitSeconds{timeDelay};
}

void AnimationPipo::Start() { StartRoutine(OrdenAnimation(), "OrdenAnimation"); }

void AnimationPipo::BuildAnimation(engine::tween::Ease ease, engine::Vec3 vector) {
    if (!pipo) return;
    engine::tween::DoLocalMove(pipo->transform(), vector, kMoveSeconds).SetEase(ease);
}

engine::Routine AnimationPipo::OrdenAnimation() {
    if (engine::ui::Image* image = pipo.Get())
        engine::tween::DoFade([image] { return image->color; },
                              [image](engine::Color c) { image->SetColor(c); }, 1, kFadeSeconds, image);
    co_await engine::WaitSeconds{kFirstWait};
    BuildAnimation(engine::tween::Ease::Linear, direction1);
    co_await delay;
    BuildAnimation(engine::tween::Ease::OutBounce, direction2);
    co_await delay;
    BuildAnimation(engine::tween::Ease::InBack, direction3);
    co_await delay;
    // Reached about 2.9 s after the start: the first wait of 0.5 s plus three pauses of 0.8 s.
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
