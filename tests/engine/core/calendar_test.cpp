/*
 * Checks calendar arithmetic on dates, on local times and on a preset clock tied to a world. Dates
 * convert to and from a running day number, which also gives a common ground for weekdays and for
 * adding days. A local time is a date with seconds into that day, and moving it past either end of
 * the day has to carry into the date. The last test lets a world's unscaled time drive such a
 * carry.
 */
#include <gtest/gtest.h>

#include "engine/core/calendar.hpp"
#include "engine/core/world.hpp"

using engine::Date;
using engine::LocalTime;

namespace {

TEST(Calendar, DayNumbersRoundTripAcrossLeapDaysAndCenturies) {
    struct Case {
        const char* text;
        // Days since 1970-01-01, negative before it.
        long dayNumber;
        int weekday;  // 0 Monday
    };
    // 2000 is a leap year and 2100 is not. 1970-01-01 was a Thursday (3), so day -1 must wrap back
    // to Wednesday (2) and not give a negative weekday.
    for (const Case c : {Case{"1970-01-01", 0, 3}, Case{"1969-12-31", -1, 2}, Case{"2000-02-29", 11016, 1},
                         Case{"2000-03-01", 11017, 2}, Case{"2024-02-29", 19782, 3}, Case{"2024-05-06", 19849, 0},
                         Case{"2100-03-01", 47541, 0}}) {
        SCOPED_TRACE(c.text);
        const auto d = Date::Parse(c.text);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->DayNumber(), c.dayNumber);
        EXPECT_EQ(Date::FromDayNumber(c.dayNumber), *d);
        EXPECT_EQ(d->ToString(), c.text);
        EXPECT_EQ(d->Weekday(), c.weekday);
    }
    EXPECT_EQ(Date::Parse("2023-12-31")->AddDays(1).ToString(), "2024-01-01");
    EXPECT_EQ(Date::Parse("2024-03-01")->AddDays(-1).ToString(), "2024-02-29");
}

TEST(Calendar, OnlyRealDaysParse) {
    // Rejects days that do not exist as well as wrong shapes: missing digits, other separators, an
    // empty text and trailing characters.
    for (const char* bad : {"2023-02-29", "2024-13-01", "2024-00-10", "2024-04-31", "2024-4-01", "24-04-01",
                            "2024/04/01", "", "2024-04-01x", "2100-02-29"})
        EXPECT_FALSE(Date::Parse(bad)) << bad;
    // Hour 24, minute 60, a space in place of the T, and an hour of one digit.
    for (const char* bad : {"2024-04-01T24:00", "2024-04-01T09:60", "2024-04-01 09:30", "2024-04-01T9:30"})
        EXPECT_FALSE(LocalTime::Parse(bad)) << bad;
    const auto at = LocalTime::Parse("2024-04-01T23:59");
    ASSERT_TRUE(at);
    EXPECT_EQ(at->secondsOfDay, 23 * 3600 + 59 * 60);
    EXPECT_EQ(LocalTime::Parse("2024-04-01")->secondsOfDay, 12 * 3600) << "a date alone is taken at noon";
}

TEST(Calendar, MovingOnCrossesMidnightsBothWays) {
    const LocalTime late{*Date::Parse("2024-02-28"), 23 * 3600.0 + 59 * 60};
    // 23:59 is second 86340; 90 more make 86430, which is 86400 for the day and 30 into the next.
    const LocalTime next = late.Plus(90);
    EXPECT_EQ(next.date.ToString(), "2024-02-29");
    EXPECT_DOUBLE_EQ(next.secondsOfDay, 30);
    EXPECT_EQ(late.Plus(2 * engine::kSecondsPerDay).date.ToString(), "2024-03-01");
    // 10 - 20 = -10 falls before midnight, so it becomes second 86390 of the day before, here a
    // leap day.
    const LocalTime back = LocalTime{*Date::Parse("2024-03-01"), 10}.Plus(-20);
    EXPECT_EQ(back.date.ToString(), "2024-02-29");
    EXPECT_DOUBLE_EQ(back.secondsOfDay, engine::kSecondsPerDay - 10);
}

TEST(Calendar, ASetClockRunsWithTheWorldsUnscaledTime) {
    engine::World world;
    world.CreateScene("Test");
    world.Tick(0.25);  // time already run before the clock is set does not count
    world.SetWallClock(std::make_unique<engine::PresetWallClock>(
        world.time(), *LocalTime::Parse("2024-05-01T23:59")));
    world.time().timeScale = 0;  // a paused game does not stop the day
    // Thirty seconds from 23:59:00 stay within the same day.
    world.Advance(30, 0.25);
    EXPECT_EQ(world.wallClock().Now().date.ToString(), "2024-05-01");
    EXPECT_NEAR(world.wallClock().Now().secondsOfDay, 23 * 3600 + 59 * 60 + 30, 1e-6);
    world.Advance(45, 0.25);
    EXPECT_EQ(world.wallClock().Now().date.ToString(), "2024-05-02");
    // 30 + 45 = 75 s have passed, of which 60 reach midnight and 15 belong to the new day.
    EXPECT_NEAR(world.wallClock().Now().secondsOfDay, 15, 1e-6);
}

}  // namespace
