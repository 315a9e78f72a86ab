/*
 * Converts between civil dates and day numbers, parses dates and times, and provides two wall
 * clocks. Date arithmetic goes through DayNumber and FromDayNumber, which must stay exact
 * inverses; LocalTime::Plus relies on them to cross midnights, and the preset clock relies on
 * Plus. Parsing rejects bad text rather than correcting it.
 */
#include "engine/core/calendar.hpp"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include <fmt/format.h>

#include "engine/core/time.hpp"

namespace engine {
namespace {

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month indexes the table, so it must already be 1 to 12.
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Reads exactly `count` digits at `pos`.
bool Digits(std::string_view s, std::size_t pos, std::size_t count, int& out) {
    if (pos + count > s.size()) return false;
    out = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

}  // namespace

std::optional<Date> Date::Parse(std::string_view text) {
    Date d;
    // The length is tested first, which keeps the indexing in bounds.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    if (!Digits(text, 0, 4, d.year) || !Digits(text, 5, 2, d.month) || !Digits(text, 8, 2, d.day))
        return std::nullopt;
    // The month is checked before DaysInMonth uses it. 2024-02-29 passes, 2023-02-29 does not.
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysInMonth(d.year, d.month)) return std::nullopt;
    return d;
}

std::string Date::ToString() const { return fmt::format("{:04}-{:02}-{:02}", year, month, day); }

// Days from civil, after Howard Hinnant's well-known derivation: years start in March, so the
// leap day falls at the end of the year.
long Date::DayNumber() const {
    const long y = year - (month <= 2 ? 1 : 0);
    // Division truncates toward zero, so negative years are shifted to round down: year -1 falls
    // in era -1 as year 399.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    // Counts days from 1 March: April starts at (153 * 1 + 2) / 5 = 31, May at 61.
    const long doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days. For 2024-03-01, era 5 and day 8766 within it give
    // 730485 + 8766 - 719468 = 19783.
    return era * 146097 + doe - 719468;
}

Date Date::FromDayNumber(long z) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    // Leap days are taken out before dividing: day 1460 is the 29 February ending year 3, but 1460
    // / 365 alone would say 4.
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    Date d;
    d.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    d.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February close the year that began the previous March, so they belong to the
    // next calendar year.
    d.year = static_cast<int>(yoe + era * 400 + (d.month <= 2 ? 1 : 0));
    return d;
}

int Date::Weekday() const {
    // 1970-01-01 was a Thursday.
    const long w = (DayNumber() + 3) % 7;
    // The remainder is negative for early dates: 1969-12-28 is day -4, giving -1 and then 6, a
    // Sunday.
    return static_cast<int>(w < 0 ? w + 7 : w);
}

LocalTime LocalTime::Plus(double seconds) const {
    // An infinite or NaN amount counts as zero, as it could not be converted to a day count.
    const double total = secondsOfDay + (std::isfinite(seconds) ? seconds : 0);
    // Rounding down makes negative steps work: 01:00 less two hours is -3600 s, so day -1 and
    // 82800 s, 23:00 the day before.
    const double days = std::floor(total / kSecondsPerDay);
    LocalTime t;
    t.date = date.AddDays(static_cast<long>(days));
    t.secondsOfDay = total - days * kSecondsPerDay;
    // Rounding may land a hair short of the next midnight.
    if (t.secondsOfDay >= kSecondsPerDay) t.secondsOfDay = 0, t.date = t.date.AddDays(1);
    return t;
}

std::optional<LocalTime> LocalTime::Parse(std::string_view text) {
    // Shorter text yields a shorter piece, which Date::Parse refuses.
    const auto date = Date::Parse(text.substr(0, 10));
    if (!date) return std::nullopt;
    LocalTime t{*date, 12 * 60 * 60};
    if (text.size() == 10) return t;
    int h = 0, m = 0;
    if (text.size() != 16 || text[10] != 'T' || text[13] != ':' || !Digits(text, 11, 2, h) ||
        !Digits(text, 14, 2, m) || h > 23 || m > 59)
        return std::nullopt;
    t.secondsOfDay = h * 3600.0 + m * 60.0;
    return t;
}

LocalTime SystemWallClock::Now() const {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    LocalTime t;
    t.date = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    const double fraction =
        std::chrono::duration<double>(now - std::chrono::system_clock::from_time_t(seconds)).count();
    // A leap second reported as 60 is held at 59, so 23:59:60.5 becomes 86399.5 and stays below
    // kSecondsPerDay.
    t.secondsOfDay = local.tm_hour * 3600.0 + local.tm_min * 60.0 + std::min(local.tm_sec, 59) + fraction;
    return t;
}

// Only a reference to the time is kept, so it must outlive this clock. Time that ran before
// construction is not counted.
PresetWallClock::PresetWallClock(const Time& time, LocalTime start)
    : time_(time), start_(start), startedAt_(time.unscaledTime) {}

// Worked out from the start on each call, so rounding does not build up: 23:59 plus 90 s gives
// 00:00:30 the next day.
LocalTime PresetWallClock::Now() const { return start_.Plus(time_.unscaledTime - startedAt_); }

}  // namespace engine
