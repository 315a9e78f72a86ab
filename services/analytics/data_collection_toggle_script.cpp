#include "services/analytics/data_collection_toggle_script.hpp"

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/sdk/firebase.hpp"

void DataCollectionToggleScript::Show() {
    engine::ui::Toggle* toggle = DataCollectionToggle.Get();
    if (!toggle) return;
    // Set without raising the change, so showing the current state reports nothing.
    toggle->isOn = engine::sdk::crash::collectionEnabled();
    toggle->ApplyLayout();
}

void DataCollectionToggleScript::Bind() {
    engine::ui::Toggle* toggle = DataCollectionToggle.Get();
    if (!toggle || bound_) return;
    Show();
    bound_ = true;
    engine::Handle<DataCollectionToggleScript> self(this);
    engine::Handle<engine::ui::Toggle> target(toggle);
    toggle->onValueChanged.AddListener([self, target] {
        if (auto* me = self.Get()) me->ToggleValueChanged(target.Get());
    });
}

void DataCollectionToggleScript::ToggleValueChanged(engine::ui::Toggle* toggle) {
    if (!toggle) return;
    engine::log::Info("Data collection switched {}", toggle->isOn ? "on" : "off");
    engine::sdk::crash::SetCollectionEnabled(toggle->isOn);
}
