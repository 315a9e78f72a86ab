/*
 * Checks the ledger of seconds per day by itself, without a world or a settings store. Time goes
 * in through Add, stamped with the moment it ended, or through Parse from saved text; it comes out
 * by day, by week or as text again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "services/parents/play_ledger.hpp"

using engine::Date;
using engine::LocalTime;
using parents::PlayLedger;

namespace {

// Neither helper checks the parsed value before dereferencing it, so the text must be valid.
Date Day(const char* text) { return *Date::Parse(text); }
LocalTime At(const char* text) { return *LocalTime::Parse(text); }

TEST(PlayLedger, TimeBeforeMidnightBelongsToTheDayBefore) {
    PlayLedger ledger;
    ledger.Add(At("2024-05-01T23:59"), 30);
    // A frame that ends 10 s after midnight and lasted 25 s.
    ledger.Add(LocalTime{Day("2024-05-02"), 10}, 25);
    // The 25 s frame began at 23:59:45, so 15 s join the 30 already there and 10 s go to the new
    // day.
    EXPECT_DOUBLE_EQ(ledger.SecondsOn(Day("2024-05-01")), 45);
    EXPECT_DOUBLE_EQ(ledger.SecondsOn(Day("2024-05-02")), 10);
    // Exactly at midnight, all of it is yesterday's.
    ledger.Add(LocalTime{Day("2024-05-03"), 0}, 5);
    EXPECT_DOUBLE_EQ(ledger.SecondsOn(Day("2024-05-02")), 15);
    EXPECT_DOUBLE_EQ(ledger.SecondsOn(Day("2024-05-03")), 0);
}

TEST(PlayLedger, NothingCountsThatIsNotTime) {
    PlayLedger ledger;
    for (double bad : {0.0, -3.0, std::nan(""), std::numeric_limits<double>::infinity()})
        ledger.Add(At("2024-05-01T10:00"), bad);
    EXPECT_EQ(ledger.Serialize(), "");
    // A clock that jumps weeks at once is not weeks of use: a day holds a day at most.
    ledger.Add(At("2024-05-20T10:00"), 30 * engine::kSecondsPerDay);
    // The excess is dropped, not carried further back: the 19th is full and the 18th stays empty.
    EXPECT_DOUBLE_EQ(ledger.SecondsOn(Day("2024-05-19")), engine::kSecondsPerDay);
    EXPECT_DOUBLE_EQ(ledger.SecondsOn(Day("2024-05-18")), 0);
}

TEST(PlayLedger, TheWeekRunsFromMondayToToday) {
    PlayLedger ledger;
    // 2024-05-06 is a Monday.
    ledger.Add(At("2024-05-05T10:00"), 100);  // the Sunday before: last week
    ledger.Add(At("2024-05-06T10:00"), 200);
    ledger.Add(At("2024-05-08T10:00"), 300);
    ledger.Add(At("2024-05-09T10:00"), 400);  // after the day asked about
    // 200 + 300: the Sunday before and the Thursday after are both left out.
    EXPECT_DOUBLE_EQ(ledger.SecondsInWeekOf(Day("2024-05-08")), 500);
    EXPECT_DOUBLE_EQ(ledger.SecondsInWeekOf(Day("2024-05-06")), 200);
    EXPECT_DOUBLE_EQ(ledger.SecondsInWeekOf(Day("2024-05-05")), 100);
    EXPECT_DOUBLE_EQ(ledger.SecondsInWeekOf(Day("2024-05-12")), 900) << "Sunday closes the week";
}

TEST(PlayLedger, SavedWholeSecondsReadBackAndDamagedEntriesAreSkipped) {
    PlayLedger ledger;
    ledger.Add(At("2024-04-30T10:00"), 1200.9);
    ledger.Add(At("2024-05-01T10:00"), 930.2);
    const std::string text = ledger.Serialize();
    // Newest day first, and fractions are cut, not rounded: 1200.9 is saved as 1200.
    EXPECT_EQ(text, "2024-05-01=930;2024-04-30=1200");
    EXPECT_EQ(PlayLedger::Parse(text).Serialize(), text);

    const PlayLedger read =
        PlayLedger::Parse("2024-05-01=60;garbage;2024-02-30=5;2024-04-29=-4;2024-04-28=12x;=7;2024-04-27=999999");
    // An impossible date, a negative count, trailing letters and a missing date each lose only
    // their own entry; too large a count is cut to one day, 86400.
    EXPECT_EQ(read.Serialize(), "2024-05-01=60;2024-04-27=86400");
    EXPECT_EQ(PlayLedger::Parse("").Serialize(), "");
}

TEST(PlayLedger, OldDaysAreForgotten) {
    PlayLedger ledger = PlayLedger::Parse("2024-05-01=1;2024-04-20=2;2024-04-10=3");
    // The day given is itself kept.
    ledger.ForgetBefore(Day("2024-04-20"));
    EXPECT_EQ(ledger.Serialize(), "2024-05-01=1;2024-04-20=2");
}

}  // namespace
