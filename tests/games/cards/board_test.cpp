/*
 * Plays rounds of the memory game through the controller and the cards, and checks the board, the
 * stars, the score and the win screen at chosen moments of simulated time. A round starts with
 * ChooseLevel, or with Deal when the memorising time should already be over; cards are then tapped
 * through ActivateCard, or FinishBoard finds all the pairs. The controller's matchPair counts the
 * pairs still to be found, so it falls to 0 on a finished board. Waits are placed a little before
 * and a little after an expected change, which keeps the checks clear of the 0.02 s step.
 */
#include <map>
#include <set>

#include "tests/games/cards/fixture.hpp"

using namespace cardstest;

namespace {

// A level's enum value is its number of pairs, so Easy, 3, needs 6 entries: three different
// pictures, each listed twice.
TEST_F(CardsTest, EasyFromAPoolOfThirtyDealsThreePicturesTwice) {
    game->ChooseLevel(DifficultLevel::Easy);
    ASSERT_EQ(game->imagesID.size(), 6u);
    std::map<std::string, int> times;
    for (const Sprite& s : game->imagesID) ++times[s.path];
    EXPECT_EQ(times.size(), 3u);
    for (const auto& [path, n] : times) EXPECT_EQ(n, 2) << path;

    Frames(1);  // the pictures reach the cards in the dealing routine
    const auto cards = Cards();
    ASSERT_EQ(cards.size(), 6u);
    std::map<int, int> ids;
    for (MainCard* c : cards) {
        ++ids[c->Id()];
        const Sprite& shown = c->cardFront->GetComponent<ui::Image>()->sprite;
        // The id has to agree with the picture on the card's own front, or two cards that look
        // alike could fail to match.
        EXPECT_EQ(c->Id(), PictureId(shown));
    }
    EXPECT_EQ(ids.size(), 3u);
    for (const auto& [id, n] : ids) EXPECT_EQ(n, 2) << id;
}

TEST_F(CardsTest, CardsLieFaceUpForTwoSecondsThenTurnOver) {
    game->ChooseLevel(DifficultLevel::Medium);
    const auto cards = Cards();
    ASSERT_EQ(cards.size(), 12u);
    for (MainCard* c : cards) EXPECT_TRUE(FaceUp(c));
    // A tap while the child memorises does nothing: the card shows its front.
    cards[0]->ActivateCard();
    EXPECT_FALSE(game->_firstRevealed);
    // At 2.1 s the memorising time is over but the 0.2 s turn is not, so the fronts still show. At
    // 2.3 s the turn is done.
    Wait(2.1);
    for (MainCard* c : cards) EXPECT_TRUE(FaceUp(c));
    Wait(0.2);
    for (MainCard* c : cards) EXPECT_TRUE(FaceDown(c));
    EXPECT_EQ(game->matchPair, 6);
    EXPECT_FLOAT_EQ(timer->StartingTime(), 90);
}

TEST_F(CardsTest, APairStaysFaceUpAndAMissTurnsBack) {
    Deal(DifficultLevel::Easy);
    Picks p = PickPair();
    p.a->ActivateCard();
    Frames(1);
    p.b->ActivateCard();
    // A miss is turned back within 0.75 s, as the second half of this test shows, so a full second
    // proves that the pair stays.
    Wait(1);
    EXPECT_TRUE(FaceUp(p.a));
    EXPECT_TRUE(FaceUp(p.b));
    EXPECT_EQ(game->matchPair, 2);
    EXPECT_TRUE(game->canReveal());

    // The third card must be face down, which rules out the pair just found, and must differ in
    // picture from p.other, so that the two make a miss.
    MainCard* third = nullptr;
    for (MainCard* c : Cards())
        if (c != p.other && FaceDown(c) && c->Id() != p.other->Id()) third = c;
    ASSERT_NE(third, nullptr);
    p.other->ActivateCard();
    Frames(1);
    third->ActivateCard();
    Wait(0.45);
    EXPECT_TRUE(FaceUp(p.other));
    EXPECT_TRUE(FaceUp(third));
    Wait(0.3);
    EXPECT_TRUE(FaceDown(p.other));
    EXPECT_TRUE(FaceDown(third));
    // A miss leaves the count of open pairs as it was.
    EXPECT_EQ(game->matchPair, 2);
}

TEST_F(CardsTest, AThirdCardWaitsWhileTwoAreTurned) {
    Deal(DifficultLevel::Easy);
    Picks p = PickPair();
    MainCard* second = nullptr;
    // p.a is kept out because it serves as the third card below. p.b may be chosen, since it does
    // not match p.other either.
    for (MainCard* c : Cards())
        if (c != p.other && c->Id() != p.other->Id() && c != p.a) second = c;
    p.other->ActivateCard();
    Frames(1);
    EXPECT_TRUE(BoardInteractable());
    second->ActivateCard();
    Frames(1);
    EXPECT_FALSE(game->canReveal());
    EXPECT_FALSE(BoardInteractable());
    // This tap comes while two cards are being compared and has to be dropped, not queued: after
    // the miss is settled p.a is still face down and no first card is recorded.
    p.a->ActivateCard();
    Wait(1);
    EXPECT_TRUE(FaceDown(p.a));
    EXPECT_FALSE(game->_firstRevealed);
    EXPECT_TRUE(BoardInteractable());
    EXPECT_EQ(game->matchPair, 3);
}

TEST_F(CardsTest, TheSameCardTappedTwiceInItsTurnIsNoPair) {
    Deal(DifficultLevel::Easy);
    MainCard* card = Cards()[0];
    card->ActivateCard();
    Frames(2);  // still inside its 0.2 s turn: the back is showing
    // The back still shows, so the tap is accepted and both handles name one card. Its id equals
    // itself, yet this must count as a miss: the card turns back and all 3 pairs stay open.
    card->ActivateCard();
    EXPECT_EQ(game->_firstRevealed.Get(), card);
    EXPECT_EQ(game->_secondRevealed.Get(), card);
    Wait(0.45);
    EXPECT_TRUE(FaceUp(card));
    Wait(0.3);
    EXPECT_TRUE(FaceDown(card));
    EXPECT_EQ(game->matchPair, 3);
}

TEST_F(CardsTest, FinishingEasyWithFiftySecondsLeftGivesThreeStarsAndNineHundred) {
    Deal(DifficultLevel::Easy);
    // FinishBoard runs 6 frames on Easy, at most 0.12 s, so the fractions leave room: 50.9 still
    // gives 50 whole seconds and 75.5 still shows as 01:15.
    timer->SetCurrentTime(50.9f);
    timer->SetAchieveTime(75.5f);
    FinishBoard();
    EXPECT_EQ(game->matchPair, 0);
    EXPECT_TRUE(timer->TimeStoped());
    // Despite its name, this field holds the whole seconds left on the clock.
    EXPECT_EQ(game->passedSeconds, 50);
    EXPECT_EQ(game->totalTime, 60);
    // 50 is above 60 - 60 / 5 = 48, which earns the third star. The score of 900 equals 50 seconds
    // x 3 stars x 6 cards.
    EXPECT_EQ(game->achieveStars, 3);
    EXPECT_EQ(game->_score, 900);
    EXPECT_EQ(game->AchieveStarts()[0], 3);
    EXPECT_EQ(game->achieveScore->text, "900");
    EXPECT_EQ(game->achieveTime->text, "01:15");
}

TEST_F(CardsTest, HardWithEightySecondsLeftGivesTwoStars) {
    // The stars are stored under the current level's index, so it is set to Hard's place, 2,
    // before the board is dealt.
    game->SetCurrentLevel(2);
    Deal(DifficultLevel::Hard);
    timer->SetCurrentTime(80.5f);
    FinishBoard();
    // Of 120 seconds, 80 is above half but not above 120 - 120 / 5 = 96, hence two stars. The
    // score again fits seconds x stars x cards: 80 x 2 x 18 = 2880.
    EXPECT_EQ(game->achieveStars, 2);
    EXPECT_EQ(game->_score, 2880);
    EXPECT_EQ(game->AchieveStarts()[2], 2);
}

TEST_F(CardsTest, ABoardFinishedAfterZeroGivesOneStarAndNoScore) {
    Deal(DifficultLevel::Easy);
    Wait(60);
    EXPECT_FLOAT_EQ(timer->CurrentTime(), 0);
    EXPECT_EQ(clockText->text, "00:00");
    EXPECT_FALSE(winScreen->activeSelf());  // the countdown never ends a level
    FinishBoard();
    EXPECT_EQ(game->achieveStars, 1);
    EXPECT_EQ(game->_score, 0);
    EXPECT_EQ(game->achieveScore->text, "0");
}

// Measured from the end of FinishBoard, the cards go between 0.95 and 1.05 s, the win screen is up
// by 1.35 s, and one more star shows after each further half second.
TEST_F(CardsTest, WinSequenceHidesTheBoardThenShowsTheStarsOneByOne) {
    Deal(DifficultLevel::Easy);
    timer->SetCurrentTime(55);
    FinishBoard();
    GameObject* stars = game->starts.Get();
    const auto cards = Cards();
    Wait(0.95);
    EXPECT_TRUE(cards[0]->gameObject().activeSelf());
    Wait(0.1);
    EXPECT_FALSE(cards[0]->gameObject().activeSelf());
    EXPECT_FALSE(winScreen->activeSelf());
    Wait(0.3);
    EXPECT_TRUE(winScreen->activeSelf());
    for (int s = 0; s < 3; ++s) EXPECT_FALSE(stars->GetChild(s)->activeSelf());
    for (int s = 0; s < 3; ++s) {
        Wait(0.5);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(stars->GetChild(k)->activeSelf(), k <= s) << "after star " << s;
    }
}

// The win screen's Next button can be tapped while its stars still come in.
TEST_F(CardsTest, StarsStillComingStopWhenTheNextLevelIsSetUp) {
    Deal(DifficultLevel::Easy);
    timer->SetCurrentTime(55);
    FinishBoard();
    // Late enough for the first star and too early for the second, so the sequence is cut off in
    // the middle.
    Wait(1.3 + 0.6);
    GameObject* stars = game->starts.Get();
    ASSERT_TRUE(stars->GetChild(0)->activeSelf());
    winScreen->SetActive(false);
    game->NextLevel();
    // The two remaining stars would need about one second more, so 1.5 s would reveal a sequence
    // that had kept running. The check reads each star's own switch, so the hidden win screen does
    // not mask it.
    Wait(1.5);
    EXPECT_FALSE(stars->GetChild(1)->activeSelf());
    EXPECT_FALSE(stars->GetChild(2)->activeSelf());
}

TEST_F(CardsTest, APoorerCompletionReplacesTheStoredStars) {
    Deal(DifficultLevel::Easy);
    timer->SetCurrentTime(55);
    FinishBoard();
    ASSERT_EQ(game->AchieveStarts()[0], 3);
    // Lets the win sequence, which takes just under 3 s, come to its end before the restart.
    Wait(3);
    game->RestarGame();
    Wait(2.5);
    // 10 of 60 seconds is not above half, so this round earns one star, and the stored 3 is
    // overwritten, not kept as a best result.
    timer->SetCurrentTime(10);
    FinishBoard();
    EXPECT_EQ(game->AchieveStarts()[0], 1);
}

TEST_F(CardsTest, NextLevelRunsEasyToExtremeAndBackLeavingMasterOut) {
    struct Case {
        int from;
        int to;
        DifficultLevel level;
    } cases[] = {
        {0, 1, DifficultLevel::Medium},
        {3, 4, DifficultLevel::Extreme},
        {4, 0, DifficultLevel::Easy},
        {5, 0, DifficultLevel::Easy},
    };
    for (const Case& c : cases) {
        game->SetCurrentLevel(c.from);
        game->NextLevel();
        EXPECT_EQ(game->CurrentLevel(), c.to) << "from " << c.from;
        EXPECT_EQ(game->difficult, c.level) << "from " << c.from;
        // The boards are looked up by number of pairs, not by level index: Extreme is index 4 but
        // key 16.
        EXPECT_EQ(game->parentCard.Get(), game->gridLayoutDifficult[static_cast<int>(c.level)].Get());
        // The old board is hidden, so only the new one is dealt.
        EXPECT_EQ(Cards().size(), 2u * static_cast<std::size_t>(c.level)) << "from " << c.from;
        Frames(1);
    }
}

TEST_F(CardsTest, ResetGameRestartsAStoppedCountdownAndClearsTheTurn) {
    Deal(DifficultLevel::Easy);
    Cards()[0]->ActivateCard();
    timer->SetTimeStoped(true);
    game->ResetGame();
    EXPECT_FALSE(game->_firstRevealed);
    EXPECT_EQ(game->achieveStars, 0);
    EXPECT_FALSE(timer->TimeStoped());
    EXPECT_FLOAT_EQ(timer->CurrentTime(), 60);
    Wait(1);
    // The tolerance of 0.05 covers a difference of two steps either way.
    EXPECT_NEAR(timer->CurrentTime(), 59, 0.05);
    EXPECT_NEAR(timer->AchieveTime(), 1, 0.05);
}

TEST_F(CardsTest, AnEmptyBoardIsFilledFromTheCardTemplateAndAMissingOneDealsNothing) {
    // No template file here: the board stays empty, and an empty board deals nothing.
    GameObject* empty = world->CreateObject("Empty", root);
    empty->AddComponent<ui::CanvasGroup>();
    empty->AddComponent<ui::GridLayoutGroup>()->constraintCount = 3;
    for (int l : {3, 6, 9, 14, 16, 25})
        for (std::size_t i = 0; i < game->gridLayoutDifficult[l]->childCount(); ++i)
            world->Destroy(game->gridLayoutDifficult[l]->GetChild(i));
    // Destroyed children stay in the list until the end of the frame. That is why the loops above
    // can count upwards, and why this flush is needed before the boards are really empty.
    world->FlushEndOfFrame();
    game->gridLayoutDifficult[3] = empty;
    game->originalCard = ObjectTemplate{"cards_NoSuchCard"};
    game->ChooseLevel(DifficultLevel::Easy);
    EXPECT_TRUE(game->cardsCollection.empty());
    EXPECT_TRUE(game->imagesID.empty());
    Wait(3);
}

TEST_F(CardsTest, DestroyCardsEmptiesTheBoard) {
    Deal(DifficultLevel::Easy);
    GameObject* board = game->parentCard.Get();
    game->DestroyCards();
    EXPECT_TRUE(game->cardsCollection.empty());
    // The cards are switched off at once but remain children until the next frame, so both states
    // are checked in turn.
    for (std::size_t i = 0; i < board->childCount(); ++i) EXPECT_FALSE(board->GetChild(i)->activeSelf());
    Frames(1);
    EXPECT_EQ(board->childCount(), 0u);
}

}  // namespace
