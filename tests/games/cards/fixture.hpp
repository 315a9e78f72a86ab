/*
 * Gives every card test a fresh world with a complete game in it, and the helpers to play it.
 * SetUp fills in the controller's fields while the root object is inactive and switches the root
 * on last, so the game wakes fully wired. Time moves only through Frames and Wait, and Deal and
 * FinishBoard are built on them. Cards reads the controller's current collection, so its result
 * changes with each deal.
 */
#pragma once
// A memory-card game built in code: six boards whose cards are made inactive (so they come out
// face up when the game enables them), a countdown, a star row and a win screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/widgets.hpp"
#include "games/cards/card_pieces.hpp"
#include "games/cards/game_controller.hpp"
#include "games/cards/register.hpp"

namespace cardstest {

using namespace engine;

inline void RegisterOnce() {
    // A static local is initialised once per process, so the types are registered a single time
    // although SetUp runs for each test.
    static bool done = [] {
        RegisterCardsTypes();
        return true;
    }();
    (void)done;
}

class CardsTest : public ::testing::Test {
protected:
    static constexpr double kStep = 0.02;

    void SetUp() override {
        RegisterOnce();
        world = std::make_unique<World>();
        // A fixed seed makes each test deal the same board on every run.
        world->random().Seed(7);
        world->CreateScene("Test");
        root = world->CreateObject("Cards");
        root->SetActive(false);  // the game wakes once its fields are in place, as after a load
        game = root->AddComponent<GameController>();
        resize = root->AddComponent<AutoResizeGrid>();
        // The largest board needs 25 different pictures, so a pool of 30 covers every level.
        for (int i = 0; i < 30; ++i) game->images.push_back(Sprite{"art/cards/face" + std::to_string(i) + ".svg"});

        GameObject* clock = world->CreateObject("Clock", root);
        clockText = clock->AddComponent<ui::Text>();
        timer = clock->AddComponent<CountDownTimer>();
        timer->countdownText = clockText;
        game->countDownTimer = timer;

        winScreen = world->CreateObject("Win", root);
        winScreen->SetActive(false);
        game->winScreen = winScreen;
        game->achieveTime = world->CreateObject("Time", winScreen)->AddComponent<ui::Text>();
        game->achieveScore = world->CreateObject("Score", winScreen)->AddComponent<ui::Text>();
        GameObject* stars = world->CreateObject("Stars", winScreen);
        for (int i = 0; i < 3; ++i) world->CreateObject("Star", stars);
        game->starts = stars;

        // Pairs per board, which are also the keys of the controller's board table. The array of
        // fields below runs in the same order.
        const int levels[] = {3, 6, 9, 14, 16, 25};
        Handle<GameObject>* fields[] = {&game->gridLayoutEasy,     &game->gridLayoutMedium,  &game->gridLayoutHard,
                                        &game->gridLayoutVeryHard, &game->gridLayoutExtreme, &game->gridLayoutMaster};
        for (int l = 0; l < 6; ++l) {
            GameObject* board = world->CreateObject("Board" + std::to_string(levels[l]), root);
            board->transform().SetSizeDelta({1000, 1500});
            board->AddComponent<ui::CanvasGroup>();
            board->AddComponent<ui::GridLayoutGroup>()->constraintCount = levels[l] > 9 ? 5 : 3;
            // Two cards per pair: 6 on the smallest board and 50 on the largest.
            for (int c = 0; c < 2 * levels[l]; ++c) MakeCard(board);
            *fields[l] = board;
        }
        root->SetActive(true);
    }
    // Destroys the world with its objects, so the raw pointers below are of no use after this.
    void TearDown() override { world.reset(); }

    MainCard* MakeCard(GameObject* board) {
        GameObject* card = world->CreateObject("Card", board);
        // Switched off before MainCard is added, so the card wakes only when the game enables it,
        // when both of its faces are already set.
        card->SetActive(false);
        GameObject* back = world->CreateObject("Back", card);
        GameObject* front = world->CreateObject("Front", card);
        front->AddComponent<ui::Image>();
        auto* mc = card->AddComponent<MainCard>();
        mc->cardBack = back;
        mc->cardFront = front;
        return mc;
    }

    // The board dealt by the last set-up, in dealing order.
    std::vector<MainCard*> Cards() const {
        std::vector<MainCard*> out;
        // Handles of destroyed cards test false and are left out, so the result can be shorter
        // than the collection.
        for (const auto& h : game->cardsCollection)
            if (h) out.push_back(h.Get());
        return out;
    }
    // Both faces are checked, so a card showing both or neither counts as neither face down nor
    // face up.
    static bool FaceDown(const MainCard* c) { return c->cardBack->activeSelf() && !c->cardFront->activeSelf(); }
    static bool FaceUp(const MainCard* c) { return !c->cardBack->activeSelf() && c->cardFront->activeSelf(); }

    // Two cards of one pair and one card of another picture.
    struct Picks {
        MainCard* a;
        MainCard* b;
        MainCard* other;
    };
    // Needs a dealt board with at least two pictures, because it compares the cards' ids.
    // ADD_FAILURE is used since the ASSERT macros cannot return a value; the test carries on with
    // null cards.
    Picks PickPair() const {
        auto cards = Cards();
        for (MainCard* a : cards)
            for (MainCard* b : cards)
                if (a != b && a->Id() == b->Id())
                    for (MainCard* o : cards)
                        if (o->Id() != a->Id()) return {a, b, o};
        ADD_FAILURE() << "no pair on the board";
        return {nullptr, nullptr, nullptr};
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Tick(kStep);
    }
    void Wait(double seconds) { world->Advance(seconds, kStep); }
    // Sets a level up and waits until its cards lie face down.
    void Deal(DifficultLevel level) {
        game->ChooseLevel(level);
        // Two seconds of memorising and a 0.2 s turn fit in 2.5 s with some room to spare.
        Wait(2.5);
    }
    // Finds every pair of the board, a frame between cards as a child's taps would have.
    void FinishBoard() {
        auto cards = Cards();
        for (std::size_t i = 0; i < cards.size(); ++i) {
            // Cards must already lie face down, or they are passed over. The second card of a
            // found pair may still show its back while it turns, but its partner lies earlier in
            // the list, so the search from i + 1 finds nothing and it is not tapped again.
            if (!FaceDown(cards[i])) continue;
            for (std::size_t j = i + 1; j < cards.size(); ++j)
                if (cards[j]->Id() == cards[i]->Id()) {
                    cards[i]->ActivateCard();
                    Frames(1);
                    cards[j]->ActivateCard();
                    Frames(1);
                    break;
                }
        }
    }
    // Looks at the Easy board only, so it is meaningful only after an Easy deal.
    bool BoardInteractable() const { return game->gridLayoutEasy->GetComponent<ui::CanvasGroup>()->interactable; }

    std::unique_ptr<World> world;
    GameObject* root = nullptr;
    GameController* game = nullptr;
    AutoResizeGrid* resize = nullptr;
    CountDownTimer* timer = nullptr;
    ui::Text* clockText = nullptr;
    GameObject* winScreen = nullptr;
};

}  // namespace cardstest
