#pragma once
// What the parents' corner keeps in the app's stored settings, each value saved the moment it
// changes. The keys are the parents' own: erasing the games' progress never touches them.
#include <string>

#include "engine/core/calendar.hpp"

namespace engine {
class StoredSettings;
}

namespace parents {

namespace keys {
inline constexpr const char* kLimitMinutes = "ParentsLimitMinutes";
inline constexpr const char* kExtraMinutes = "ParentsExtraMinutes";
inline constexpr const char* kExtraDay = "ParentsExtraDay";
inline constexpr const char* kLiftedDay = "ParentsLiftedDay";
inline constexpr const char* kPlayLog = "ParentsPlayLog";
inline constexpr const char* kMusic = "ParentsMusic";
inline constexpr const char* kEffects = "ParentsEffects";
// The gate's wrong answers in a row, its locks in a row and when the current lock ends.
inline constexpr const char* kGateWrong = "ParentsGateWrong";
inline constexpr const char* kGateLocks = "ParentsGateLocks";
inline constexpr const char* kGateLockedUntil = "ParentsGateLockedUntil";
// The latest day the app has seen: a clock set back does not bring a fresh day.
inline constexpr const char* kLatestDay = "ParentsLatestDay";
}  // namespace keys

// The daily limit as it stands on one day.
struct DailyLimit {
    int minutes = 0;       // 0: no limit
    int extraMinutes = 0;  // granted by a grown-up for this day
    bool lifted = false;   // lifted by a grown-up for this day

    bool active() const { return minutes > 0 && !lifted; }
    // Seconds of use allowed on the day; meaningless unless active.
    double allowedSeconds() const { return (minutes + extraMinutes) * 60.0; }
    bool ReachedBy(double playedSeconds) const { return active() && playedSeconds >= allowedSeconds(); }

    // The limit on `day`: what was granted or lifted on another day no longer counts.
    static DailyLimit Load(const engine::StoredSettings& store, const engine::Date& day);
};

// The day the app counts as today when the wall clock says `wallDay`: never earlier than the
// latest day already seen, so setting the clock back brings no fresh allowance.
engine::Date EffectiveDay(const engine::StoredSettings& store, const engine::Date& wallDay);
// Today's time is used up, as the stored settings say (before anything in the scene has started).
bool DayUsedUp(const engine::StoredSettings& store, const engine::Date& wallDay);

// The choices the corner offers, in minutes (0 is no limit).
inline constexpr int kLimitChoices[] = {0, 15, 30, 60};
bool IsLimitChoice(int minutes);

}  // namespace parents
