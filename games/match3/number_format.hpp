#pragma once
// Whole numbers with the digit groups of the device's number format ("12.345" in Spanish).
// The groups come from a small table keyed by the locale's language, never from the system's
// installed locales, which a device may lack.
#include <string>
#include <string_view>

namespace Zumbalo::Match3 {

// The group separator of a locale name such as "es_ES.UTF-8" or "en-US"; Spanish for unknown ones.
char GroupSeparatorFor(std::string_view localeName);
std::string FormatN0(long long value, char separator);
// With the device's separator, read once.
std::string FormatN0(long long value);

}  // namespace Zumbalo::Match3
