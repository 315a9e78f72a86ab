#pragma once
// The state of one game: clock, score, combo and the multiplier at the top combo. The container
// makes one per scene, initialises it once and ticks it every fixed step.
#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/di/container.hpp"
#include "games/match3/settings.hpp"

namespace engine {
class World;
}

namespace Zumbalo::Match3::Detail {

class MatchGrid;

class Match3 final : public engine::Object,
                     public IMatch3ForUI,
                     public IMatch3ForItem,
                     public engine::di::IInitializable,
                     public engine::di::IFixedTickable {
  public:
    // The combo shown while the board clears its last plays.
    static constexpr int kTimeUpCombo = 5;

    Match3(engine::World& world, const Match3Settings* settings, MatchGrid* grid);
    ~Match3() override;
    Match3(const Match3&) = delete;
    Match3& operator=(const Match3&) = delete;

    // IMatch3ForUI
    engine::Event<int, int, engine::Vec3>& Matched() override { return matched_; }
    engine::Event<>& MatchPrepare() override { return matchPrepare_; }
    engine::Event<>& MatchStarted() override { return matchStarted_; }
    engine::Event<>& MatchEndStarted() override { return matchEndStarted_; }
    engine::Event<>& MatchEndFinished() override { return matchEndFinished_; }
    engine::Event<>& MatchFailed() override { return matchFailed_; }
    engine::Event<>& ComboUpdated() override { return comboUpdated_; }
    float CurrentTime() const override { return currentTime; }
    int Score() const override { return score; }
    int CurrentCombo() const override;
    // Clamps, stores and always raises ComboUpdated.
    void SetCurrentCombo(int value);

    void Initialize() override;
    void FixedTick() override;
    void OnMatched(int matchSize, int bonusToApply, engine::Vec3 itemPos);
    void OnMatchFailed();

    bool isStarted = false;
    float currentTime = 0;
    const Match3Settings* settings;
    engine::Handle<MatchGrid> grid;
    int score = 0;
    int currentCombo = 0;
    float lastInputTime = 0;
    float nextComboDeactivation = 0;
    int inComboMultiplier = 0;

private:
    float EngineTime() const;
    float FixedStep() const;

    engine::World& world_;
    engine::Event<int, int, engine::Vec3> matched_;
    engine::Event<> matchFailed_;
    engine::Event<> matchPrepare_;
    engine::Event<> matchStarted_;
    engine::Event<> matchEndStarted_;
    engine::Event<> matchEndFinished_;
    engine::Event<> comboUpdated_;
    unsigned long long matchedToken_ = 0;
    unsigned long long failedToken_ = 0;
};

}  // namespace Zumbalo::Match3::Detail
