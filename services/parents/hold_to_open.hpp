#pragma once
// The way to the parental gate: a button that answers only after being held down for a few
// seconds, with a bar that fills meanwhile. A child's taps get nowhere, so the question behind
// it is rarely seen by one.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/meta/bound_event.hpp"
#include "engine/ui/pointer.hpp"

class HoldToOpen : public engine::Component,
                   public engine::ui::IPointerDownHandler,
                   public engine::ui::IPointerUpHandler {
  public:
    float holdSeconds = 3;
    // Grows from nothing to full width while the button is held (a ring or bar on the button).
    engine::Handle<engine::GameObject> progress;
    engine::BoundEvent onHeld;

    void OnPointerDown(const engine::ui::PointerEvent&) override { Press(); }
    void OnPointerUp(const engine::ui::PointerEvent&) override { Release(); }
    void Update() override { Tick(); }
    void OnDisable() override { Release(); }

    void Press();
    void Release();
    float heldFor() const { return heldFor_; }
    bool held() const { return held_; }

  private:
    void Tick();
    void ShowProgress(float fraction);
    bool held_ = false;
    float heldFor_ = 0;
};
