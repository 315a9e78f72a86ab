/*
 * Plays the elevator scene through whole games and checks the rules that span them: level-ups,
 * scoring, pausing, panel switching, the best score and the panels' opening turn. Each fixture
 * test loads the scene, lets the manager turn the play field on, then advances a simulated clock
 * and reads the pieces' state. Turning the play field off and on again makes a new game within the
 * same visit, so several tests check what is reset then and what carries over. Expected times sit
 * just before and just after a threshold, so a changed delay shows up as a failure.
 */
#include <gtest/gtest.h>

#include "tests/games/elevator/elevator_fixture.hpp"

namespace elevator_test {
namespace {

class GameFlow : public ElevatorScene {
  protected:
    // ASSERT_NE can only be used in a function returning void, which fixes the return type here.
    void StartGame() {
        ASSERT_NE(Load(), nullptr);
        manager()->EnableGame();
        world.Tick(kStep);
    }
    // Every value the level-up rule changes, in its order.
    struct Levels {
        float velocity, move, objectTime, fruitTime, lead, fruitSpeed, display;
    };
    Levels Now() const {
        // The values come from four different pieces, and the braces fill Levels by position. All
        // fields are floats, so a swapped pair would still compile; keep this order equal to the
        // struct's and to the rows of the level table.
        return {general()->ObjectVelocity(),      player()->DurationMove(), general()->TimeDelay(),
                fruitGenerator()->TimeDelay(),    general()->TimeSignal(),  fruitGenerator()->VelocityFruit(),
                Find<SignalObject>()->DelayTime()};
    }
    // Repeated float steps of 0.1 or 0.03 collect rounding error, so exact equality would fail.
    // The smallest step is 0.02, so a tolerance of 1e-4 still catches one missed or doubled
    // level-up.
    static void ExpectLevels(const Levels& a, const Levels& b, const std::string& what) {
        EXPECT_NEAR(a.velocity, b.velocity, 1e-4) << what;
        EXPECT_NEAR(a.move, b.move, 1e-4) << what;
        EXPECT_NEAR(a.objectTime, b.objectTime, 1e-4) << what;
        EXPECT_NEAR(a.fruitTime, b.fruitTime, 1e-4) << what;
        EXPECT_NEAR(a.lead, b.lead, 1e-4) << what;
        EXPECT_NEAR(a.fruitSpeed, b.fruitSpeed, 1e-4) << what;
        EXPECT_NEAR(a.display, b.display, 1e-4) << what;
    }
    Score* score() const { return Find<Score>(); }
    StopGame* pause() const { return Find<StopGame>(); }
};

TEST(ElevatorRounding, HalvesGoToTheEvenNeighbour) {
    // The cases at 0.5 and 2.5 tell this rule from rounding halves up, which would give 1 and 3.
    // The neighbours 0.49 and 0.51 show that only exact halves are special.
    const std::vector<std::pair<float, int>> cases = {{0, 0},     {0.49f, 0},  {0.5f, 0},      {0.51f, 1},
                                                      {1.5f, 2},  {2.5f, 2},   {3.5f, 4},      {49.6f, 50},
                                                      {-0.5f, 0}, {-1.5f, -2}, {1e6f, 1000000}};
    for (const auto& [value, rounded] : cases) EXPECT_EQ(RoundHalfEven(value), rounded) << value;
}

TEST_F(GameFlow, TheLevelUpStepsFollowTheirTableUntilTheyReachTheirBounds) {
    StartGame();
    StopGenerators();
    auto* level = Find<LevelUp>();
    // The values each game starts from (the warning display of the first game of a visit).
    general()->OnDisable();
    // The warning display is not reset by these two calls; it still holds its starting 0.5 because
    // no level-up has run yet.
    fruitGenerator()->OnDisable();
    const std::vector<std::pair<int, Levels>> table = {
        {0, {3.2f, 0.5f, 3.0f, 3.0f, 0.7f, 4.0f, 0.5f}},
        {1, {3.3f, 0.48f, 2.9f, 2.9f, 0.6f, 4.1f, 0.47f}},
        {5, {3.7f, 0.4f, 2.5f, 2.5f, 0.5f, 4.5f, 0.35f}},
        // Where the rule stops: no value leaves its bound, however long the game goes on.
        {10, {4.2f, 0.3f, 2.2f, 2.0f, 0.5f, 5.0f, 0.3f}},
        {30, {4.2f, 0.3f, 2.2f, 2.0f, 0.5f, 5.0f, 0.3f}},
        {300,
         {LevelUp::kMaximumObjectVelocity, LevelUp::kMinimumDurationMove, LevelUp::kMinimumTimeDelayObject,
          LevelUp::kMinimumTimeDelayFruit, LevelUp::kMinimumTimeSignal, LevelUp::kMaximumVelocityFruit,
          LevelUp::kMinimumDelayTime}},
    };
    // The count of level-ups runs on across the rows, so the rows must stay in ascending order.
    // The last row needs 270 further calls after the 30 already made.
    int done = 0;
    for (const auto& [k, expected] : table) {
        for (; done < k; ++done) level->AdjustLevel();
        ExpectLevels(Now(), expected, "after " + std::to_string(k) + " level-ups");
    }
}

// The speed of 6 lies above its bound of 4.2 and the lead of 0.2 below its bound of 0.5. The rule
// must neither step further nor pull such a value back to the bound.
TEST_F(GameFlow, AValueSetPastItsBoundIsLeftWhereItIs) {
    StartGame();
    StopGenerators();
    general()->SetObjectVelocity(6);
    general()->SetTimeSignal(0.2f);
    Find<LevelUp>()->AdjustLevel();
    EXPECT_FLOAT_EQ(general()->ObjectVelocity(), 6);
    EXPECT_FLOAT_EQ(general()->TimeSignal(), 0.2f);
}

TEST_F(GameFlow, TheFirstLevelUpComesTwentySecondsIntoEachGame) {
    StartGame();
    // With the collider off nothing can touch the player, so no enemy ends the game during the
    // long runs.
    player()->playerGO->GetComponent<engine::physics::BoxCollider2D>()->SetEnabled(false);
    Run(19.9);
    EXPECT_FLOAT_EQ(general()->ObjectVelocity(), 3.2f);
    Run(0.2);
    EXPECT_FLOAT_EQ(general()->ObjectVelocity(), 3.3f);
    EXPECT_FLOAT_EQ(Find<SignalObject>()->DelayTime(), 0.47f);
    Run(10);
    // A new game 30 seconds into the visit: the play field's pieces start from their values
    // again, the warning display keeps its shortening, and the count starts afresh.
    Object("Canvas/Game")->SetActive(false);
    Object("Canvas/Game")->SetActive(true);
    EXPECT_FLOAT_EQ(general()->ObjectVelocity(), 3.2f);
    EXPECT_FLOAT_EQ(player()->DurationMove(), 0.5f);
    EXPECT_FLOAT_EQ(Find<SignalObject>()->DelayTime(), 0.47f);
    // About 10 s had passed since the last level-up when the play field was turned off. Had that
    // count carried over, the speed would rise halfway through this run.
    Run(19.9);
    EXPECT_FLOAT_EQ(general()->ObjectVelocity(), 3.2f);
    Run(0.2);
    EXPECT_FLOAT_EQ(general()->ObjectVelocity(), 3.3f);
    // The first level-up of this game is the second of the visit for the display: 0.5, 0.47, then
    // 0.44.
    EXPECT_FLOAT_EQ(Find<SignalObject>()->DelayTime(), 0.44f);
}

TEST_F(GameFlow, TheScoreIsFivePointsASecondOfLife) {
    StartGame();
    StopGenerators();
    // StartGame has already run a frame that earned points, so the score is cleared to make the
    // sum exact.
    score()->SetScoreCount(0);
    // A step of 1/64 s adds exactly 5/64 a frame, so ten seconds are exactly 50.
    for (int i = 0; i < 640; ++i) world.Tick(1.0 / 64);
    EXPECT_FLOAT_EQ(score()->ScoreCount(), 50);
    EXPECT_EQ(score()->scoreText->text, "50");
    player()->SetLife(false);
    Run(3);
    EXPECT_FLOAT_EQ(score()->ScoreCount(), 50) << "a dead player's score stands still";
    Object("Canvas/Game")->SetActive(false);
    EXPECT_FLOAT_EQ(score()->ScoreCount(), 0);
}

TEST_F(GameFlow, ATenthOfASecondScoresAHalfShownAsNothing) {
    StartGame();
    StopGenerators();
    score()->SetScoreCount(0.5f);
    // A living player would gain points in the next frame, lifting 0.5 past the half so that it
    // showed as 1.
    player()->SetLife(false);
    world.Tick(kStep);
    EXPECT_EQ(score()->scoreText->text, "0");
    score()->SetScoreCount(1.5f);
    world.Tick(kStep);
    EXPECT_EQ(score()->scoreText->text, "2");
}

TEST_F(GameFlow, PausingStopsTheGameAndResumingGoesOnFromWhereItWas) {
    StartGame();
    Run(2.0);
    const float scoreBefore = score()->ScoreCount();
    const float playerY = player()->transform().position().y;
    // The tap puts a move in progress, so the pause has something to freeze halfway.
    TapPlayField();
    pause()->ValidateStateGame();
    EXPECT_EQ(world.time().timeScale, 0);
    EXPECT_FALSE(pause()->isPlaying);
    EXPECT_EQ(pause()->button->sprite, pause()->playButton);
    const float pausedScore = score()->ScoreCount();
    const float pausedY = player()->transform().position().y;
    const int objects = general()->countObjects;
    // Thirty seconds is longer than the 20 s before the first level-up, so a clock that kept
    // running would show in the speed as well as in the score.
    Run(30);
    EXPECT_EQ(score()->ScoreCount(), pausedScore);
    EXPECT_EQ(player()->transform().position().y, pausedY) << "the move stands still";
    EXPECT_EQ(general()->countObjects, objects);
    EXPECT_FLOAT_EQ(general()->ObjectVelocity(), 3.2f) << "no level-up while paused";
    pause()->ValidateStateGame();
    EXPECT_EQ(world.time().timeScale, 1);
    EXPECT_EQ(pause()->button->sprite, pause()->pauseButton);
    Run(1.0);
    EXPECT_GT(score()->ScoreCount(), pausedScore);
    EXPECT_GT(player()->transform().position().y, playerY);
    EXPECT_GT(pausedScore, scoreBefore);
}

TEST_F(GameFlow, EveryWayOutOfAPausedGameGivesTheTimeBack) {
    struct Case {
        const char* what;
        void (*out)(GameFlow&);
    };
    const std::vector<Case> cases = {
        {"the manager's RestoreTime (home button, back key, game over)",
         [](GameFlow& t) { t.manager()->RestoreTime(); }},
        {"the play field turned off", [](GameFlow& t) { t.Object("Canvas/Game")->SetActive(false); }},
        {"the scene unloaded",
         [](GameFlow& t) {
             t.world.UnloadSceneAsync("Elevator");
             t.world.FlushEndOfFrame();
         }},
    };
    // Only the first case needs to load the scene. Later ones turn the play field off and on to
    // get a fresh game.
    for (const Case& c : cases) {
        if (!world.GetScene("Elevator"))
            StartGame();
        else {
            Object("Canvas/Game")->SetActive(false);
            manager()->EnableGame();
        }
        // ValidateStateGame toggles, so calling it on a game already paused would resume it.
        if (pause()->isPlaying) pause()->ValidateStateGame();
        ASSERT_EQ(world.time().timeScale, 0) << c.what;
        c.out(*this);
        EXPECT_EQ(world.time().timeScale, 1) << c.what;
        // Applies after the play field was turned off: the pause state and the button picture must
        // be reset along with the time scale.
        if (world.GetScene("Elevator") && !Object("Canvas/Game")->activeSelf()) {
            manager()->EnableGame();
            EXPECT_TRUE(pause()->isPlaying) << c.what << ": the next game starts unpaused";
            EXPECT_EQ(pause()->button->sprite, pause()->pauseButton) << c.what;
        }
    }
}

TEST_F(GameFlow, TheManagerSwitchesInItsOrder) {
    ASSERT_NE(Load(), nullptr);
    manager()->EnableGame();
    // Drops the switches made by loading and by the first EnableGame, so the journal holds only
    // what follows.
    journal.lines.clear();
    manager()->EnableGameOver();
    EXPECT_TRUE(journal.lines.empty());
    // The panel waits 0.3 s after the call, so the journal is still empty before this run and
    // filled after it.
    Run(0.31);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"on GameOver", "off Game"}));
    EXPECT_TRUE(Object("Canvas/BackGroundUI")->activeSelf());
    journal.lines.clear();
    manager()->EnableGame();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"on Game", "off GameOver"}));
    EXPECT_FALSE(Object("Canvas/BackGroundUI")->activeSelf());
    manager()->EnableStore();
    EXPECT_TRUE(Object("Canvas/Store")->activeSelf());
    manager()->EnableStart();
    for (const char* off : {"Canvas/Game", "Canvas/Store", "Canvas/GameOver", "Canvas/Settings",
                            "Canvas/HighScore", "Canvas/Tutorial"})
        EXPECT_FALSE(Object(off)->activeSelf()) << off;
    EXPECT_TRUE(Object("Canvas/Start")->activeSelf());
}

TEST_F(GameFlow, TheGameOverPanelShowsThisGameAndTheBest) {
    StartGame();
    StopGenerators();
    auto* over = Find<GameOver>();
    struct Case {
        float score;
        const char* now;
        const char* best;
    };
    // A game below the best leaves the old best; halves go to the even neighbour.
    const std::vector<Case> games = {{12.5f, "Resultado actual: 12", "Mejor Puntaje: 12"},
                                     {7, "Resultado actual: 7", "Mejor Puntaje: 12"},
                                     {13.5f, "Resultado actual: 14", "Mejor Puntaje: 14"}};
    for (const Case& g : games) {
        manager()->EnableGame();
        score()->SetScoreCount(g.score);
        // A living player would earn about 1.75 points in the 0.35 s before the panel is read, and
        // 12.5 would no longer be what it shows.
        player()->SetLife(false);
        manager()->EnableGameOver();
        Run(0.35);
        ASSERT_TRUE(over->gameObject().activeSelf());
        EXPECT_EQ(over->newScore->text, g.now);
        EXPECT_EQ(over->maxScore->text, g.best);
    }
    EXPECT_EQ(over->ValueMaxScore(), 14);
    diamonds()->SetCountDiamond(9);
    manager()->EnableHighScore();
    auto* best = Find<HighScore>();
    EXPECT_EQ(best->textMaxScore->text, "Máximo Puntaje: 14");
    EXPECT_EQ(best->textDiamond->text, "9");
}

TEST_F(GameFlow, TheBestScoreTakesTheEndedGameAtTheTouchNotWhenThePanelShows) {
    StartGame();
    StopGenerators();
    auto* over = Find<GameOver>();
    score()->SetScoreCount(90.5f);
    manager()->EnableGameOver();
    player()->SetLife(false);
    // A way out in the 0.3 s before the panel saves this value.
    EXPECT_FALSE(over->gameObject().activeSelf());
    // The best is stored rounded, 90.5 becoming 90, and already before any frame has run.
    EXPECT_EQ(over->ValueMaxScore(), 90);
    // The second touch of a double hit changes nothing, and the panel shows the same.
    manager()->EnableGameOver();
    Run(0.35);
    EXPECT_EQ(over->ValueMaxScore(), 90);
    EXPECT_EQ(over->maxScore->text, "Mejor Puntaje: 90");
    // A worse game does not lower it.
    manager()->EnableGame();
    score()->SetScoreCount(3);
    manager()->EnableGameOver();
    EXPECT_EQ(over->ValueMaxScore(), 90);
}

TEST_F(GameFlow, EveryPanelOpensFromEdgeOnWhenShown) {
    ASSERT_NE(Load(), nullptr);
    auto* panel = Find<Tutorial>();
    manager()->EnableTutorial();
    Run(0.3);
    // The turn goes from -90, edge-on, to 0, facing the viewer. Halfway is reached at about 0.3 s,
    // and the tolerance absorbs the frame granularity.
    EXPECT_NEAR(panel->transform().localEulerAngles().y, -45, 3);
    // Closed halfway: the next opening starts edge-on again.
    manager()->EnableStart();
    // No frame runs between closing and this check, so the angle has to be reset by the switch
    // itself and not by an animation.
    EXPECT_FLOAT_EQ(panel->transform().localEulerAngles().y, -90);
    manager()->EnableTutorial();
    Run(0.7);
    EXPECT_FLOAT_EQ(panel->transform().localEulerAngles().y, 0);
    panel->BuildAnimationPanelClose();
    Run(0.7);
    EXPECT_FLOAT_EQ(panel->transform().localEulerAngles().y, -90);
}

}  // namespace
}  // namespace elevator_test
