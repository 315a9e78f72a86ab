#include "services/analytics/statistics_toggle_script.hpp"

#include "engine/core/log.hpp"
#include "engine/core/stored_settings.hpp"
#include "engine/core/world.hpp"
#include "engine/sdk/firebase.hpp"

bool StatisticsToggleScript::Enabled(const engine::StoredSettings& store) { return store.GetInt(kStoredKey, 1) != 0; }

void StatisticsToggleScript::Show() {
    engine::ui::Toggle* toggle = statisticsToggle.Get();
    if (!toggle) return;
    // Set without raising the change: showing the state changes nothing.
    toggle->isOn = Enabled(world().settings());
    toggle->ApplyLayout();
}

void StatisticsToggleScript::Bind() {
    engine::ui::Toggle* toggle = statisticsToggle.Get();
    if (!toggle || bound_) return;
    Show();
    bound_ = true;
    engine::Handle<StatisticsToggleScript> self(this);
    engine::Handle<engine::ui::Toggle> target(toggle);
    toggle->onValueChanged.AddListener([self, target] {
        if (auto* me = self.Get()) me->ToggleValueChanged(target.Get());
    });
}

void StatisticsToggleScript::ToggleValueChanged(engine::ui::Toggle* toggle) {
    if (!toggle) return;
    engine::log::Info("Usage statistics switched {}", toggle->isOn ? "on" : "off");
    world().settings().SetInt(kStoredKey, toggle->isOn ? 1 : 0);
    engine::sdk::analytics::SetAnalyticsCollectionEnabled(toggle->isOn);
}
