#pragma once
// How long the app was used on each local day, for the day's limit and the week's figure.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/calendar.hpp"

namespace parents {

class PlayLedger {
public:
    // Adds `seconds` of use that ended at `now`. What lies before a midnight goes to the day it
    // belongs to, so a session that runs past midnight starts the new day nearly at zero.
    void Add(const engine::LocalTime& now, double seconds);
    double SecondsOn(const engine::Date& day) const;
    // From the Monday of `today`'s week up to `today`.
    double SecondsInWeekOf(const engine::Date& today) const;
    // Drops the days before `day`: only the current week is ever shown.
    void ForgetBefore(const engine::Date& day);
    // Adds another ledger's seconds day by day: what another run counted is added, not replaced.
    void Merge(const PlayLedger& other);
    // What Serialize leaves out of each day: the part of a second not yet written.
    PlayLedger Fractions() const;
    // The newest day with any time; nothing for an empty ledger.
    std::optional<engine::Date> NewestDay() const;

    // "2024-05-01=930;2024-04-30=1200": whole seconds per day, the newest first.
    std::string Serialize() const;
    // Entries that do not read as a day and a number of seconds are skipped.
    static PlayLedger Parse(std::string_view text);

    bool operator==(const PlayLedger&) const = default;

private:
    std::map<engine::Date, double> days_;
};

}  // namespace parents
