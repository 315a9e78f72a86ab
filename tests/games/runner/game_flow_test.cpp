/*
 * Walks the runner through its screens and checks what each change shows, hides and resets, from
 * the start screen over the countdown and play to game over and the best score. The tests call the
 * manager's Enable methods and then let simulated time pass with Run, because the countdown and
 * the game-over switch finish only after a wait. Scores and purse contents are written straight
 * into their components, so each case starts from an exact number.
 */
#include <gtest/gtest.h>

#include "tests/games/runner/runner_field.hpp"

namespace runnertest {
namespace {

// Adds a working countdown to the shared field. The base SetUp has to run first, because the Ready
// component is attached to a screen and wired to the Tobal and manager set up there.
class Flow : public RunnerField {
  protected:
    void SetUp() override {
        RunnerField::SetUp();
        readyPanel = screens[kReady]->AddComponent<Ready>();
        screens[kReady]->AddComponent<Image>();
        readyPanel->tobal = tobal;
        readyPanel->manager = manager;
        readyPanel->text = world.CreateObject("Number", screens[kReady])->AddComponent<Text>();
    }
    Ready* readyPanel = nullptr;
};

// --- screens ---------------------------------------------------------------------------------

TEST_F(Flow, GoingBackToTheStartHidesTheStoreTheTutorialAndTheSettingsTogether) {
    for (int screen : {kStore, kTutorial, kSettings}) {
        manager->EnableStart();
        if (screen == kStore) manager->EnableStore();
        if (screen == kTutorial) manager->EnableTutorial();
        if (screen == kSettings) manager->EnableSettings();
        EXPECT_TRUE(On(screen));
        EXPECT_FALSE(On(kStart));
        manager->EnableStart();
        EXPECT_TRUE(On(kStart));
        EXPECT_TRUE(On(kBackGroundUI));
        // Checks every other screen and not just the one opened, so a screen left over from an
        // earlier round of the loop is caught too.
        for (int other :
             {kStore, kTutorial, kSettings, kGame, kReady, kScore, kCountCoins, kGameOver, kHighScore})
            EXPECT_FALSE(On(other)) << "screen " << other << " after screen " << screen;
    }
}

TEST_F(Flow, TheTutorialHidesTheBackgroundAndTheCountdownShowsTheFieldWithoutIt) {
    manager->EnableStart();
    manager->EnableTutorial();
    EXPECT_FALSE(On(kBackGroundUI));
    // Going through the start screen brings the background back, so its absence below is the work
    // of EnableReady and not left over from the tutorial.
    manager->EnableStart();
    manager->EnableReady();
    EXPECT_TRUE(On(kReady));
    EXPECT_TRUE(On(kGame));
    EXPECT_FALSE(On(kBackGroundUI));
    EXPECT_FALSE(On(kScore));
    EXPECT_FALSE(On(kCountCoins));
}

// --- countdown -------------------------------------------------------------------------------

TEST_F(Flow, TheCountdownShowsThreeTwoOneZeroASecondEachThenTobalRunsWithItsDisplays) {
    manager->EnableStart();
    manager->EnableReady();
    EXPECT_EQ(readyPanel->text->text, "3");
    for (const char* shown : {"2", "1", "0"}) {
        Run(1.0);
        EXPECT_EQ(readyPanel->text->text, shown);
        EXPECT_FALSE(tobal->isMove);
    }
    // The digits change at 1, 2 and 3 seconds and the 0 also stays for a second. At 3.9 seconds
    // the countdown still shows, at 4.1 it is over.
    Run(0.9);
    EXPECT_FALSE(tobal->isMove);
    EXPECT_TRUE(On(kReady));
    Run(0.2);
    EXPECT_TRUE(tobal->isMove);
    EXPECT_FALSE(On(kReady));
    EXPECT_TRUE(On(kScore));
    EXPECT_TRUE(On(kCountCoins));
    // No close turn before it hides: the card stays open.
    EXPECT_EQ(readyPanel->panel->transform().localEulerAngles(), Vec3(0, 0, 0));
}

TEST_F(Flow, TapsDuringTheCountdownTurnTobalButDoNotStartHim) {
    manager->EnableStart();
    manager->EnableReady();
    // The checks come 2.5 seconds in, well before the four-second countdown ends. Three taps are
    // an odd number, so Tobal ends up facing the other way from his start.
    Run(1.5);
    tobal->FlipImage(tobalImage);
    tobal->FlipImage(tobalImage);
    tobal->FlipImage(tobalImage);
    Run(1.0);
    EXPECT_FALSE(tobal->isMove);
    EXPECT_EQ(At(tobal), Vec3(0, 500, 0));
    EXPECT_FALSE(tobal->IsLeft);
}

// --- game over -------------------------------------------------------------------------------

TEST_F(Flow, TheGameOverPanelRoundsHalvesToEvenAndKeepsTheBestScore) {
    struct Case {
        float score;
        int best;
        const char* newText;
        const char* maxText;
    };
    // A half goes to the even neighbour: 72.5 gives 72, but 73.5 gives 74. In the last case 100.5
    // becomes 100 and so only equals the best. Floats hold these halves exactly.
    const Case cases[] = {
        {72.5f, 0, "Resultado actual: 72", "Mejor Puntaje: 72"},
        {73.5f, 0, "Resultado actual: 74", "Mejor Puntaje: 74"},
        {72.4f, 100, "Resultado actual: 72", "Mejor Puntaje: 100"},
        {100.5f, 100, "Resultado actual: 100", "Mejor Puntaje: 100"},
    };
    for (const Case& c : cases) {
        gameOver->valueMaxScore = c.best;
        Play();
        tobal->SetIsMove(false);  // or the score grows on during the wait
        score->scoreCount = c.score;
        manager->EnableGameOver();
        Run(0.4);
        EXPECT_EQ(gameOver->newScore->text, c.newText);
        EXPECT_EQ(gameOver->maxScore->text, c.maxText);
        // The count is already back at 0 while the panel still shows the result, so the panel has
        // to take the score before its display is switched off.
        EXPECT_EQ(score->scoreCount, 0) << "the score display is off";
        manager->EnableStart();
    }
}

TEST_F(Flow, ABeatenBestScoreShowsOnTheBestScorePanelWithThePurse) {
    gameOver->valueMaxScore = 30;
    purse->countCoin = 7;
    Play();
    tobal->SetIsMove(false);
    score->scoreCount = 45.2f;
    manager->EnableGameOver();
    Run(0.4);
    EXPECT_EQ(gameOver->newScore->text, "Resultado actual: 45");
    EXPECT_EQ(gameOver->maxScore->text, "Mejor Puntaje: 45");
    manager->EnableStart();
    // The purse goes from 7 to 4 after the game over, so the 4 below shows that the best-score
    // panel reads the purse later than that.
    purse->countCoin -= 3;  // spent in the store
    manager->EnableHighScore();
    EXPECT_EQ(highScore->textHighScore->text, "Máximo Puntaje: 45");
    EXPECT_EQ(highScore->textCoins->text, "4");
}

TEST_F(Flow, ASecondHitDuringTheWaitRepeatsTheSwitchingButKeepsTheFirstTexts) {
    int finished = 0;
    manager->finishGame.set = true;
    manager->finishGame.AddListener([&finished] { ++finished; });
    Play();
    tobal->SetIsMove(false);
    score->scoreCount = 12;
    manager->EnableGameOver();
    // A tenth of a second is still inside the wait, so the second call arrives before the first
    // has switched the screens.
    Run(0.1);
    manager->EnableGameOver();
    EXPECT_EQ(finished, 2);
    Run(0.5);
    EXPECT_TRUE(On(kGameOver));
    EXPECT_FALSE(On(kGame));
    // The first switch empties the score, so a text written again after it would lose the 12.
    EXPECT_EQ(gameOver->newScore->text, "Resultado actual: 12");
}

}  // namespace
}  // namespace runnertest
