/*
 * Splits whole seconds into minutes and a rest and pads each below ten with a zero, so 599 gives
 * "09:59".
 */
#include "games/cards/clock_format.hpp"

std::string FormatClock(float seconds) {
    int s = static_cast<int>(seconds);  // truncates toward zero, so -0.1 reads as 0
    if (s < 0) s = 0;
    const int minutes = s / 60;
    const int rest = s % 60;
    std::string text = s < 600 ? "0" + std::to_string(minutes) : std::to_string(minutes);
    text += ':';
    text += rest < 10 ? "0" + std::to_string(rest) : std::to_string(rest);
    return text;
}
