/*
 * Drives the parental gate in a world with stored settings: digits go in through Type, and the
 * tests read back the texts, the counters and the lock. A wrong answer starts a pause in which
 * digits are ignored, so the helper lets the world run past it before more are typed. Three wrong
 * answers lock the gate, and Restart followed by MakeGate shows what outlives the world. The last
 * test is about the HoldToOpen button and needs no gate.
 */
#include <set>
#include <string>

#include "engine/ui/widgets.hpp"
#include "services/parents/hold_to_open.hpp"
#include "services/parents/parental_gate.hpp"
#include "tests/services/parents_fixture.hpp"

using namespace zbtest;

namespace {

// The object pointers lead into the current world, so after a Restart they must not be used until
// MakeGate has set them again. The passed count belongs to the fixture and is not reset by a new
// gate.
class ParentalGateTest : public ParentsTest {
  protected:
    // A gate as the main scene has it: a question, the typed digits, a keypad group, a lock note.
    void SetUp() override {
        ParentsTest::SetUp();
        MakeGate();
    }
    void MakeGate() {
        root = world->CreateObject("Gate", nullptr, nullptr, false);
        gate = root->AddComponent<ParentalGate>();
        question = world->CreateObject("Question", root)->AddComponent<engine::ui::Text>();
        entry = world->CreateObject("Entry", root)->AddComponent<engine::ui::Text>();
        auto* keypad = world->CreateObject("Keypad", root);
        keypad->AddComponent<engine::ui::CanvasGroup>();
        gate->question = question;
        gate->entryText = entry;
        gate->keypad = keypad;
        auto* note = world->CreateObject("Locked", root);
        gate->lockedNote = note;
        gate->lockedText = world->CreateObject("Text", note)->AddComponent<engine::ui::Text>();
        gate->onPassed.AddListener([this] { ++passed; });
        // Birth comes last, once the gate's parts are wired and the root is switched off, so each
        // test starts with a closed gate.
        root->SetActive(false);
        world->Birth(*root);
    }
    void TypeDigits(const std::string& digits) {
        // Type takes the digit's value and not its character: '7' - '0' is 7.
        for (char c : digits) gate->Type(c - '0');
    }
    std::string Wrong() const {
        // One more than the answer is surely wrong and still has three digits, except after 999,
        // where 1000 would have four; 998 is used there.
        return std::to_string(gate->rightAnswer() == 999 ? 998 : gate->rightAnswer() + 1);
    }
    void WrongAnswer() {
        TypeDigits(Wrong());
        // The extra 0.05 s carries the world past the pause, so the next digits meet a new
        // question instead of being ignored.
        Run(gate->answerPause + 0.05);
    }
    // Needs an open gate with no wrong answers counted yet. A failing ASSERT_TRUE leaves only this
    // helper, and the calling test goes on.
    void LockIt() {
        for (int i = 0; i < 3; ++i) WrongAnswer();
        ASSERT_TRUE(gate->locked());
    }
    std::string LockText() const { return gate->lockedText->text; }

    engine::GameObject* root = nullptr;
    ParentalGate* gate = nullptr;
    engine::ui::Text* question = nullptr;
    engine::ui::Text* entry = nullptr;
    int passed = 0;
};

TEST_F(ParentalGateTest, TheAnswerIsCheckedOnlyWhenAllThreeDigitsAreTyped) {
    gate->Open();
    EXPECT_EQ(question->text, gate->current().text);
    EXPECT_EQ(entry->text, "_ _ _");
    const std::string answer = std::to_string(gate->rightAnswer());
    TypeDigits(answer.substr(0, 2));
    // Digits fill the places from the left: with 482 as the answer this reads "4 8 _".
    EXPECT_EQ(entry->text, std::string(1, answer[0]) + " " + answer[1] + " _");
    EXPECT_EQ(passed, 0);
    EXPECT_EQ(gate->wrongInARow(), 0) << "two digits are not an answer yet";
    // "Borrar" takes back the last digit; on an empty entry it does nothing.
    gate->Erase();
    gate->Erase();
    // Two digits were typed, so this third Erase is the one that meets an empty entry.
    gate->Erase();
    EXPECT_EQ(entry->text, "_ _ _");
    TypeDigits(answer);
    EXPECT_EQ(passed, 1);
    EXPECT_FALSE(root->activeSelf());
    gate->Type(1);
    EXPECT_EQ(passed, 1) << "a key tapped on a closed gate does nothing";
}

TEST_F(ParentalGateTest, AWrongAnswerCountsOnceThenANewQuestionComes) {
    gate->Open();
    const std::string first = question->text;
    const std::string answer = std::to_string(gate->rightAnswer());
    TypeDigits(Wrong());
    EXPECT_EQ(gate->wrongInARow(), 1);
    EXPECT_TRUE(gate->waiting());
    // Quick taps in the pause, the right digits too, go nowhere.
    TypeDigits(answer);
    gate->Erase();
    EXPECT_EQ(passed, 0);
    EXPECT_EQ(gate->wrongInARow(), 1);
    Run(gate->answerPause + 0.05);
    EXPECT_FALSE(gate->waiting());
    EXPECT_NE(question->text, first);
    EXPECT_EQ(entry->text, "_ _ _");
}

TEST_F(ParentalGateTest, TheScriptsWayThroughKeepsTheGatesRules) {
    gate->Open();
    gate->Type(9);
    // The 9 is still in the entry. If the right digits were added behind it, an answer of 482
    // would be checked as 948 and fail.
    gate->TypeRightAnswer();
    EXPECT_EQ(passed, 1) << "what was typed before is replaced";
    gate->Open();
    TypeDigits(Wrong());
    gate->TypeRightAnswer();
    EXPECT_EQ(passed, 1) << "nothing passes in the pause after a wrong answer";
    Run(gate->answerPause + 0.05);
    // One wrong answer is already counted from before the pause, so two more make three and lock
    // the gate.
    WrongAnswer();
    WrongAnswer();
    ASSERT_TRUE(gate->locked());
    gate->TypeRightAnswer();
    EXPECT_EQ(passed, 1) << "nor through the lock";
}

TEST_F(ParentalGateTest, EveryOpeningAsksANewQuestion) {
    std::set<std::string> questions;
    for (int i = 0; i < 12; ++i) {
        gate->Open();
        questions.insert(question->text);
        gate->Type(5);
        gate->Close();
    }
    gate->Open();
    EXPECT_EQ(entry->text, "_ _ _") << "digits typed before closing are not kept";
    // At least 11 of the 12 questions must differ, which leaves room for one chance repeat.
    EXPECT_GT(questions.size(), 10u);
}

TEST_F(ParentalGateTest, ThreeWrongAnswersLockItAndTheLockSurvivesARestart) {
    gate->Open();
    LockIt();
    EXPECT_TRUE(gate->lockedNote->activeSelf());
    EXPECT_FALSE(gate->keypad->activeSelf());
    EXPECT_EQ(LockText(), "Demasiados intentos.\nEspera 30 segundos.");
    TypeDigits(std::to_string(gate->rightAnswer()));
    EXPECT_EQ(passed, 0) << "a locked gate takes no answer, not even the right one";

    // The main scene starting again, or the whole app: the lock is still there. (The new clock
    // starts a little before the lock was given, so it runs its whole 30 s from here.)
    Restart("2024-05-01T10:00");
    MakeGate();
    gate->Open();
    EXPECT_TRUE(gate->locked()) << "a restart does not lift the lock";
    EXPECT_TRUE(gate->lockedNote->activeSelf());
    Run(11);
    EXPECT_EQ(LockText(), "Demasiados intentos.\nEspera 19 segundos.");
    world->time().timeScale = 0;  // a paused game does not stretch it
    // 11 s and 19.1 s make 30.1 s, just past the lock, although the game's scaled time stood still
    // for the second part.
    Run(19.1);
    EXPECT_FALSE(gate->locked());
    EXPECT_FALSE(gate->lockedNote->activeSelf());
    EXPECT_TRUE(gate->keypad->activeSelf());
    EXPECT_EQ(gate->wrongInARow(), 0);
}

TEST_F(ParentalGateTest, LocksInARowLastLongerUntilARightAnswer) {
    gate->Open();
    struct Step {
        double seconds;
        const char* text;
    };
    // Each round begins where the last one ended: the gate is still open, the lock is over and the
    // wrong answers are back at zero, so three more lock it again. The second 600 shows that the
    // length stops growing there.
    for (const Step step : {Step{30, "Espera 30 segundos."}, Step{120, "Espera 2 minutos."},
                            Step{600, "Espera 10 minutos."}, Step{600, "Espera 10 minutos."}}) {
        LockIt();
        EXPECT_NE(LockText().find(step.text), std::string::npos) << LockText();
        // The end is checked from both sides: for the first lock, 29 s and then 30.1 s after
        // LockIt returns.
        Run(step.seconds - 1);
        EXPECT_TRUE(gate->locked()) << step.seconds;
        Run(1.1);
        EXPECT_FALSE(gate->locked()) << step.seconds;
    }
    EXPECT_EQ(gate->locksInARow(), 4);
    TypeDigits(std::to_string(gate->rightAnswer()));
    EXPECT_EQ(passed, 1);
    EXPECT_EQ(gate->locksInARow(), 0);
    gate->Open();
    LockIt();
    EXPECT_EQ(LockText(), "Demasiados intentos.\nEspera 30 segundos.") << "a right answer starts the locks over";
}

TEST_F(ParentalGateTest, WrongAnswersCountOnAcrossOpeningsAndRestarts) {
    gate->Open();
    WrongAnswer();
    gate->Close();
    gate->Open();
    WrongAnswer();
    Restart("2024-05-01T10:05");
    MakeGate();
    gate->Open();
    EXPECT_EQ(gate->wrongInARow(), 2);
    WrongAnswer();
    EXPECT_TRUE(gate->locked()) << "a child cannot start over by closing the gate or the app";
}

TEST_F(ParentalGateTest, AClockSetBackDoesNotMakeTheLockLonger) {
    gate->Open();
    LockIt();
    Restart("2024-04-30T10:00");  // a day earlier
    MakeGate();
    gate->Open();
    EXPECT_TRUE(gate->locked());
    // Seen from this earlier clock, a lock given on 1 May ends about a day ahead. What is left
    // must still be no more than the lock's own 30 s, with a little room for rounding.
    EXPECT_LE(gate->lockedFor(), 30.01f);
    Run(30.1);
    EXPECT_FALSE(gate->locked());
}

TEST_F(ParentalGateTest, NoAdShowsWhileTheGateDoes) {
    AdsController* ads = MakeAds();
    ASSERT_TRUE(ads->bannerShown());
    gate->Open();
    EXPECT_FALSE(ads->bannerShown());
    // MakeAds has given the interstitial time to load, so its absence here is not for want of an
    // ad.
    ads->ShowInterstitialPortrait();
    Run(0.1);
    EXPECT_FALSE(ads->interstitialShowing());
    gate->Close();
    EXPECT_TRUE(ads->bannerShown());
}

TEST_F(ParentsTest, HoldToOpenAnswersOnlyAfterAFullHold) {
    auto* o = world->CreateObject("Hold");
    auto* hold = o->AddComponent<HoldToOpen>();
    int held = 0;
    hold->onHeld.AddListener([&] { ++held; });
    hold->Press();
    Run(2.9);
    hold->Release();
    EXPECT_EQ(held, 0);
    hold->Press();
    Run(1.5);
    EXPECT_EQ(held, 0) << "letting go starts over";
    // 1.5 s and 1.6 s make 3.1 s of unbroken hold. The earlier press of 2.9 s must not be added,
    // or the answer would have come during the first 1.5 s.
    Run(1.6);
    EXPECT_EQ(held, 1);
    Run(4);
    EXPECT_EQ(held, 1) << "one hold, one answer";
    hold->Press();
    Run(2);
    o->SetActive(false);
    o->SetActive(true);
    // The 2 s before the button went away and these 2 s would together be more than a full hold,
    // so a hold that was resumed would show up as a second answer.
    Run(2);
    EXPECT_EQ(held, 1) << "a hold broken by the button going away starts over";
}

}  // namespace
