#pragma once
// The parental gate: a question only a grown-up who reads can answer, put before the parents'
// corner and anything else that leaves the child's part of the app. Every opening and every
// wrong answer deals a new question; wrong answers in a row lock the gate for a while, closing
// and opening it again included. While it shows, no ad does.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/meta/bound_event.hpp"
#include "services/parents/gate_question.hpp"

namespace engine::ui {
class Text;
}

class ParentalGate : public engine::Component {
  public:
    engine::Handle<engine::ui::Text> question;
    // The answer buttons, each with a text for its number. The first always carries the right
    // answer; where each button stands is dealt anew with every question.
    std::vector<engine::Handle<engine::GameObject>> answers;
    // Hidden while locked, with the question; the note shows instead.
    engine::Handle<engine::GameObject> answersGroup;
    engine::Handle<engine::GameObject> lockedNote;
    engine::Handle<engine::ui::Text> lockedText;
    int wrongAnswersToLock = 3;
    float lockSeconds = 30;
    // After an answer the buttons take no taps for this long: a child's quick taps on every
    // button count once, and a double tap on the right one does not reach what opens under it.
    float answerPause = 0.6f;
    engine::BoundEvent onPassed;

    // Shows the gate with a new question, or the lock while it lasts.
    void Open();
    void Close();
    // The button at this index of `answers` was tapped.
    void Answer(int button);

    int wrongInARow() const { return wrongInARow_; }
    bool locked() const;
    float lockedFor() const;
    bool waiting() const;
    int rightAnswer() const { return current_.answer; }
    const parents::GateQuestion& current() const { return current_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void NewQuestion();
    void ShowLock(bool on);
    double Now() const;

    parents::GateQuestion current_;
    std::vector<engine::Vec2> slots_;
    int wrongInARow_ = 0;
    double lockedUntil_ = -1;
    double pauseUntil_ = -1;
    bool questionDue_ = false;  // a new question follows the pause
    bool showingLock_ = false;
};
