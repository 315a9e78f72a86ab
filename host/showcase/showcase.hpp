#pragma once
// The pieces of the engine showcase scene: a board that reacts to its widgets and a counter of
// contacts. The scene exercises every widget, contacts, tweens and particles end to end.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/fx/particle_system.hpp"
#include "engine/ui/widgets.hpp"

namespace host::showcase {

class ShowcaseBoard : public engine::Component {
public:
    engine::Handle<engine::ui::Text> counterText;
    engine::Handle<engine::ui::Slider> slider;
    engine::Handle<engine::ui::Text> sliderText;
    engine::Handle<engine::ui::Toggle> starToggle;
    engine::Handle<engine::ui::Image> star;
    int clicks = 0;
    bool starVisible = true;

    void Start() override;
    void AddClick();
    void ShowSliderValue();
    void SyncStar();
};

class ContactCounter : public engine::Component {
public:
    engine::Handle<engine::ui::Text> label;
    engine::Handle<engine::fx::ParticleSystem> burst;
    int contacts = 0;

    void Start() override { Show(); }
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    void Show();
};

void RegisterShowcaseTypes();

}  // namespace host::showcase
