#pragma once
// The parental gate's lock, kept in the stored settings so that leaving to a game, starting the
// main scene again or restarting the app does not lift it. Wrong answers in a row lock the gate;
// each lock in a row lasts longer than the one before; a right answer forgets them all.
#include <vector>

#include "engine/core/calendar.hpp"

namespace engine {
class StoredSettings;
}

namespace parents {

// Seconds on the local wall clock since 1970-01-01 00:00: one number for a moment, to store.
double WallSeconds(const engine::LocalTime& t);

class GateLock {
  public:
    GateLock(engine::StoredSettings& store, int wrongAnswersToLock, std::vector<float> lockSeconds);

    // Seconds the lock has still to run at `now`; 0 when open. A clock set back does not make a
    // lock last longer than it was given.
    double LockedFor(double now);
    bool Locked(double now) { return LockedFor(now) > 0; }
    // Counts a wrong answer; true when it locks the gate.
    bool Wrong(double now);
    void Right();

    int wrongInARow() const;
    int locksInARow() const;
    // How long the next lock would last.
    double NextLockSeconds() const;

  private:
    engine::StoredSettings& store_;
    int wrongToLock_;
    std::vector<float> lockSeconds_;
};

}  // namespace parents
