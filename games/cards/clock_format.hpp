#pragma once
// The "mm:ss" clock the countdown and the win screen show.
#include <string>

// Whole seconds (truncated) as minutes and seconds, both at least two digits: 75 -> "01:15",
// 605 -> "10:05". Negative values show as "00:00".
std::string FormatClock(float seconds);
