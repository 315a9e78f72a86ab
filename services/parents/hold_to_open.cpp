/*
 * Counts how long the button stays pressed and fires onHeld once the time reaches holdSeconds;
 * letting go or being disabled throws the count away.
 */
#include "services/parents/hold_to_open.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"

void HoldToOpen::Press() {
    held_ = true;
    heldFor_ = 0;
    ShowProgress(0);
}

void HoldToOpen::Release() {
    held_ = false;
    heldFor_ = 0;
    ShowProgress(0);
}

// Unscaled: a paused game must not freeze the gate.
void HoldToOpen::Tick() {
    if (!held_) return;
    heldFor_ += world().time().unscaledDeltaTime;
    ShowProgress(holdSeconds > 0 ? heldFor_ / holdSeconds : 1);
    if (heldFor_ < holdSeconds) return;
    // Cleared before the event runs, so one press fires once and only a new Press starts another
    // count.
    held_ = false;
    heldFor_ = 0;
    ShowProgress(0);
    engine::log::Info("{} held long enough", gameObject().name);
    onHeld.Invoke();
}

void HoldToOpen::ShowProgress(float fraction) {
    if (auto* p = progress.Get()) {
        auto s = p->transform().localScale();
        s.x = std::clamp(fraction, 0.0f, 1.0f);
        p->transform().SetLocalScale(s);
    }
}
