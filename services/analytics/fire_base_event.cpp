/*
 * Sends one named analytics event with a string or an integer value, taking the event and
 * parameter names from the component's own fields. Both log methods ask CanReport first and return
 * without effect when it refuses. The count rises only after the call to the SDK, so dropped
 * events are not in it.
 */
#include "services/analytics/fire_base_event.hpp"

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/sdk/firebase.hpp"
#include "services/analytics/fire_base_analytics_setup.hpp"

namespace Zumbalo::Ovilo::Detail {

void FireBaseEvent::FindSetup() {
    // A setup already assigned is kept; the world is searched only when the handle is empty.
    if (!setup) setup = world().FindObjectOfType<FireBaseAnalyticsSetup>();
}

// Events are dropped, not queued, while offline, before the SDK is up, or while a grown-up has
// usage statistics switched off.
bool FireBaseEvent::CanReport() const {
    if (!world().device().networkReachable() || !engine::sdk::analytics::analyticsCollectionEnabled()) return false;
    // With no setup in the scene this is null, and the event is dropped.
    const FireBaseAnalyticsSetup* s = setup.Get();
    return s && s->FirebaseInitialized();
}

void FireBaseEvent::LogFireBaseStringEvent(const std::string& value) {
    if (!CanReport()) return;
    engine::log::Info("Logging a String event:{} , parameter: {} , value {} ", eventName, eventParameter,
                      value);
    engine::sdk::analytics::LogEvent(eventName, eventParameter, value);
    ++reported_;
}

void FireBaseEvent::LogFireBaseIntEvent(int value) {
    if (!CanReport()) return;
    engine::log::Info("Logging a Int event:{} , parameter: {} , value {} ", eventName, eventParameter, value);
    engine::sdk::analytics::LogEvent(eventName, eventParameter, static_cast<std::int64_t>(value));
    ++reported_;
}

}  // namespace Zumbalo::Ovilo::Detail
