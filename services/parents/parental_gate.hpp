#pragma once
// The parental gate: a question only a grown-up who reads can answer, put before the parents'
// corner and anything else that leaves the child's part of the app. The three-digit answer is
// typed on a keypad of the ten digits and checked once complete. Every opening and every wrong
// answer deals a new question; wrong answers in a row lock the gate, longer each time, and the
// lock is kept in the stored settings so no restart lifts it. While it shows, no ad does.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/meta/bound_event.hpp"
#include "services/parents/gate_question.hpp"

namespace engine::ui {
class Text;
}

namespace parents {
class GateLock;
}

class ParentalGate : public engine::Component {
  public:
    engine::Handle<engine::ui::Text> question;
    // The digits typed so far, with a mark for each still to come.
    engine::Handle<engine::ui::Text> entryText;
    // The box around it; hidden with the keypad while locked.
    engine::Handle<engine::GameObject> entryBox;
    // The keys (digits and "Borrar"); hidden while locked, with the question.
    engine::Handle<engine::GameObject> keypad;
    engine::Handle<engine::GameObject> lockedNote;
    engine::Handle<engine::ui::Text> lockedText;
    int wrongAnswersToLock = 3;
    // One lock after another lasts these in turn, the last one from then on.
    std::vector<float> lockSeconds{30, 120, 600};
    // After a wrong answer the keys take no taps for this long: a child's quick taps count as
    // one answer, not as the start of the next.
    float answerPause = 0.6f;
    engine::BoundEvent onPassed;

    ParentalGate();
    ~ParentalGate() override;

    // Shows the gate with a new question, or the lock while it lasts.
    void Open();
    void Close();
    // A digit key; the answer is checked when it has all its digits.
    void Type(int digit);
    // The "Borrar" key: takes back the last digit typed.
    void Erase();
    // Types the answer key by key, as a grown-up would: the automation scripts' way through, as
    // they cannot read the question. Nothing in the app calls it.
    void TypeRightAnswer();

    int wrongInARow() const;
    int locksInARow() const;
    bool locked() const;
    float lockedFor() const;
    bool waiting() const;
    int rightAnswer() const { return current_.answer; }
    const std::string& typed() const { return typed_; }
    const parents::GateQuestion& current() const { return current_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    parents::GateLock& Lock() const;
    void NewQuestion();
    void Check();
    void ShowEntry();
    void ShowLock(bool on);
    void SetKeysInteractable(bool on);
    double Now() const;

    parents::GateQuestion current_;
    std::string typed_;
    double pauseUntil_ = -1;
    bool questionDue_ = false;  // a new question follows the pause
    bool showingLock_ = false;
    mutable std::unique_ptr<parents::GateLock> lock_;
};
