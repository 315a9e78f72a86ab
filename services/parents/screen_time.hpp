#pragma once
// The daily screen-time limit. Counts the time the app runs, day by day on the local calendar,
// and keeps the figures in the stored settings so they survive a restart. When the day's time
// is used up it lets what is under way finish (a video to its end, a game to its end or until
// the child leaves it; a new round after that is not let start), then shows the rest screen until
// the next day or until a grown-up, past the parental gate, grants more time or lifts the limit
// for the day. A clock set back counts as the latest day already seen.
#include <set>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/meta/bound_event.hpp"
#include "services/parents/parents_store.hpp"
#include "services/parents/play_ledger.hpp"

namespace engine {
class Scene;
}

class ScreenTime : public engine::Component {
  public:
    enum class State { Free, WindingDown, Resting };

    engine::Handle<engine::GameObject> restScreen;
    // Screens whose showing means something is under way that the limit lets finish.
    std::vector<engine::Handle<engine::GameObject>> activities;
    // The grown-ups' screens: while one shows, no time is counted.
    std::vector<engine::Handle<engine::GameObject>> parentsScreens;
    // How long a finished game's last screen stays before the rest screen comes.
    float finishedGameGrace = 3;
    // Counted seconds between saves of the day's figures; the last few are lost to a crash.
    float saveEvery = 10;
    // Scene data brings the menus under the rest screen to a quiet state, and back.
    engine::BoundEvent onRest;
    engine::BoundEvent onRestEnded;

    // A world torn down at quit runs no hooks: what was counted since the last save is kept here.
    ~ScreenTime() override;
    // Reads the day at the first frame, not at load: a design-time load of the scene must store it
    // as it stands, whatever the day on the machine that stores it.
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    // The corner's controls. Each change is saved at once and takes effect at once.
    void SetLimitMinutes(int minutes);
    void AddQuarterHour();
    void LiftLimitToday();

    State state() const { return state_; }
    std::string stateName() const;
    double playedToday() const;
    double playedThisWeek() const;
    const parents::DailyLimit& limit() const { return limit_; }
    const engine::Date& today() const { return today_; }

  private:
    // The wall clock's moment, on the latest day seen when the clock says an earlier one.
    engine::LocalTime Now() const;
    void SeeDay(const engine::Date& day);
    void Count();
    void Decide();
    bool UnderWay();
    // Every loaded mini-game scene, or only those not between rounds.
    std::vector<engine::Scene*> GameScenes() const;
    bool ParentsScreenShown() const;
    void StartRest();
    void EndRest();
    void LeaveGames();
    void HoldAds(bool hold);
    void Save();

    bool started_ = false;
    State state_ = State::Free;
    parents::PlayLedger ledger_;
    // Counted since the last save, added to what the file then holds.
    parents::PlayLedger unsavedLedger_;
    parents::DailyLimit limit_;
    engine::Date today_;
    double unsaved_ = 0;
    std::uint64_t backgroundToken_ = 0;
    double finishedSince_ = -1;  // unscaled time a game was first seen finished while winding down
    // Games seen between rounds while winding down: when one starts a round again, the rest comes.
    std::set<std::string> seenBetween_;
};
