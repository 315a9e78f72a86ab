/*
 * Switches the runner's panels through the manager and checks which screens are on or off
 * afterwards, what taps do while the countdown runs, and what the result texts read. Each test
 * gets a fresh field, with the countdown added once the base SetUp is done. Screen switches are
 * checked at once; anything timed is reached with Run.
 */
#include <gtest/gtest.h>

#include "tests/games/runner/runner_field.hpp"

namespace runnertest {
namespace {

class Flow : public RunnerField {
  protected:
    void SetUp() override {
        RunnerField::SetUp();
        readyPanel = AddCountdown();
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
        for (int other :
             {kStore, kTutorial, kSettings, kGame, kReady, kScore, kCounter, kGameOver, kHighScore})
            EXPECT_FALSE(On(other)) << "screen " << other << " after screen " << screen;
    }
}

TEST_F(Flow, TheTutorialHidesTheBackgroundAndTheCountdownShowsTheFieldWithoutIt) {
    manager->EnableStart();
    manager->EnableTutorial();
    EXPECT_FALSE(On(kBackGroundUI));
    // EnableStart brings the background back, so its absence below is EnableReady's own doing and
    // not left over from the tutorial.
    manager->EnableStart();
    manager->EnableReady();
    EXPECT_TRUE(On(kReady));
    EXPECT_TRUE(On(kGame));
    EXPECT_FALSE(On(kBackGroundUI));
    EXPECT_FALSE(On(kScore));
    EXPECT_FALSE(On(kCounter));
}

// --- countdown -------------------------------------------------------------------------------

TEST_F(Flow, TapsDuringTheCountdownTurnTobalButDoNotStartHim) {
    manager->EnableStart();
    manager->EnableReady();
    Run(1.5);
    // An odd number of taps: turns that undo each other in pairs still leave one to see.
    mover->FlipImage(moverImage);
    mover->FlipImage(moverImage);
    mover->FlipImage(moverImage);
    Run(1.0);
    EXPECT_FALSE(mover->isMove);
    EXPECT_EQ(At(mover), Vec3(0, 500, 0));
    EXPECT_FALSE(mover->IsLeft);
}

// --- game over -------------------------------------------------------------------------------

TEST_F(Flow, ABeatenBestScoreShowsOnTheBestScorePanelWithThePurse) {
    gameOver->valueMaxScore = 30;
    counter->count = 7;
    Play();
    // Stopped first, so running adds nothing to the 45.2 that the panels show as 45.
    mover->SetIsMove(false);
    score->scoreCount = 45.2f;
    manager->EnableGameOver();
    Run(0.4);
    EXPECT_EQ(gameOver->newScore->text, "Resultado actual: 45");
    EXPECT_EQ(gameOver->maxScore->text, "Mejor Puntaje: 45");
    manager->EnableStart();
    // The best score panel must show the purse as it stands when opened: 7 less 3 is 4.
    counter->count -= 3;  // spent in the store
    manager->EnableHighScore();
    EXPECT_EQ(highScore->textHighScore->text, "Máximo Puntaje: 45");
    EXPECT_EQ(highScore->textCoins->text, "4");
}

}  // namespace
}  // namespace runnertest
