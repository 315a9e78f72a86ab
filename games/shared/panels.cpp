#include "games/shared/panels.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/tween/shortcuts.hpp"

namespace Zumbalo::SideScroll {

void Panel::Awake() {
    panel = gameObject().GetComponent<engine::ui::Image>();
    vectorPanelOpen = {0, 0, 0};
    vectorPanelCLose = {0, -90, 0};
    if (panel) panel->transform().SetLocalEulerAngles(vectorPanelCLose);
}

void Panel::BuildAnimationPanelOpen() { TurnTo(vectorPanelOpen); }

void Panel::BuildAnimationPanelClose() { TurnTo(vectorPanelCLose); }

void Panel::PlayButtonSound(engine::audio::AudioSource* source) {
    if (source) source->Play();
}

void Panel::TurnTo(engine::Vec3 rotation) {
    if (!panel) return;
    // A new turn replaces one still running, so a quick close and open cannot fight over the card.
    engine::tween::KillTweensOf(panel->transform());
    engine::tween::DoLocalRotate(panel->transform(), rotation, kTurnSeconds)
        .SetEase(engine::tween::Ease::Linear);
}

}  // namespace Zumbalo::SideScroll
