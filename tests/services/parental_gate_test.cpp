/*
 * Drives the parental gate through openings, answers, pauses and locks, and checks the hold button
 * on its own at the end. The gate always puts the right number on the first button and moves the
 * buttons around, so tests answer by index: 0 is right, the others are wrong. A wrong answer
 * starts a short pause and then a new question, and three in a row lock the gate for 30 seconds.
 * The run of wrong answers and the lock both outlive closing the gate.
 */
#include <set>
#include <string>

#include "engine/ui/widgets.hpp"
#include "services/parents/hold_to_open.hpp"
#include "services/parents/parental_gate.hpp"
#include "tests/services/parents_fixture.hpp"

using namespace zbtest;

namespace {

class ParentalGateTest : public ParentsTest {
  protected:
    // A gate as the main scene has it: a question, four answer buttons in a group, a lock note.
    void SetUp() override {
        ParentsTest::SetUp();
        // The gate is put together before Birth, so its references are filled when it starts, and
        // it begins closed.
        root = world->CreateObject("Gate", nullptr, nullptr, false);
        gate = root->AddComponent<ParentalGate>();
        question = world->CreateObject("Question", root)->AddComponent<engine::ui::Text>();
        auto* group = world->CreateObject("Answers", root);
        group->AddComponent<engine::ui::CanvasGroup>();
        for (int i = 0; i < 4; ++i) {
            auto* a = world->CreateObject("Answer" + std::to_string(i), group);
            // Gives the four buttons the places 0, 100, 200 and 300, so a button's x tells which
            // place it has moved to.
            a->transform().SetAnchoredPosition({static_cast<float>(i * 100), 0});
            world->CreateObject("Label", a)->AddComponent<engine::ui::Text>();
            gate->answers.emplace_back(a);
        }
        gate->question = question;
        gate->answersGroup = group;
        auto* note = world->CreateObject("Locked", root);
        gate->lockedNote = note;
        gate->lockedText = world->CreateObject("Text", note)->AddComponent<engine::ui::Text>();
        gate->onPassed.AddListener([this] { ++passed; });
        root->SetActive(false);
        world->Birth(*root);
    }
    std::string Label(int i) const {
        return gate->answers[static_cast<std::size_t>(i)]->GetComponentInChildren<engine::ui::Text>(true)->text;
    }
    // Where the button carrying the right answer stands.
    float RightPlace() const { return gate->answers[0]->transform().anchoredPosition().x; }
    // Index 1 is wrong in each question because the right number is on index 0. The wait outlasts
    // the pause; without it the next answer would be ignored.
    void WrongAnswer() {
        gate->Answer(1);
        Run(gate->answerPause + 0.05);
    }

    engine::GameObject* root = nullptr;
    ParentalGate* gate = nullptr;
    engine::ui::Text* question = nullptr;
    int passed = 0;
};

TEST_F(ParentalGateTest, TheFirstButtonCarriesTheRightNumberWhereverItStands) {
    std::set<float> places;
    std::set<std::string> questions;
    for (int i = 0; i < 12; ++i) {
        gate->Open();
        ASSERT_TRUE(root->activeSelf());
        EXPECT_EQ(question->text, gate->current().text);
        EXPECT_EQ(Label(0), std::to_string(gate->rightAnswer()));
        std::set<std::string> labels;
        for (int b = 0; b < 4; ++b) labels.insert(Label(b));
        EXPECT_EQ(labels.size(), 4u);
        places.insert(RightPlace());
        questions.insert(question->text);
        gate->Close();
    }
    // Twelve openings must put the right answer in at least three of the four places.
    EXPECT_GT(places.size(), 2u) << "the right answer moves between the places";
    EXPECT_GT(questions.size(), 8u) << "every opening asks anew";
}

TEST_F(ParentalGateTest, TheRightAnswerPassesOnceAndClosesTheGate) {
    gate->Open();
    WrongAnswer();
    EXPECT_EQ(gate->wrongInARow(), 1);
    gate->Answer(0);
    EXPECT_EQ(passed, 1);
    EXPECT_FALSE(root->activeSelf());
    EXPECT_EQ(gate->wrongInARow(), 0) << "a right answer ends the run of wrong ones";
    gate->Answer(0);
    EXPECT_EQ(passed, 1) << "a second tap on a closed gate does nothing";
}

TEST_F(ParentalGateTest, QuickTapsOnEveryButtonCountOnceThenANewQuestionComes) {
    gate->Open();
    const std::string first = question->text;
    // Only the first tap, a wrong one, is counted. The four after it fall into the pause,
    // including two on the right button, so tapping everything quickly neither passes nor brings
    // the lock closer.
    for (int b : {1, 0, 2, 3, 0}) gate->Answer(b);
    EXPECT_EQ(passed, 0) << "the right button tapped in the pause after a wrong one does not pass";
    EXPECT_EQ(gate->wrongInARow(), 1);
    EXPECT_TRUE(gate->waiting());
    Run(gate->answerPause + 0.05);
    EXPECT_FALSE(gate->waiting());
    EXPECT_NE(question->text, first);
    EXPECT_EQ(Label(0), std::to_string(gate->rightAnswer()));
}

TEST_F(ParentalGateTest, ThreeWrongAnswersLockItFor30SecondsEvenAcrossClosing) {
    gate->Open();
    WrongAnswer();
    WrongAnswer();
    // No wait follows, since the third wrong answer has to lock the gate at once and not after the
    // pause.
    gate->Answer(2);
    EXPECT_TRUE(gate->locked());
    EXPECT_TRUE(gate->lockedNote->activeSelf());
    EXPECT_FALSE(gate->answersGroup->activeSelf());
    EXPECT_EQ(gate->lockedText->text, "Demasiados intentos.\nEspera 30 segundos.");
    gate->Answer(0);
    EXPECT_EQ(passed, 0) << "a locked gate takes no answer, not even the right one";

    Run(10);
    gate->Close();
    gate->Open();
    EXPECT_TRUE(gate->locked()) << "closing and opening again does not lift the lock";
    EXPECT_TRUE(gate->lockedNote->activeSelf());
    Run(1);
    // 10 seconds before closing and 1 after reopening leave 30 - 11 = 19, so reopening has not
    // restarted the countdown.
    EXPECT_EQ(gate->lockedText->text, "Demasiados intentos.\nEspera 19 segundos.");
    world->time().timeScale = 0;  // a paused game does not stretch it
    // 11 + 19.1 = 30.1 seconds, just past the end of the lock. Time is stopped by the scale of 0,
    // so the countdown must run on unscaled time.
    Run(19.1);
    EXPECT_FALSE(gate->locked());
    EXPECT_FALSE(gate->lockedNote->activeSelf());
    EXPECT_TRUE(gate->answersGroup->activeSelf());
    EXPECT_EQ(gate->wrongInARow(), 0);
    gate->Answer(0);
    EXPECT_EQ(passed, 1);
}

TEST_F(ParentalGateTest, WrongAnswersCountOnAcrossOpenings) {
    gate->Open();
    WrongAnswer();
    WrongAnswer();
    gate->Close();
    gate->Open();
    // The third wrong answer overall but the first since reopening; it locks only if Close and
    // Open keep the count.
    WrongAnswer();
    EXPECT_TRUE(gate->locked()) << "a child cannot start over by closing the gate";
}

TEST_F(ParentalGateTest, NoAdShowsWhileTheGateDoes) {
    AdsController* ads = MakeAds();
    ASSERT_TRUE(ads->bannerShown());
    gate->Open();
    EXPECT_FALSE(ads->bannerShown());
    // MakeAds leaves a portrait interstitial ready to show, so its absence here is the gate's
    // doing.
    ads->ShowInterstitialPortrait();
    Run(0.1);
    EXPECT_FALSE(ads->interstitialShowing());
    gate->Close();
    EXPECT_TRUE(ads->bannerShown());
}

// The hold completes somewhere between 2.9 and 3.1 seconds. The first press ends at 2.9; had it
// been kept, the 1.5 seconds of the second would already complete it.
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
    Run(1.6);
    EXPECT_EQ(held, 1);
    Run(4);
    EXPECT_EQ(held, 1) << "one hold, one answer";
    hold->Press();
    Run(2);
    // 2 seconds before and 2 after would add up to a full hold, so switching the object off must
    // discard the time already held and the press itself.
    o->SetActive(false);
    o->SetActive(true);
    Run(2);
    EXPECT_EQ(held, 1) << "a hold broken by the button going away starts over";
}

}  // namespace
