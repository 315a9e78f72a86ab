/*
 * Turns board events and fixed ticks into score, combo and remaining time, then reports changes
 * through events. Initialize has the grid fill the board, and its callback starts the clock. From
 * then on FixedTick counts down and decays the combo, while OnMatched scores plays and extends
 * both. At time up the grid clears its remaining plays, which still score here through OnMatched.
 */
#include "games/match3/match3.hpp"

#include <algorithm>
#include <cstdint>

#include "engine/core/world.hpp"
#include "games/match3/match_grid.hpp"

namespace Zumbalo::Match3::Detail {

Match3::Match3(engine::World& world, const Match3Settings* s, MatchGrid* g)
    : settings(s), grid(g), world_(world) {
    if (g) {
        matchedToken_ = g->OnMatched.Subscribe([this](int size, int bonus, engine::Vec3 pos) { OnMatched(size, bonus, pos); });
        failedToken_ = g->OnMatchFailed.Subscribe([this] { OnMatchFailed(); });
    }
    currentTime = settings ? settings->gameDurationInSeconds : 0;
}

Match3::~Match3() {
    // The subscribed lambdas hold `this`, so they must go before this object does; the handle
    // covers a grid destroyed first.
    if (MatchGrid* g = grid.Get()) {
        g->OnMatched.Unsubscribe(matchedToken_);
        g->OnMatchFailed.Unsubscribe(failedToken_);
    }
}

// The field starts at 0 but reads as 1. The inner max keeps the upper bound from falling below 1,
// which std::clamp requires.
int Match3::CurrentCombo() const { return std::clamp(currentCombo, 1, std::max(settings ? settings->maxCombo : 1, 1)); }

void Match3::SetCurrentCombo(int value) {
    currentCombo = std::clamp(value, 1, std::max(settings ? settings->maxCombo : 1, 1));
    comboUpdated_.Invoke();
}

float Match3::EngineTime() const {
    return static_cast<float>(world_.time().time);
}

float Match3::FixedStep() const {
    return world_.time().fixedDeltaTime;
}

void Match3::Initialize() {
    matchPrepare_.Invoke();
    if (MatchGrid* g = grid.Get())
        g->Play([this] {
            isStarted = true;
            matchStarted_.Invoke();
        });
}

void Match3::FixedTick() {
    if (!isStarted || !settings) return;
    currentTime -= FixedStep();
    if (currentTime <= 0) {
        // Cleared first, so later ticks return early and OnMatched treats further plays as end
        // clearing.
        isStarted = false;
        SetCurrentCombo(kTimeUpCombo);
        matchEndStarted_.Invoke();
        if (MatchGrid* g = grid.Get()) g->EndGame([this] { matchEndFinished_.Invoke(); });
    }
    const float now = EngineTime();
    if (CurrentCombo() >= 2 && now > nextComboDeactivation) {
        // The top combo falls straight to 1; below it the combo steps down.
        SetCurrentCombo(CurrentCombo() == settings->maxCombo ? 1 : CurrentCombo() - 1);
        // With a comboDuration of 3, steps come about 1 second apart.
        nextComboDeactivation = now + settings->comboDuration / 3;
        // Half a window ahead, so a play soon after a decay step still counts as a combo.
        lastInputTime = now + settings->comboDuration * 0.5f;
    }
}

void Match3::OnMatched(int matchSize, int bonusToApply, engine::Vec3 itemPos) {
    if (!settings) return;
    // Only the end-of-game clearing reports plays while the clock is stopped.
    if (!isStarted) SetCurrentCombo(settings->maxCombo);
    const int combo = CurrentCombo();
    // Uses the combo from before this play's raise: the first play made at the top scores double,
    // the next triple.
    inComboMultiplier = combo < settings->maxCombo ? 1 : inComboMultiplier + 1;
    // Wraps like 32-bit arithmetic instead of overflowing: endless autoplay at the top combo
    // grows the multiplier without bound.
    const int finalScore = static_cast<int>(static_cast<std::int64_t>(settings->scorePerMatch) * matchSize * combo *
                                            inComboMultiplier);
    score = static_cast<int>(static_cast<std::int64_t>(score) + finalScore);
    const float now = EngineTime();
    if (now - lastInputTime < settings->comboDuration) {
        // Three tiles raise the combo by 1, four to seven by 2, eight or more by 3.
        const int raise = matchSize < 4 ? 1 : matchSize < 8 ? 2 : 3;
        SetCurrentCombo(combo + raise);
    }
    nextComboDeactivation =
        now + (CurrentCombo() < settings->maxCombo ? settings->comboDuration : 2 * settings->comboDuration);
    lastInputTime = now;
    for (int i = 0; i < bonusToApply; ++i) currentTime += settings->timeBonus;
    // Raised last, so listeners read the updated score, combo and time.
    matched_.Invoke(matchSize, finalScore, itemPos);
}

void Match3::OnMatchFailed() {
    if (!isStarted) return;
    // Zero clamps to 1, the lowest combo.
    SetCurrentCombo(0);
    matchFailed_.Invoke();
}

}  // namespace Zumbalo::Match3::Detail
