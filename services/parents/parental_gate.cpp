/*
 * Runs a keypad question through three states: taking digits, pausing after a wrong answer, and
 * locked. Open chooses between lock and question; Type collects digits and hands a full entry to
 * Check, which passes, pauses or locks; Update ends a pause or a lock by dealing a new question.
 * The lock is timed by the wall clock through GateLock, the pause by unscaled frame time. Ads are
 * held from enable to disable.
 */
#include "services/parents/parental_gate.hpp"

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/widgets.hpp"
#include "services/ads/ads_controller.hpp"
#include "services/parents/gate_lock.hpp"

// Defined here, where GateLock is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete it.
ParentalGate::ParentalGate() = default;
ParentalGate::~ParentalGate() = default;

// The wall clock, not the frame clock: the lock's end is kept across restarts.
double ParentalGate::Now() const { return parents::WallSeconds(world().wallClock().Now()); }

parents::GateLock& ParentalGate::Lock() const {
    // Built on first use with the limits as they are then; later changes to wrongAnswersToLock or
    // lockSeconds do not reach a lock already made.
    if (!lock_) lock_ = std::make_unique<parents::GateLock>(world().settings(), wrongAnswersToLock, lockSeconds);
    return *lock_;
}

// A scene tool writes these of a gate in no world: it has no lock then.
int ParentalGate::wrongInARow() const { return attached() ? Lock().wrongInARow() : 0; }
int ParentalGate::locksInARow() const { return attached() ? Lock().locksInARow() : 0; }
bool ParentalGate::locked() const { return attached() && Lock().Locked(Now()); }
float ParentalGate::lockedFor() const { return attached() ? static_cast<float>(Lock().LockedFor(Now())) : 0.0f; }

bool ParentalGate::waiting() const {
    // questionDue_ keeps this true after the pause has run out until Update deals the question, so
    // a tap in between cannot land on the old one.
    return questionDue_ || (pauseUntil_ >= 0 && pauseUntil_ > world().time().unscaledTime);
}

void ParentalGate::OnEnable() {
    if (auto* ads = world().FindObjectOfType<AdsController>()) ads->HoldAds(*this);
}

void ParentalGate::OnDisable() {
    // A question left half answered is not kept: the next opening deals a new one.
    questionDue_ = false;
    // A negative value means no pause is running.
    pauseUntil_ = -1;
    typed_.clear();
    if (auto* ads = world().FindObjectOfType<AdsController>()) ads->ReleaseAds(*this);
}

void ParentalGate::Open() {
    gameObject().SetActive(true);
    if (locked()) {
        ShowLock(true);
        return;
    }
    ShowLock(false);
    NewQuestion();
}

void ParentalGate::Close() { gameObject().SetActive(false); }

void ParentalGate::Type(int digit) {
    if (!isActiveAndEnabled() || showingLock_ || waiting()) return;
    if (digit < 0 || digit > 9 || static_cast<int>(typed_.size()) >= parents::kAnswerDigits) return;
    typed_ += static_cast<char>('0' + digit);
    ShowEntry();
    if (static_cast<int>(typed_.size()) == parents::kAnswerDigits) Check();
}

void ParentalGate::Erase() {
    if (!isActiveAndEnabled() || showingLock_ || waiting() || typed_.empty()) return;
    typed_.pop_back();
    ShowEntry();
}

void ParentalGate::TypeRightAnswer() {
    if (!isActiveAndEnabled() || showingLock_ || waiting()) return;
    typed_.clear();
    // Relies on the answer having exactly three digits: the third Type call fills the entry and
    // sets off Check.
    for (char c : std::to_string(current_.answer)) Type(c - '0');
}

void ParentalGate::Check() {
    // Compared as text, digit by digit; answers start at 100, so leading zeros never come into it.
    if (std::to_string(current_.answer) == typed_) {
        Lock().Right();
        engine::log::Info("parental gate passed");
        // What opens takes over before the gate goes, so nothing under them shows in between.
        onPassed.Invoke();
        Close();
        return;
    }
    if (Lock().Wrong(Now())) {
        // No pause is set here: when the lock ends, Update deals the next question.
        typed_.clear();
        ShowLock(true);
        return;
    }
    engine::log::Info("parental gate: wrong answer, {} in a row", wrongInARow());
    pauseUntil_ = world().time().unscaledTime + answerPause;
    questionDue_ = true;
    SetKeysInteractable(false);
}

void ParentalGate::Update() {
    if (showingLock_) {
        if (locked()) {
            if (auto* t = lockedText.Get()) {
                // Rounded up, so the last part of a second still shows as 1 and not 0.
                const int seconds = static_cast<int>(std::ceil(lockedFor()));
                // Up to 90 the wait is shown in seconds, above that in minutes rounded up: 91 and
                // 120 both give 2, 121 gives 3.
                const std::string wait = seconds > 90 ? std::to_string((seconds + 59) / 60) + " minutos"
                                                      : std::to_string(seconds) + " segundos";
                t->text = "Demasiados intentos.\nEspera " + wait + ".";
            }
            return;
        }
        ShowLock(false);
        NewQuestion();
        return;
    }
    if (questionDue_ && pauseUntil_ <= world().time().unscaledTime) NewQuestion();
}

void ParentalGate::ShowLock(bool on) {
    showingLock_ = on;
    if (auto* note = lockedNote.Get()) note->SetActive(on);
    if (auto* keys = keypad.Get()) keys->SetActive(!on);
    if (auto* q = question.Get()) q->gameObject().SetActive(!on);
    if (auto* e = entryText.Get()) e->gameObject().SetActive(!on);
    if (auto* box = entryBox.Get()) box->SetActive(!on);
    // Fills in the waiting text at once instead of on the next frame. Should the lock have just
    // ended, Update calls ShowLock(false), which does not come back here, so the nesting stops.
    if (on) Update();
}

void ParentalGate::SetKeysInteractable(bool on) {
    if (auto* group = keypad ? keypad->GetComponent<engine::ui::CanvasGroup>() : nullptr) group->interactable = on;
}

void ParentalGate::ShowEntry() {
    auto* t = entryText.Get();
    if (!t) return;
    std::string shown;
    // With 4 and 7 typed this shows "4 7 _".
    for (int i = 0; i < parents::kAnswerDigits; ++i) {
        if (i) shown += ' ';
        shown += i < static_cast<int>(typed_.size()) ? typed_[static_cast<std::size_t>(i)] : '_';
    }
    t->text = shown;
}

void ParentalGate::NewQuestion() {
    current_ = parents::MakeGateQuestion(world().random());
    questionDue_ = false;
    pauseUntil_ = -1;
    typed_.clear();
    if (auto* q = question.Get()) q->text = current_.text;
    ShowEntry();
    // Lifts the block that Check put on the keys for the pause.
    SetKeysInteractable(true);
}
