/*
 * Mirrors the crash reporter's collection switch on a toggle and writes changes back to it. The
 * reporter holds the state, so Show reads it afresh each time.
 */
#include "services/analytics/data_collection_toggle_script.hpp"

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/sdk/firebase.hpp"
#include "services/analytics/toggle_binding.hpp"

void DataCollectionToggleScript::Show() {
    if (engine::ui::Toggle* toggle = DataCollectionToggle.Get())
        services::ShowOnToggle(*toggle, engine::sdk::crash::collectionEnabled());
}

void DataCollectionToggleScript::Bind() {
    engine::ui::Toggle* toggle = DataCollectionToggle.Get();
    // Start may find no toggle, which leaves bound_ false; once bound, the listener is not added
    // again.
    if (!toggle || bound_) return;
    Show();
    bound_ = true;
    services::ListenToToggle(*this, *toggle);
}

void DataCollectionToggleScript::ToggleValueChanged(engine::ui::Toggle* toggle) {
    if (!toggle) return;
    engine::log::Info("Data collection switched {}", toggle->isOn ? "on" : "off");
    engine::sdk::crash::SetCollectionEnabled(toggle->isOn);
}
