#pragma once
// Local dates and the wall clock: what "today" means to the family using the device. The
// frame clock (time.hpp) says how long things take; this says which day it is.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct Time;

// A day of the civil (proleptic Gregorian) calendar, without a time zone.
struct Date {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31

    // "YYYY-MM-DD"; nothing for text that is not a real day.
    static std::optional<Date> Parse(std::string_view text);
    std::string ToString() const;
    // Days since 1970-01-01 (negative before it).
    long DayNumber() const;
    static Date FromDayNumber(long days);
    Date AddDays(long days) const { return FromDayNumber(DayNumber() + days); }
    // 0 for Monday up to 6 for Sunday: the week starts on Monday where the app is used.
    int Weekday() const;
    auto operator<=>(const Date&) const = default;
};

inline constexpr double kSecondsPerDay = 24 * 60 * 60;

// A moment on the local wall clock.
struct LocalTime {
    Date date;
    double secondsOfDay = 0;  // 0 <= secondsOfDay < kSecondsPerDay

    // This moment moved on by a number of seconds, across midnights.
    LocalTime Plus(double seconds) const;
    // "YYYY-MM-DD" or "YYYY-MM-DDTHH:MM" (a date alone is taken at noon, far from either midnight).
    static std::optional<LocalTime> Parse(std::string_view text);
};

class WallClock {
public:
    virtual ~WallClock() = default;
    virtual LocalTime Now() const = 0;
};

// The device's own clock in its own time zone.
class SystemWallClock final : public WallClock {
public:
    LocalTime Now() const override;
};

// A clock preset to a moment that then runs with the world's unscaled time, so a stepped run
// crosses midnight exactly when it has run that long: tests, scripts and --date.
class PresetWallClock final : public WallClock {
public:
    PresetWallClock(const Time& time, LocalTime start);
    LocalTime Now() const override;

private:
    const Time& time_;
    LocalTime start_;
    double startedAt_;
};

}  // namespace engine
