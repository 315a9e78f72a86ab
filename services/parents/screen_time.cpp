#include "services/parents/screen_time.hpp"

#include <algorithm>
#include <cmath>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/atomic_file.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/stored_settings.hpp"
#include "engine/core/world.hpp"
#include "services/ads/ads_controller.hpp"
#include "services/parents/between_rounds.hpp"

namespace {

// Only this week is ever shown; a little more is kept so a clock set back a few days still adds up.
constexpr int kDaysKept = 14;

// The ledger as the settings file holds it now: another copy of the app on the same data folder
// may have added to it since this one read the file. Falls back on the store's own value.
std::string LedgerOnDisk(const engine::StoredSettings& store) {
    const auto text = store.filePath().empty() ? std::nullopt : engine::ReadFile(store.filePath(), 4u << 20);
    if (!text) return store.GetString(parents::keys::kPlayLog);
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object()) return store.GetString(parents::keys::kPlayLog);
    const auto it = doc.find(parents::keys::kPlayLog);
    if (it == doc.end()) return {};
    if (!it->is_object() || !it->contains("value") || !(*it)["value"].is_string())
        return store.GetString(parents::keys::kPlayLog);
    return (*it)["value"].get<std::string>();
}

// Held while the ledger is read from the file, added to and written back, so two copies of the
// app saving at the same moment take turns instead of one writing over the other's time.
class LedgerLock {
  public:
    explicit LedgerLock(const std::string& settingsFile) {
        if (settingsFile.empty()) return;
        fd_ = ::open((settingsFile + ".ledger-lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~LedgerLock() {
        if (fd_ < 0) return;
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
    }
    LedgerLock(const LedgerLock&) = delete;
    LedgerLock& operator=(const LedgerLock&) = delete;

  private:
    int fd_ = -1;
};

}  // namespace

ScreenTime::~ScreenTime() {
    if (unsaved_ > 0) Save();
}

engine::LocalTime ScreenTime::Now() const {
    engine::LocalTime now = world().wallClock().Now();
    if (started_ && now.date < today_) now.date = today_;
    return now;
}

void ScreenTime::SeeDay(const engine::Date& day) {
    const std::string text = day.ToString();
    if (world().settings().GetString(parents::keys::kLatestDay) != text)
        world().settings().SetString(parents::keys::kLatestDay, text);
}

void ScreenTime::Start() {
    const engine::Date wallDay = world().wallClock().Now().date;
    today_ = parents::EffectiveDay(world().settings(), wallDay);
    if (today_ != wallDay)
        engine::log::Info("screen time: the clock says {}, a day before the latest seen; {} it stays",
                          wallDay.ToString(), today_.ToString());
    SeeDay(today_);
    ledger_ = parents::PlayLedger::Parse(world().settings().GetString(parents::keys::kPlayLog));
    limit_ = parents::DailyLimit::Load(world().settings(), today_);
    if (auto* rest = restScreen.Get()) rest->SetActive(false);
    started_ = true;
    // Nothing is under way at start: a day already used up rests at once.
    Decide();
}

void ScreenTime::OnEnable() {
    // The app may be ended at any moment in the background: what was counted is saved on the way.
    backgroundToken_ = world().device().backgroundChanged.Subscribe([this](bool in) {
        if (in && started_) Save();
    });
}

void ScreenTime::Update() {
    const engine::LocalTime now = Now();
    if (now.date != today_) {
        // The part of this frame before midnight still belongs to the old day.
        Count();
        Save();
        engine::log::Info("screen time: a new day, {}", now.date.ToString());
        today_ = now.date;
        SeeDay(today_);
        limit_ = parents::DailyLimit::Load(world().settings(), today_);
    } else {
        Count();
    }
    Decide();
}

void ScreenTime::OnDisable() {
    world().device().backgroundChanged.Unsubscribe(backgroundToken_);
    // Never before the day was read: an empty ledger must not overwrite the saved one.
    if (started_) Save();
    HoldAds(false);
}

void ScreenTime::Count() {
    // Time in the background is not time played.
    if (state_ == State::Resting || ParentsScreenShown() || world().device().inBackground()) return;
    const double dt = world().time().unscaledDeltaTime;
    const engine::LocalTime now = Now();
    ledger_.Add(now, dt);
    unsavedLedger_.Add(now, dt);
    unsaved_ += dt;
    if (unsaved_ >= saveEvery) Save();
}

bool ScreenTime::ParentsScreenShown() const {
    return std::any_of(parentsScreens.begin(), parentsScreens.end(),
                       [](const auto& s) { return s && s->activeInHierarchy(); });
}

double ScreenTime::playedToday() const { return ledger_.SecondsOn(today_); }
double ScreenTime::playedThisWeek() const { return ledger_.SecondsInWeekOf(today_); }

std::string ScreenTime::stateName() const {
    switch (state_) {
        case State::Free:
            return "free";
        case State::WindingDown:
            return "windingDown";
        case State::Resting:
            return "resting";
    }
    return "free";
}

void ScreenTime::Decide() {
    const bool reached = limit_.ReachedBy(playedToday());
    switch (state_) {
        case State::Free:
            if (!reached) return;
            state_ = State::WindingDown;
            finishedSince_ = -1;
            seenBetween_.clear();
            engine::log::Info("screen time: today's {} minutes are used up; what is under way finishes first",
                              limit_.minutes + limit_.extraMinutes);
            HoldAds(true);
            Save();
            [[fallthrough]];
        case State::WindingDown:
            if (!reached) {
                state_ = State::Free;
                HoldAds(false);
                engine::log::Info("screen time: more time today, play goes on");
                return;
            }
            if (!UnderWay()) StartRest();
            return;
        case State::Resting:
            if (!reached) {
                EndRest();
                return;
            }
            // Nothing runs under the rest screen, not even a game whose load was already on its way.
            LeaveGames();
            return;
    }
}

std::vector<engine::Scene*> ScreenTime::GameScenes() const {
    std::vector<engine::Scene*> games;
    const engine::Scene* own = gameObject().scene();
    for (const auto& s : world().scenes()) {
        engine::Scene* scene = s.get();
        // Any other loaded scene is taken for a game, and LeaveGames will close it. A new scene
        // that is not a game has to be excluded here.
        if (scene == own || scene == &world().persistentScene() || !scene->isLoaded()) continue;
        // One already on its way out is left.
        if (world().GetScene(scene->name()) != scene) continue;
        games.push_back(scene);
    }
    return games;
}

bool ScreenTime::UnderWay() {
    for (const auto& a : activities)
        if (a && a->activeInHierarchy()) return true;
    const auto games = GameScenes();
    bool playing = false;
    for (engine::Scene* scene : games) {
        bool between = false;
        for (const auto& root : scene->roots())
            if (root->GetComponentInChildren<BetweenRounds>()) between = true;
        if (between) {
            seenBetween_.insert(scene->name());
        } else if (seenBetween_.count(scene->name())) {
            // The round that was under way has ended: the next one is not let start.
            engine::log::Info("screen time: a new round of {} after the limit; the rest comes instead", scene->name());
            finishedSince_ = -1;
            return false;
        }
        playing = playing || !between;
    }
    if (games.empty() || playing) {
        finishedSince_ = -1;
        return playing;
    }
    // Let the child see how the game ended before the rest screen comes.
    const double now = world().time().unscaledTime;
    if (finishedSince_ < 0) finishedSince_ = now;
    return now - finishedSince_ < finishedGameGrace;
}

void ScreenTime::LeaveGames() {
    // GameScenes returns its own list, so unloading does not disturb the walk. Decide repeats this
    // on every call during a rest, which catches scenes that finish loading late.
    for (engine::Scene* scene : GameScenes()) {
        engine::log::Info("screen time: {} closes for the rest", scene->name());
        world().UnloadSceneAsync(scene->name());
    }
}

void ScreenTime::StartRest() {
    // Set before the event goes out, so a listener that asks already finds the rest in force.
    state_ = State::Resting;
    engine::log::Info("screen time: rest until tomorrow ({} s played today)", static_cast<long>(playedToday()));
    LeaveGames();
    if (auto* rest = restScreen.Get()) rest->SetActive(true);
    // Renews the hold taken when winding down began, which OnDisable may have released since.
    HoldAds(true);
    onRest.Invoke();
    Save();
}

void ScreenTime::EndRest() {
    // Games closed for the rest are not loaded again here; listeners of onRestEnded learn that
    // play may go on.
    state_ = State::Free;
    engine::log::Info("screen time: the rest is over");
    if (auto* rest = restScreen.Get()) rest->SetActive(false);
    HoldAds(false);
    onRestEnded.Invoke();
}

void ScreenTime::HoldAds(bool hold) {
    auto* ads = world().FindObjectOfType<AdsController>();
    if (!ads) return;
    if (hold)
        ads->HoldAds(*this);
    else
        ads->ReleaseAds(*this);
}

void ScreenTime::Save() {
    unsaved_ = 0;
    // Added to what the file holds, never written over it: two copies of the app on one data
    // folder each add their own time.
    const LedgerLock lock(world().settings().filePath());
    parents::PlayLedger merged = parents::PlayLedger::Parse(LedgerOnDisk(world().settings()));
    merged.Merge(unsavedLedger_);
    merged.ForgetBefore(today_.AddDays(-kDaysKept));
    // The parts of a second not written yet wait for the next save.
    unsavedLedger_ = merged.Fractions();
    ledger_ = merged;
    const std::string text = merged.Serialize();
    if (world().settings().GetString(parents::keys::kPlayLog) != text)
        world().settings().SetString(parents::keys::kPlayLog, text);
}

void ScreenTime::SetLimitMinutes(int minutes) {
    // 0 is among the choices and passes: it switches the limit off. Minutes granted earlier today
    // stay on top of a new limit, so 15 extra with a choice of 60 allow 75.
    if (!parents::IsLimitChoice(minutes)) {
        engine::log::Error("screen time: {} minutes is not a limit the corner offers", minutes);
        return;
    }
    world().settings().SetInt(parents::keys::kLimitMinutes, minutes);
    limit_ = parents::DailyLimit::Load(world().settings(), today_);
    engine::log::Info("screen time: daily limit {}", minutes ? std::to_string(minutes) + " minutes" : "off");
    Decide();
}

void ScreenTime::AddQuarterHour() {
    if (!limit_.active()) return;
    // Fifteen minutes from now: time already run past the limit is not held against them.
    const int playedMinutes = static_cast<int>(std::ceil(playedToday() / 60));
    // With a limit of 30 and 41.2 minutes played, 42 + 15 allows 57, stored as 27 extra because
    // Load adds them to the limit. With only 10 played it is 30 + 15, stored as 15.
    const int allowed = std::max(limit_.minutes + limit_.extraMinutes, playedMinutes) + 15;
    world().settings().SetString(parents::keys::kExtraDay, today_.ToString());
    world().settings().SetInt(parents::keys::kExtraMinutes, std::min(allowed - limit_.minutes, 24 * 60));
    limit_ = parents::DailyLimit::Load(world().settings(), today_);
    engine::log::Info("screen time: {} minutes today", limit_.minutes + limit_.extraMinutes);
    Decide();
}

void ScreenTime::LiftLimitToday() {
    // Only the date is stored, so the lift lapses by itself once today_ moves on, and the chosen
    // minutes are kept. During a rest, Decide ends it right away.
    world().settings().SetString(parents::keys::kLiftedDay, today_.ToString());
    limit_ = parents::DailyLimit::Load(world().settings(), today_);
    engine::log::Info("screen time: no limit for the rest of {}", today_.ToString());
    Decide();
}
