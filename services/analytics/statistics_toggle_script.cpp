/*
 * Keeps a toggle, a stored 0-or-1 setting and the SDK's collection switch in step. Showing copies
 * the setting into the toggle; a change of the toggle goes the other way, into the setting and
 * then the SDK.
 */
#include "services/analytics/statistics_toggle_script.hpp"

#include "engine/core/log.hpp"
#include "engine/core/stored_settings.hpp"
#include "engine/core/world.hpp"
#include "engine/sdk/firebase.hpp"
#include "services/analytics/toggle_binding.hpp"

bool StatisticsToggleScript::Enabled(const engine::StoredSettings& store) { return store.GetInt(kStoredKey, 1) != 0; }

void StatisticsToggleScript::Show() {
    if (engine::ui::Toggle* toggle = statisticsToggle.Get())
        services::ShowOnToggle(*toggle, Enabled(world().settings()));
}

void StatisticsToggleScript::Bind() {
    engine::ui::Toggle* toggle = statisticsToggle.Get();
    // A second listener would handle each change twice, so binding happens once.
    if (!toggle || bound_) return;
    Show();
    bound_ = true;
    services::ListenToToggle(*this, *toggle);
}

void StatisticsToggleScript::ToggleValueChanged(engine::ui::Toggle* toggle) {
    if (!toggle) return;
    engine::log::Info("Usage statistics switched {}", toggle->isOn ? "on" : "off");
    world().settings().SetInt(kStoredKey, toggle->isOn ? 1 : 0);
    engine::sdk::analytics::SetAnalyticsCollectionEnabled(toggle->isOn);
}
