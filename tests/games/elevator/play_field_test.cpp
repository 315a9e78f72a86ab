/*
 * Checks the play field's pieces against each other: the player's taps and stops, the objects that
 * slide in after a warning sign, the falling fruits and what happens when they touch. Tests that
 * need the generators let them run on the simulated clock; the others stop them and place objects
 * by hand, then run a frame so the touch is noticed. The list of sliding pieces is set before the
 * scene loads, because the scene is built from it. The recurring waits are 1.5 s before the first
 * warning, 0.7 s from a warning to its object and 3 s until that object's turn ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "tests/games/elevator/elevator_fixture.hpp"

namespace elevator_test {
namespace {

class PlayField : public ElevatorScene {
  protected:
    void StartGame() {
        ASSERT_NE(Load(), nullptr);
        manager()->EnableGame();
        world.Tick(kStep);
    }
    Image* playerImage() const { return player()->playerImage.Get(); }
    // A world position, to be compared with the world position of the player's picture and not
    // with local ones.
    Vec3 StopPosition(int i) const {
        return player()->points[static_cast<std::size_t>(i)]->transform().position();
    }
    // Puts an object out on the play field at a canvas position of the play field.
    void PutOut(ObjectsGame* o, Vec3 at) {
        // Two things are involved: the object that is switched on and the picture that is moved.
        // The position is local, in canvas units.
        o->ObjectGame()->SetActive(true);
        o->ImageObjectGame()->transform().SetLocalPosition(at);
    }
    // Local, like the position PutOut takes, so passing it on places an object right on the
    // player.
    Vec3 PlayerSpot() const { return player()->transform().localPosition(); }
};

TEST_F(PlayField, TheInstallerHandsEveryPieceItsCollaborators) {
    ASSERT_NE(Load(), nullptr);
    Player* p = player();
    for (ObjectsGame* o : sliding()) {
        EXPECT_EQ(o->player, p);
        EXPECT_EQ(o->playerLife, p);
        EXPECT_EQ(o->playAudio, Find<Sounds>());
    }
    // The default list holds an enemy at 0, a diamond at 1 and a thief at 2; other tests rely on
    // these indices, and the casts here confirm the two that need a special type.
    auto* enemy = dynamic_cast<Enemy*>(sliding()[0]);
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->managerGameOver, manager());
    auto* thief = dynamic_cast<Item*>(sliding()[2]);
    ASSERT_NE(thief, nullptr);
    EXPECT_EQ(thief->countDiamonds, diamonds());
    // Each object's sound is taken when it is created: when the play field is first shown.
    manager()->EnableGame();
    EXPECT_EQ(enemy->mySound.Get(), Find<Sounds>()->obstacleAudio.Get());
    EXPECT_EQ(thief->mySound.Get(), Find<Sounds>()->diamondAudio.Get());

    // The arrays list every piece in scene order, the same order in both.
    GeneratorGeneral* g = general();
    ASSERT_EQ(g->objectsSceneObjects.size(), slidingList.size());
    ASSERT_EQ(g->objectImages.size(), slidingList.size());
    for (std::size_t i = 0; i < slidingList.size(); ++i) {
        // The generators use one index for both arrays, so a different order would pair an object
        // with another one's picture.
        EXPECT_EQ(g->objectsSceneObjects[i], sliding()[i]);
        EXPECT_EQ(g->objectImages[i], sliding()[i]);
    }
    ASSERT_EQ(fruitGenerator()->objectFruits.size(), 2u);
    EXPECT_EQ(fruitGenerator()->imageFruits[1], fruits()[1]);
    // Each fruit knows every sliding object, which it needs to remove the one it meets.
    EXPECT_EQ(fruits()[0]->objectGame.size(), slidingList.size());
    EXPECT_EQ(g->moveSignal, Find<SignalObject>());
    auto* level = Find<LevelUp>();
    EXPECT_EQ(level->objectVelocity, g);
    EXPECT_EQ(level->timeDelayFruit, fruitGenerator());
    EXPECT_EQ(level->durationMovePlayer, p);
    EXPECT_EQ(level->timeSignalEnable, Find<SignalObject>());
    ASSERT_EQ(dataGame()->buys.size(), 4u);
    EXPECT_EQ(dataGame()->buys[3], skin(3));
    EXPECT_EQ(Find<PurchaseVerifier>()->imagePlayer, p);
    EXPECT_EQ(skin(2)->savaBuy, dataGame());
    EXPECT_EQ(Find<Settings>()->saveMusic, dataGame());
}

TEST_F(PlayField, TapsClimbToTheTopStopThenWalkBackDown) {
    StartGame();
    StopGenerators();
    // There are four stops, 0 to 3. The direction turns at each end, so the tap after stop 3 leads
    // to 2 and the one after stop 0 leads to 1.
    const std::vector<int> expected = {1, 2, 3, 2, 1, 0, 1};
    for (int stop : expected) {
        TapPlayField();
        EXPECT_EQ(player()->positions, stop);
        // Outlasts both the 0.4 s block and the 0.5 s move, so the picture has arrived and the
        // next tap is accepted.
        Run(0.6);
        const Vec3 at = playerImage()->transform().position();
        EXPECT_NEAR(at.x, StopPosition(stop).x, 0.01);
        EXPECT_NEAR(at.y, StopPosition(stop).y, 0.01) << "stop " << stop;
    }
}

TEST_F(PlayField, TapsAreBlockedForAMomentAfterEachTap) {
    StartGame();
    StopGenerators();
    TapPlayField();
    EXPECT_EQ(player()->positions, 1);
    EXPECT_FALSE(player()->imageClick->raycastTarget);
    // A double tap and a tap in the middle of the block go nowhere.
    TapPlayField();
    Run(0.25);
    TapPlayField();
    EXPECT_EQ(player()->positions, 1);
    Run(0.1);
    TapPlayField();
    EXPECT_EQ(player()->positions, 2);
    // The block (0.4 s) ends before the move (0.5 s): the next move starts where the player is.
    Run(0.41);
    // The picture is still on its way from stop 1 to stop 2, below stop 2.
    const float between = playerImage()->transform().position().y;
    EXPECT_LT(between, StopPosition(2).y);
    TapPlayField();
    EXPECT_EQ(player()->positions, 3);
    Run(0.05);
    // A move that began again from stop 1 would put the picture below this height instead of above
    // it.
    EXPECT_GT(playerImage()->transform().position().y, between);
    Run(0.6);
    EXPECT_NEAR(playerImage()->transform().position().y, StopPosition(3).y, 0.01);
}

TEST_F(PlayField, ADeadPlayerIgnoresTapsAndTheNextGameTakesThemAgain) {
    StartGame();
    StopGenerators();
    TapPlayField();
    // The game ends inside the tap's block: the routine that would let taps in is stopped.
    player()->SetLife(false);
    Object("Canvas/Game")->SetActive(false);
    Object("Canvas/Game")->SetActive(true);
    EXPECT_TRUE(player()->Life());
    EXPECT_TRUE(player()->imageClick->raycastTarget);
    player()->SetLife(false);
    // Taps reach the picture again at this point, as checked above, so it is the missing life and
    // not the block that makes this one do nothing.
    TapPlayField();
    EXPECT_EQ(player()->positions, 1);
    player()->SetLife(true);
    TapPlayField();
    EXPECT_EQ(player()->positions, 2) << "the stop index carries over from one game to the next";
}

// Stands between the generator and the sign, writing down each warning.
struct SignalRecorder : engine::Component, IMoveSignal {
    struct Warning {
        Vec3 point;
        bool verifySide;
        int object, lane;
        bool objectOut;
    };
    // The real receiver, to which each warning is passed on. Both this and the generator must be
    // set before the first warning, since they are used without a check.
    engine::Handle<IMoveSignal> sign;
    GeneratorGeneral* generator = nullptr;
    std::vector<Warning> warnings;
    void SignalObjectGenerated(Vec3 point, bool verifySide, Image* imageObject) override {
        // During the call countObjects is the index of the object being announced and numberRandom
        // its lane, so both are read here and not after the run.
        const auto index = static_cast<std::size_t>(generator->countObjects);
        warnings.push_back({point, verifySide, generator->countObjects, generator->numberRandom,
                            generator->objectsSceneObjects[index]->ObjectGame()->activeSelf()});
        sign->SignalObjectGenerated(point, verifySide, imageObject);
    }
};

TEST_F(PlayField, ObjectsFromEachEdgeTakeLanesOnTheirSideAfterTheirSign) {
    // The setting takes effect when the scene loads, so it has to come before StartGame. One
    // object from each edge gives both sides an equal share of warnings.
    slidingList = {{Sliding::Diamond, false}, {Sliding::Diamond, true}};
    StartGame();
    player()->playerGO->GetComponent<engine::physics::BoxCollider2D>()->SetEnabled(false);
    GeneratorGeneral* g = general();
    // Shorter than the level-up's lower bound of 2.2, where the rule leaves it alone, so the
    // rounds stay short for the whole run.
    g->timeDelay = 0.5f;
    SignalRecorder& recorder = *world.CreateObject("SignalRecorder")->AddComponent<SignalRecorder>();
    recorder.sign = g->moveSignal;
    recorder.generator = g;
    // The recorder took the old receiver first. In the other order it would hold itself and call
    // itself without end.
    g->moveSignal = &recorder;
    // Forty rounds of 1.2 s after the first wait of 1.5 s make 49.5 s. A level-up on the way
    // shortens the lead, which can only add rounds, so at least 39 is a lower limit. Around twenty
    // warnings a side give each of its three lanes a chance to come up.
    Run(1.5 + 40 * (0.7 + 0.5));
    ASSERT_GE(recorder.warnings.size(), 39u);
    std::set<int> right, left;
    for (const auto& w : recorder.warnings) {
        const bool fromLeft = slidingList[static_cast<std::size_t>(w.object)].fromLeft;
        (fromLeft ? left : right).insert(w.lane);
        EXPECT_EQ(w.verifySide, fromLeft);
        EXPECT_FALSE(w.objectOut) << "the warning comes before the object";
        const Vec3 lane = g->pointsOrigin[static_cast<std::size_t>(w.lane)]->transform().localPosition();
        EXPECT_EQ(w.point.x, lane.x);
        EXPECT_EQ(w.point.y, lane.y);
    }
    // Lanes 0 to 2 belong to the right edge and 3 to 5 to the left, so the sets must not mix.
    EXPECT_EQ(right, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(left, (std::set<int>{3, 4, 5}));
}

TEST_F(PlayField, TheSignShowsTheObjectsPicture600UnitsInFromTheLane) {
    StartGame();
    StopGenerators();
    auto* sign = Find<SignalObject>();
    Image* diamond = sliding()[1]->ImageObjectGame();
    diamond->sprite = {"art/elevator/diamond.svg"};
    sign->SignalObjectGenerated({-820, 200, 0}, true, diamond);
    // Inwards depends on the side: -820 + 600 is -220 from the left, and 820 - 600 is 220 from the
    // right. The height stays that of the lane.
    EXPECT_EQ(sign->transform().localPosition().x, -220);
    EXPECT_EQ(sign->transform().localPosition().y, 200);
    EXPECT_EQ(sign->imageSignal->sprite, diamond->sprite);
    sign->SignalObjectGenerated({820, -600, 0}, false, diamond);
    EXPECT_EQ(sign->transform().localPosition().x, 220);
    EXPECT_EQ(sign->transform().localPosition().y, -600);
}

TEST_F(PlayField, AnObjectSlidesInwardsFromItsEdgeAtTheSlidingSpeed) {
    for (bool fromLeft : {false, true}) {
        slidingList = {{Sliding::Diamond, fromLeft}};
        // The edge is fixed when the scene is built, so the second round has to unload it and load
        // it again with the new list. The flush completes the unloading first.
        if (world.GetScene("Elevator")) {
            world.UnloadSceneAsync("Elevator");
            world.FlushEndOfFrame();
        }
        StartGame();
        player()->playerGO->GetComponent<engine::physics::BoxCollider2D>()->SetEnabled(false);
        // The first wait and the sign's lead, plus 0.1 s so that the object is already out and
        // moving.
        Run(1.5 + 0.7 + 0.1);
        Image* image = sliding()[0]->ImageObjectGame();
        ASSERT_TRUE(image->isActiveAndEnabled());
        const float x0 = image->transform().position().x;
        Frames(30);
        // The speed is 3.2 world units a second, turned into canvas units by kUnits. Objects from
        // the left move towards positive x.
        const float expected = (fromLeft ? 1 : -1) * 3.2f * kUnits * 30 * static_cast<float>(kStep);
        EXPECT_NEAR(image->transform().position().x - x0, expected, 1.0f) << (fromLeft ? "left" : "right");
    }
}

TEST_F(PlayField, OnAWideScreenObjectsStillComeFromBeyondItsEdgesAndCrossItInTheSameTime) {
    // A landscape screen: the canvas keeps 1920 units of height and is 3,413 wide.
    world.screen().SetSize(1920, 1080);
    for (bool fromLeft : {false, true}) {
        slidingList = {{Sliding::Diamond, fromLeft}};
        if (world.GetScene("Elevator")) {
            world.UnloadSceneAsync("Elevator");
            world.FlushEndOfFrame();
        }
        StartGame();
        const float width = world.screen().canvasSize().x;
        ASSERT_GT(width, 3000);
        // The lanes are laid out for a canvas 1080 wide. Here the scale is 3413 / 1080, about
        // 3.16, so a lane at 820 moves out to about 2591, beyond the half width of 1707.
        const float scale = width / 1080;
        player()->playerGO->GetComponent<engine::physics::BoxCollider2D>()->SetEnabled(false);
        auto* sign = Find<SignalObject>();
        Run(1.5 + 0.7 + 0.02);
        Image* image = sliding()[0]->ImageObjectGame();
        ASSERT_TRUE(image->isActiveAndEnabled());
        const float x0 = image->transform().localPosition().x;
        // Out beyond the edge it comes from, as far out as on a portrait screen, its sign as far in.
        EXPECT_GT(std::abs(x0), width / 2) << (fromLeft ? "left" : "right");
        EXPECT_LE(std::abs(x0), 820 * scale + 1);
        // The object has already slid a little since it came out, so 40 units of the narrow layout
        // are allowed for that.
        EXPECT_GT(std::abs(x0), 780 * scale) << "a few frames in from its lane";
        EXPECT_NEAR(std::abs(sign->transform().localPosition().x), (820 - 600) * scale, 1);
        Frames(30);
        // The speed grows by the same factor as the distance, which keeps the crossing time equal.
        const float expected = (fromLeft ? 1 : -1) * 3.2f * kUnits * scale * 30 * static_cast<float>(kStep);
        EXPECT_NEAR(image->transform().localPosition().x - x0, expected, 1.0f) << (fromLeft ? "left" : "right");
    }
}

TEST_F(PlayField, AfterTheLastObjectTheListStartsAgainWithAllObjectsOff) {
    StartGame();
    player()->playerGO->GetComponent<engine::physics::BoxCollider2D>()->SetEnabled(false);
    GeneratorGeneral* g = general();
    // Three rounds of 3.7 s after 1.5 s end at 12.6 s. This stops at 12.4 s with the third object
    // still out, and the next run passes the end.
    Run(1.5 + 3 * (0.7 + 3.0) - 0.2);
    EXPECT_EQ(g->countObjects, 2);
    EXPECT_TRUE(sliding()[2]->ObjectGame()->activeSelf());
    Run(0.3);
    EXPECT_EQ(g->countObjects, 0);
    for (ObjectsGame* o : sliding()) EXPECT_FALSE(o->ObjectGame()->activeSelf());
}

TEST_F(PlayField, AnEnemyEndsTheGameOnItsFirstTouch) {
    StartGame();
    StopGenerators();
    journal.lines.clear();
    // Switched on but 400 units to the side, which shows that being out is not enough and that
    // only a touch ends the game.
    PutOut(sliding()[0], PlayerSpot() + Vec3{400, 0, 0});
    world.Tick(kStep);
    EXPECT_TRUE(player()->Life()) << "no touch yet";
    PutOut(sliding()[0], PlayerSpot());
    world.Tick(kStep);
    EXPECT_FALSE(player()->Life());
    EXPECT_FALSE(sliding()[0]->ObjectGame()->activeSelf());
    // The panel follows the touch after 0.3 s: still hidden at 0.25 s, shown at 0.35 s.
    Run(0.25);
    EXPECT_FALSE(Object("Canvas/GameOver")->activeSelf());
    Run(0.1);
    EXPECT_TRUE(Object("Canvas/GameOver")->activeSelf());
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"on GameOver", "off Game"}));
}

TEST_F(PlayField, ADiamondCountsAndAThiefTakesOneOnlyWhenThereIsOne) {
    StartGame();
    StopGenerators();
    ObjectsGame* diamond = sliding()[1];
    ObjectsGame* thief = sliding()[2];
    // With no diamonds the thief is not used up and passes on.
    PutOut(thief, PlayerSpot());
    world.Tick(kStep);
    EXPECT_EQ(diamonds()->CountDiamond(), 0);
    EXPECT_TRUE(thief->ObjectGame()->activeSelf());
    // Taken off by hand, otherwise it would still lie on the player and take the diamond that
    // comes next.
    thief->ObjectGame()->SetActive(false);

    PutOut(diamond, PlayerSpot());
    world.Tick(kStep);
    EXPECT_EQ(diamonds()->CountDiamond(), 1);
    EXPECT_FALSE(diamond->ObjectGame()->activeSelf());
    // The count changes at the touch, while the text is given one more frame to follow.
    Frames(1);
    EXPECT_EQ(diamonds()->textDiamonds->text, "1");

    PutOut(thief, PlayerSpot());
    world.Tick(kStep);
    EXPECT_EQ(diamonds()->CountDiamond(), 0);
    EXPECT_FALSE(thief->ObjectGame()->activeSelf());
    EXPECT_TRUE(player()->Life());
}

TEST_F(PlayField, AFruitThatMeetsASlidingObjectRemovesBoth) {
    StartGame();
    StopGenerators();
    ObjectsGame* diamond = sliding()[1];
    Fruit* fruit = fruits()[0];
    // Well away from the player, so that a diamond gained could only come from a wrongly handled
    // fruit.
    const Vec3 away{-300, 300, 0};
    PutOut(diamond, away);
    fruit->ObjectFruit()->SetActive(true);
    // The two pictures are 100 units apart and still overlap, so their centres need not meet.
    fruit->ImageFruit()->transform().SetLocalPosition(away + Vec3{0, 100, 0});
    world.Tick(kStep);
    EXPECT_FALSE(fruit->ObjectFruit()->activeSelf());
    EXPECT_FALSE(diamond->ObjectGame()->activeSelf());
    EXPECT_EQ(diamonds()->CountDiamond(), 0);
    // A fruit on the player is nothing to either.
    fruits()[1]->ObjectFruit()->SetActive(true);
    fruits()[1]->ImageFruit()->transform().SetLocalPosition(PlayerSpot());
    world.Tick(kStep);
    EXPECT_TRUE(fruits()[1]->ObjectFruit()->activeSelf());
    EXPECT_TRUE(player()->Life());
}

TEST_F(PlayField, FruitsDropAtTheirPointsAndFallShownOrNot) {
    StartGame();
    player()->playerGO->GetComponent<engine::physics::BoxCollider2D>()->SetEnabled(false);
    // A sliding object would remove a fruit it met, so the objects' generator is silenced and the
    // fruits fall undisturbed.
    general()->SetEnabled(false);
    general()->StopAllRoutines();
    Run(3.5 + kStep);
    GeneratorFruits* g = fruitGenerator();
    Fruit* first = fruits()[0];
    ASSERT_TRUE(first->ObjectFruit()->activeSelf());
    const Vec3 drop = g->pointsOrigin[static_cast<std::size_t>(g->numberRandom)]->transform().localPosition();
    EXPECT_NEAR(first->transform().localPosition().x, drop.x, 0.01);
    const float y0 = first->transform().position().y;
    // The second fruit is not out yet but falls as well; its drop point only counts once its turn
    // comes.
    const float hidden0 = fruits()[1]->transform().position().y;
    Frames(60);
    // Sixty frames are one second, at a fruit speed of 4 units a second, downwards.
    EXPECT_NEAR(first->transform().position().y - y0, -4 * kUnits, 2.0f);
    EXPECT_NEAR(fruits()[1]->transform().position().y - hidden0, -4 * kUnits, 2.0f);
    // Four seconds after the drop, the 3 s until the next fruit are over: the first is put away
    // and the second is out.
    Run(3);
    EXPECT_FALSE(first->ObjectFruit()->activeSelf());
    EXPECT_TRUE(fruits()[1]->ObjectFruit()->activeSelf());
    EXPECT_EQ(g->countObjects, 1);
}

TEST_F(PlayField, WhenThePlayerDiesNoNewObjectsOrFruitsComeOut) {
    StartGame();
    player()->playerGO->GetComponent<engine::physics::BoxCollider2D>()->SetEnabled(false);
    // The first object came out at 2.2 s and the first fruit at 3.5 s, so both loops are in the
    // middle of a turn when the player dies.
    Run(4.0);
    player()->SetLife(false);
    const int objects = general()->countObjects;
    const int fruitsOut = fruitGenerator()->countObjects;
    // Long enough for several more turns, so a count higher by just one proves that the loops
    // ended.
    Run(20);
    EXPECT_EQ(general()->countObjects, objects + 1) << "the object out is finished, then the loop ends";
    EXPECT_EQ(fruitGenerator()->countObjects, fruitsOut + 1);
    for (ObjectsGame* o : sliding()) EXPECT_FALSE(o->ObjectGame()->activeSelf());
    // The next game starts them again.
    Object("Canvas/Game")->SetActive(false);
    Object("Canvas/Game")->SetActive(true);
    Run(1.5 + 0.8);
    // The list goes on from where the last game left it, so the object is looked up through the
    // current index.
    EXPECT_TRUE(sliding()[static_cast<std::size_t>(general()->countObjects)]->ObjectGame()->activeSelf());
}

TEST_F(PlayField, TheWarningFadesInStaysAndFadesOut) {
    StartGame();
    StopGenerators();
    auto* sign = Find<SignalObject>();
    Image* diamond = sliding()[1]->ImageObjectGame();
    diamond->color = {0.5f, 1, 0.25f, 1};
    sign->SignalObjectGenerated({-820, 200, 0}, true, diamond);
    Frames(1);
    EXPECT_TRUE(sign->imageSignal->enabled());
    // The sign's colour passes through 8-bit channels: 0.5 of 255 is 127.5, stored as 128, which
    // gives about 0.502 and not 0.5.
    EXPECT_NEAR(sign->imageSignal->color.r, 128.0f / 255, 1e-4);
    EXPECT_LT(sign->imageSignal->color.a, 0.5f);
    Run(0.45);
    const float shown = sign->imageSignal->color.a;
    EXPECT_GT(shown, 0.9f);
    // Up for its display time, then fading out over the object that comes.
    Run(0.4);
    // About 0.85 s after the warning, past the 0.7 s lead, so in a game the object is already
    // sliding in under the fading sign.
    EXPECT_TRUE(sign->imageSignal->enabled());
    EXPECT_LT(sign->imageSignal->color.a, shown);
    Run(0.3);
    // Once the fade is over the picture itself is disabled, not merely left transparent.
    EXPECT_FALSE(sign->imageSignal->enabled());
}

}  // namespace
}  // namespace elevator_test
