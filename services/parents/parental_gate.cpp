#include "services/parents/parental_gate.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"

void ParentalGate::Press() {
    held_ = true;
    heldFor_ = 0;
    ShowProgress(0);
}

void ParentalGate::Release() {
    held_ = false;
    heldFor_ = 0;
    ShowProgress(0);
}

// Unscaled: a paused game must not freeze the gate.
void ParentalGate::Tick() {
    if (!held_) return;
    heldFor_ += world().time().unscaledDeltaTime;
    ShowProgress(holdSeconds > 0 ? heldFor_ / holdSeconds : 1);
    if (heldFor_ < holdSeconds) return;
    held_ = false;
    heldFor_ = 0;
    ShowProgress(0);
    engine::log::Info("parental gate passed");
    onPassed.Invoke();
}

void ParentalGate::ShowProgress(float fraction) {
    if (auto* p = progress.Get()) {
        auto s = p->transform().localScale();
        s.x = std::clamp(fraction, 0.0f, 1.0f);
        p->transform().SetLocalScale(s);
    }
}
