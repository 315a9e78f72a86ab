/*
 * Puts a question with answer buttons on screen and judges each tap by the button's index in
 * `answers`. Open shows a new question or the lock, Answer passes, pauses or locks, and Update
 * moves on when the pause or the lock has run out. Closing clears the pause but leaves the count
 * of wrong answers and the end of the lock alone, so reopening shortens neither.
 */
#include "services/parents/parental_gate.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/widgets.hpp"
#include "services/ads/ads_controller.hpp"

namespace {

void SetText(engine::GameObject* o, const std::string& text) {
    if (!o) return;
    if (auto* t = o->GetComponentInChildren<engine::ui::Text>(true)) t->text = text;
}

}  // namespace

// Unscaled: a paused game must not stretch the lock.
double ParentalGate::Now() const { return world().time().unscaledTime; }

bool ParentalGate::locked() const { return lockedUntil_ >= 0 && lockedUntil_ > Now(); }

float ParentalGate::lockedFor() const { return locked() ? static_cast<float>(lockedUntil_ - Now()) : 0.0f; }

// questionDue_ keeps this true after the pause has run out until the new question is dealt;
// otherwise a tap in that gap would be judged against the old one.
bool ParentalGate::waiting() const { return questionDue_ || (pauseUntil_ >= 0 && pauseUntil_ > Now()); }

void ParentalGate::Awake() {
    // Notes where the buttons stand before any shuffle moves them. An empty handle still takes a
    // slot, so indices in slots_ and answers match.
    slots_.clear();
    for (const auto& a : answers) slots_.push_back(a ? a->transform().anchoredPosition() : engine::Vec2{});
}

void ParentalGate::OnEnable() {
    if (auto* ads = world().FindObjectOfType<AdsController>()) ads->HoldAds(*this);
}

void ParentalGate::OnDisable() {
    // A question left half answered is not kept: the next opening deals a new one.
    questionDue_ = false;
    pauseUntil_ = -1;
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

void ParentalGate::Answer(int button) {
    if (!isActiveAndEnabled() || locked() || waiting()) return;
    if (button < 0 || button >= static_cast<int>(answers.size())) return;
    // Index 0 is the right answer wherever the button stands on screen, because NewQuestion moves
    // the buttons and not their meaning.
    if (button == 0) {
        wrongInARow_ = 0;
        engine::log::Info("parental gate passed");
        // What opens takes over before the gate goes, so nothing under them shows in between.
        onPassed.Invoke();
        Close();
        return;
    }
    ++wrongInARow_;
    if (wrongInARow_ >= wrongAnswersToLock) {
        engine::log::Info("parental gate locked for {} s after {} wrong answers in a row", lockSeconds, wrongInARow_);
        // The count starts over with the lock, so its end gives a full set of tries. With the
        // defaults, a third wrong answer in a row at 100 s locks until 130 s.
        wrongInARow_ = 0;
        lockedUntil_ = Now() + lockSeconds;
        ShowLock(true);
        return;
    }
    engine::log::Info("parental gate: wrong answer, {} in a row", wrongInARow_);
    pauseUntil_ = Now() + answerPause;
    questionDue_ = true;
    if (auto* group = answersGroup ? answersGroup->GetComponent<engine::ui::CanvasGroup>() : nullptr)
        group->interactable = false;
}

void ParentalGate::Update() {
    if (showingLock_) {
        // Rounded up, so the countdown does not show 0 while the lock still holds: 29.2 s left
        // reads 30, and 0.3 s reads 1.
        if (locked()) {
            if (auto* t = lockedText.Get())
                t->text = "Demasiados intentos.\nEspera " + std::to_string(static_cast<int>(std::ceil(lockedFor()))) +
                          " segundos.";
            return;
        }
        ShowLock(false);
        NewQuestion();
        return;
    }
    if (questionDue_ && pauseUntil_ <= Now()) NewQuestion();
}

void ParentalGate::ShowLock(bool on) {
    showingLock_ = on;
    if (auto* note = lockedNote.Get()) note->SetActive(on);
    if (auto* group = answersGroup.Get()) group->SetActive(!on);
    if (auto* q = question.Get()) q->gameObject().SetActive(!on);
    // Writes the remaining seconds at once instead of a frame later. showingLock_ is already set,
    // so Update takes its lock branch; should the lock be over by then, it deals a question
    // instead.
    if (on) Update();
}

void ParentalGate::NewQuestion() {
    const int buttons = static_cast<int>(answers.size());
    current_ = parents::MakeGateQuestion(world().random(), std::max(buttons, 2));
    questionDue_ = false;
    pauseUntil_ = -1;
    if (auto* q = question.Get()) q->text = current_.text;
    // Deal the places: the right button must not always stand in the same one.
    std::vector<int> order(static_cast<std::size_t>(buttons));
    std::iota(order.begin(), order.end(), 0);
    // order[i] is the slot that button i moves to. With three buttons and an order of 2, 0, 1, the
    // right answer stands in the third place and the wrong ones in the first and second.
    for (int i = buttons - 1; i > 0; --i)
        std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(world().random().Range(0, i + 1))]);
    for (int i = 0; i < buttons; ++i) {
        engine::GameObject* a = answers[static_cast<std::size_t>(i)].Get();
        if (!a) continue;
        if (static_cast<std::size_t>(order[static_cast<std::size_t>(i)]) < slots_.size())
            a->transform().SetAnchoredPosition(slots_[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])]);
        // More buttons than a question has numbers for: the extra ones stay out of the way.
        const bool used = i == 0 || static_cast<std::size_t>(i - 1) < current_.wrong.size();
        a->SetActive(used);
        if (used) SetText(a, std::to_string(i == 0 ? current_.answer : current_.wrong[static_cast<std::size_t>(i - 1)]));
    }
    if (auto* group = answersGroup ? answersGroup->GetComponent<engine::ui::CanvasGroup>() : nullptr)
        group->interactable = true;
}
