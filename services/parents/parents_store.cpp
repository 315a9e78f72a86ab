#include "services/parents/parents_store.hpp"

#include <algorithm>

#include "engine/core/stored_settings.hpp"
#include "services/parents/play_ledger.hpp"

namespace parents {

bool IsLimitChoice(int minutes) {
    return std::find(std::begin(kLimitChoices), std::end(kLimitChoices), minutes) != std::end(kLimitChoices);
}

DailyLimit DailyLimit::Load(const engine::StoredSettings& store, const engine::Date& day) {
    DailyLimit limit;
    const int minutes = store.GetInt(keys::kLimitMinutes, 0);
    // A value the corner never writes (a damaged or foreign file) reads as no limit.
    limit.minutes = IsLimitChoice(minutes) ? minutes : 0;
    const std::string today = day.ToString();
    if (store.GetString(keys::kExtraDay) == today)
        limit.extraMinutes = std::clamp(store.GetInt(keys::kExtraMinutes, 0), 0, 24 * 60);
    limit.lifted = store.GetString(keys::kLiftedDay) == today;
    return limit;
}

engine::Date EffectiveDay(const engine::StoredSettings& store, const engine::Date& wallDay) {
    engine::Date day = wallDay;
    if (const auto latest = engine::Date::Parse(store.GetString(keys::kLatestDay)); latest && *latest > day)
        day = *latest;
    // Data kept before the latest day had a key of its own: its newest played day counts too.
    if (const auto newest = PlayLedger::Parse(store.GetString(keys::kPlayLog)).NewestDay(); newest && *newest > day)
        day = *newest;
    return day;
}

bool DayUsedUp(const engine::StoredSettings& store, const engine::Date& wallDay) {
    const engine::Date today = EffectiveDay(store, wallDay);
    const PlayLedger ledger = PlayLedger::Parse(store.GetString(keys::kPlayLog));
    return DailyLimit::Load(store, today).ReachedBy(ledger.SecondsOn(today));
}

}  // namespace parents
