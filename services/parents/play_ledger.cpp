/*
 * Keeps seconds of use per local day in a date-ordered map, no day above a day's length, and turns
 * it to and from a text of whole seconds. Time comes in through Add, Merge or Parse and is read
 * back per day or per week. Since the text drops parts of a second, a caller that saves repeatedly
 * carries Fractions into its next Merge, as ScreenTime::Save does.
 */
#include "services/parents/play_ledger.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

namespace parents {
namespace {

// Longer than any frame; a jump of the clock across more days than this is not use.
constexpr int kMostDaysInOneAdd = 2;
// A day holds no more than a day.
constexpr double kMostSecondsInADay = engine::kSecondsPerDay;

}  // namespace

void PlayLedger::Add(const engine::LocalTime& now, double seconds) {
    if (!(seconds > 0) || !std::isfinite(seconds)) return;
    engine::LocalTime at = now;
    // Walks back from `now`: 30 s ending at 00:00:10 give 10 s to that day, then 20 s to the day
    // before. What is left after two days is dropped.
    for (int i = 0; i < kMostDaysInOneAdd && seconds > 0; ++i) {
        const double part = std::min(seconds, at.secondsOfDay);
        double& day = days_[at.date];
        day = std::min(day + part, kMostSecondsInADay);
        seconds -= part;
        at = {at.date.AddDays(-1), engine::kSecondsPerDay};
    }
}

double PlayLedger::SecondsOn(const engine::Date& day) const {
    const auto it = days_.find(day);
    return it == days_.end() ? 0 : it->second;
}

double PlayLedger::SecondsInWeekOf(const engine::Date& today) const {
    // Relies on Weekday() being 0 on a Monday.
    const engine::Date monday = today.AddDays(-today.Weekday());
    double total = 0;
    for (auto it = days_.lower_bound(monday); it != days_.end() && it->first <= today; ++it) total += it->second;
    return total;
}

void PlayLedger::ForgetBefore(const engine::Date& day) { days_.erase(days_.begin(), days_.lower_bound(day)); }

void PlayLedger::Merge(const PlayLedger& other) {
    for (const auto& [day, seconds] : other.days_) {
        double& mine = days_[day];
        mine = std::min(mine + seconds, kMostSecondsInADay);
    }
}

PlayLedger PlayLedger::Fractions() const {
    PlayLedger out;
    // A day at 930.6 s gives 0.6 here while Serialize writes 930; a whole number gets no entry.
    for (const auto& [day, seconds] : days_)
        if (const double f = seconds - std::floor(seconds); f > 0) out.days_[day] = f;
    return out;
}

std::optional<engine::Date> PlayLedger::NewestDay() const {
    if (days_.empty()) return std::nullopt;
    return days_.rbegin()->first;
}

std::string PlayLedger::Serialize() const {
    std::string out;
    for (auto it = days_.rbegin(); it != days_.rend(); ++it) {
        if (!out.empty()) out += ';';
        out += fmt::format("{}={}", it->first.ToString(), static_cast<long>(std::floor(it->second)));
    }
    return out;
}

PlayLedger PlayLedger::Parse(std::string_view text) {
    PlayLedger ledger;
    while (!text.empty()) {
        const auto end = text.find(';');
        const std::string_view entry = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const auto eq = entry.find('=');
        if (eq == std::string_view::npos) continue;
        const auto day = engine::Date::Parse(entry.substr(0, eq));
        const std::string_view number = entry.substr(eq + 1);
        long seconds = -1;
        const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), seconds);
        // The number must fill the rest of its entry, so "12x", an empty one or one too big for a
        // long is skipped.
        if (!day || ec != std::errc() || ptr != number.data() + number.size() || seconds < 0) continue;
        // A day listed twice keeps its last value, not the sum.
        ledger.days_[*day] = std::min(static_cast<double>(seconds), kMostSecondsInADay);
    }
    return ledger;
}

}  // namespace parents
