#pragma once
// How a settings toggle of the corner shows a kept switch and reports a grown-up's change.
#include "engine/core/object.hpp"
#include "engine/ui/widgets.hpp"

namespace services {

// Sets the toggle without raising its change: showing the kept state changes nothing.
inline void ShowOnToggle(engine::ui::Toggle& toggle, bool isOn) {
    toggle.isOn = isOn;
    toggle.ApplyLayout();
}

// Calls owner.ToggleValueChanged(&toggle) on each change for as long as both exist.
template <class Owner>
void ListenToToggle(Owner& owner, engine::ui::Toggle& toggle) {
    engine::Handle<Owner> self(&owner);
    engine::Handle<engine::ui::Toggle> target(&toggle);
    toggle.onValueChanged.AddListener([self, target] {
        if (auto* me = self.Get()) me->ToggleValueChanged(target.Get());
    });
}

}  // namespace services
