/*
 * Counts wrong answers and times the locks they lead to, with the state held in stored settings
 * rather than in the object. Wrong raises the count and, at the threshold, swaps it for a lock
 * whose end is stored as a moment; LockedFor compares that moment with the time the caller passes
 * in; Right deletes the stored state. Callers must use one clock throughout, or stored ends and
 * `now` cannot be compared.
 */
#include "services/parents/gate_lock.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/stored_settings.hpp"
#include "services/parents/parents_store.hpp"

namespace parents {
namespace {

// Stored in whole milliseconds: a float setting would round a moment to minutes.
double ReadSeconds(const std::string& text) {
    long long ms = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), ms);
    // The whole text must parse: "1500" gives 1.5, while "15x" or a number out of range gives 0.
    return ec == std::errc() && ptr == text.data() + text.size() ? static_cast<double>(ms) / 1000 : 0;
}

// Rounds up to a whole millisecond, so that storing does not cut a lock short.
std::string WriteSeconds(double seconds) { return std::to_string(static_cast<long long>(std::ceil(seconds * 1000))); }

}  // namespace

double WallSeconds(const engine::LocalTime& t) {
    return static_cast<double>(t.date.DayNumber()) * engine::kSecondsPerDay + t.secondsOfDay;
}

GateLock::GateLock(engine::StoredSettings& store, int wrongAnswersToLock, std::vector<float> lockSeconds)
    : store_(store), wrongToLock_(std::max(1, wrongAnswersToLock)), lockSeconds_(std::move(lockSeconds)) {
    // Both lookups use size() - 1 as the last index, which would wrap round on an empty list.
    if (lockSeconds_.empty()) lockSeconds_.push_back(30);
}

int GateLock::wrongInARow() const { return std::max(0, store_.GetInt(keys::kGateWrong, 0)); }

int GateLock::locksInARow() const { return std::max(0, store_.GetInt(keys::kGateLocks, 0)); }

double GateLock::NextLockSeconds() const {
    // With lengths 30, 120 and 600, a count of 0, 1 or 2 picks them in turn, and 3 or more stays
    // at 600.
    const std::size_t step = std::min<std::size_t>(static_cast<std::size_t>(locksInARow()), lockSeconds_.size() - 1);
    return lockSeconds_[step];
}

double GateLock::LockedFor(double now) {
    const std::string stored = store_.GetString(keys::kGateLockedUntil);
    if (stored.empty()) return 0;
    const double until = ReadSeconds(stored);
    // The longest lock that can have been given: the one of the locks so far.
    const std::size_t step =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(1, locksInARow()) - 1), lockSeconds_.size() - 1);
    const double longest = lockSeconds_[step];
    // If a 30 s lock seems to have an hour left, the clock was moved; the end is rewritten to 30 s
    // from now, so later calls count down normally.
    if (until - now > longest) {
        engine::log::Info("parental gate: the clock went back; the lock runs {} s from now", longest);
        store_.SetString(keys::kGateLockedUntil, WriteSeconds(now + longest));
        return longest;
    }
    return std::max(0.0, until - now);
}

bool GateLock::Wrong(double now) {
    const int wrong = wrongInARow() + 1;
    if (wrong < wrongToLock_) {
        store_.SetInt(keys::kGateWrong, wrong);
        return false;
    }
    // Read before the lock count goes up, because that count picks the length.
    const double seconds = NextLockSeconds();
    store_.SetInt(keys::kGateWrong, 0);
    store_.SetInt(keys::kGateLocks, locksInARow() + 1);
    store_.SetString(keys::kGateLockedUntil, WriteSeconds(now + seconds));
    engine::log::Info("parental gate locked for {} s after {} wrong answers in a row (lock {} in a row)", seconds,
                      wrong, locksInARow());
    return true;
}

void GateLock::Right() {
    if (store_.HasKey(keys::kGateWrong)) store_.DeleteKey(keys::kGateWrong);
    if (store_.HasKey(keys::kGateLocks)) store_.DeleteKey(keys::kGateLocks);
    if (store_.HasKey(keys::kGateLockedUntil)) store_.DeleteKey(keys::kGateLockedUntil);
}

}  // namespace parents
