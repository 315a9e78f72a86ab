/*
 * Turns the settings of a TweenAnimation into one live tween and passes playback commands on to
 * it. Start, DoPlay and DoRestart go through Build, which leaves an active tween alone and
 * otherwise makes a new, paused one. Pausing, rewinding and completing act on whatever tween_
 * holds and build nothing.
 */
#include "engine/fx/tween_animation.hpp"

#include "engine/core/game_object.hpp"
#include "engine/tween/shortcuts.hpp"
#include "engine/ui/widgets.hpp"

namespace engine::fx {

void TweenAnimation::Start() {
    Build();
    if (autoPlay) tween_.Play();
}

// The completion callback captures this, so the tween must not outlive the component.
void TweenAnimation::OnDestroy() { tween_.Kill(); }

void TweenAnimation::Build() {
    // Settings changed while the tween is active have no effect until it is killed or ends and is
    // built again.
    if (built_ && tween_.IsActive()) return;
    built_ = true;
    Transform& tr = transform();
    tween::ShakeOptions shake;
    shake.vibrato = vibrato;
    shake.randomness = randomness;
    shake.fadeOut = fadeOut;
    ui::Graphic* graphic = gameObject().GetComponent<ui::Graphic>();
    switch (animationType) {
        case TweenAnimationType::LocalMove: tween_ = tween::DoLocalMove(tr, endValue, duration); break;
        case TweenAnimationType::Rotate: tween_ = tween::DoLocalRotate(tr, endValue, duration); break;
        case TweenAnimationType::Scale: tween_ = tween::DoScale(tr, endValue, duration); break;
        case TweenAnimationType::PunchPosition:
            tween_ = tween::DoPunchPosition(tr, endValue, duration, vibrato, elasticity);
            break;
        case TweenAnimationType::PunchScale:
            tween_ = tween::DoPunchScale(tr, endValue, duration, vibrato, elasticity);
            break;
        case TweenAnimationType::PunchRotation:
            tween_ = tween::DoPunchRotation(tr, endValue, duration, vibrato, elasticity);
            break;
        case TweenAnimationType::ShakePosition: tween_ = tween::DoShakePosition(tr, duration, endValue, shake); break;
        case TweenAnimationType::ShakeScale: tween_ = tween::DoShakeScale(tr, duration, endValue, shake); break;
        case TweenAnimationType::ShakeRotation: tween_ = tween::DoShakeRotation(tr, duration, endValue, shake); break;
        case TweenAnimationType::Fade:
        case TweenAnimationType::Color: {
            // Fade and Color need a graphic on the same object; without one, tween_ is left as it
            // was.
            if (!graphic) return;
            // The handle lets the tween outlast the graphic: reads then give white and writes do
            // nothing.
            Handle<ui::Graphic> g(graphic);
            auto get = [g] { return g ? g->color : engine::Color::White(); };
            auto set = [g](engine::Color c) {
                if (g) g->SetColor(c);
            };
            tween_ = animationType == TweenAnimationType::Fade ? tween::DoFade(get, set, endAlpha, duration, graphic)
                                                                : tween::DoColor(get, set, endColor, duration, graphic);
            break;
        }
    }
    // An ease name that does not parse falls back to OutQuad.
    const auto parsed = tween::ParseEase(ease);
    tween_.SetEase(parsed ? *parsed : tween::Ease::OutQuad)
        .SetDelay(delay)
        .SetLoops(loops, loopType)
        .SetRelative(isRelative)
        .SetAutoKill(autoKill)
        .OnComplete([this] { onComplete.Invoke(); });
    // Building must not start playback; that is left to autoPlay or the caller.
    tween_.Pause();
}

void TweenAnimation::DoPlay() {
    Build();
    tween_.Play();
}
void TweenAnimation::DoPause() { tween_.Pause(); }
void TweenAnimation::DoRewind() { tween_.Rewind(); }
void TweenAnimation::DoRestart() {
    Build();
    tween_.Restart();
}
void TweenAnimation::DoComplete() { tween_.Complete(); }
void TweenAnimation::DoKill() {
    tween_.Kill();
    // Makes the next DoPlay or DoRestart build from the current settings.
    built_ = false;
}

}  // namespace engine::fx
