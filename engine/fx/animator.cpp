/*
 * Plays one clip at a time and writes its pose to the object's transform and alpha. SetTrigger
 * picks the clip, and Update feeds frame time to Step, which hands Apply a fraction from 0 to 1.
 * The running clip is kept as an index into the public clips list, so that list must not be
 * shortened during play.
 */
#include "engine/fx/animator.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/tween/easing.hpp"
#include "engine/ui/widgets.hpp"

namespace engine::fx {

static const std::string kNone;

const std::string& Animator::currentTrigger() const {
    return current_ >= 0 ? clips[static_cast<std::size_t>(current_)].trigger : kNone;
}

// The first clip with a matching trigger wins, and its opening pose shows at once. An unknown
// trigger leaves the running clip alone.
void Animator::SetTrigger(const std::string& trigger) {
    for (std::size_t i = 0; i < clips.size(); ++i)
        if (clips[i].trigger == trigger) {
            current_ = static_cast<int>(i);
            elapsed_ = 0;
            Apply(clips[i], 0);
            return;
        }
    log::Warning("animator on {} has no clip for trigger {}", gameObject().name, trigger);
}

// Stops the clip where it is; the object keeps the pose it had reached.
void Animator::ResetTrigger(const std::string& trigger) {
    if (current_ >= 0 && clips[static_cast<std::size_t>(current_)].trigger == trigger) current_ = -1;
}

void Animator::OnDisable() { current_ = -1; }

void Animator::Update() {
    Step(useUnscaledTime ? world().time().unscaledDeltaTime : world().time().deltaTime);
}

void Animator::Step(float dt) {
    if (current_ < 0) return;
    const AnimationClip& clip = clips[static_cast<std::size_t>(current_)];
    elapsed_ += dt;
    // With duration 0.5 and steps of 0.2, t is 0.4, 0.8, then 1. A duration of zero or less jumps
    // to the end.
    const float t = clip.duration > 0 ? std::min(1.0f, elapsed_ / clip.duration) : 1.0f;
    Apply(clip, t);
    if (t >= 1) current_ = -1;
}

void Animator::Apply(const AnimationClip& clip, float t) {
    const auto ease = tween::ParseEase(clip.ease);
    const float e = tween::Evaluate(ease ? *ease : tween::Ease::Linear, t);
    Transform& tr = transform();
    if (clip.animateRotation) tr.SetLocalEulerAngles(Lerp(clip.rotationFrom, clip.rotationTo, e));
    if (clip.animateScale) tr.SetLocalScale(Lerp(clip.scaleFrom, clip.scaleTo, e));
    if (clip.animatePosition) tr.SetLocalPosition(Lerp(clip.positionFrom, clip.positionTo, e));
    if (clip.animateAlpha) {
        const float a = Lerp(clip.alphaFrom, clip.alphaTo, e);
        if (auto* group = gameObject().GetComponent<ui::CanvasGroup>())
            group->alpha = a;
        else if (auto* graphic = gameObject().GetComponent<ui::Graphic>())
            graphic->SetAlpha(a);
    }
}

}  // namespace engine::fx
