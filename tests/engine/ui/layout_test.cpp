/*
 * Builds small trees of rects under the canvas, runs a frame and compares where the grid and
 * vertical layout groups put the children with positions worked out by hand. Canvas coordinates
 * have their origin at the centre with y pointing up, so a 400 x 400 board at {0, 0} runs from
 * -200 to 200 both ways. Each test calls Start before it builds anything and Frame before it
 * measures; a setting changed later needs another Frame to take effect.
 */
#include <vector>

#include "tests/engine/ui/fixture.hpp"

using namespace zbtest;

TEST_F(UiTest, GridPlacesActiveChildrenInFixedColumns) {
    Start();
    GameObject* board = Rect("Board", canvas, {0, 0}, {400, 400});
    auto* grid = board->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 80};
    grid->spacing = {10, 20};
    // The order is left, right, top, bottom: the sums below add 5 to x and take 7 off y.
    grid->padding = {5, 0, 7, 0};
    grid->constraint = GridConstraint::FixedColumnCount;
    grid->constraintCount = 3;
    std::vector<GameObject*> cards;
    for (int i = 0; i < 8; ++i) cards.push_back(Rect("Card", board, {0, 0}, {10, 10}));
    cards[2]->SetActive(false);  // skipped: the next card takes its cell
    Frame();
    // The board's upper-left corner is at (-200, 200).
    int k = 0;
    for (GameObject* c : cards) {
        if (!c->activeSelf()) continue;
        // k counts active cards only, so cards[3] has k = 2 and is expected in column 2 of row 0.
        const int col = k % 3, row = k / 3;
        const Vec2 at = CanvasPositionOf(*c);
        // The step is cell plus spacing, and half a cell leads to the centre. For k = 4 that gives
        // x = -200 + 5 + 110 + 50 = -35 and y = 200 - 7 - 100 - 40 = 53.
        EXPECT_NEAR(at.x, -200 + 5 + col * 110 + 50, 1e-3) << "card " << k;
        EXPECT_NEAR(at.y, 200 - 7 - row * 100 - 40, 1e-3) << "card " << k;
        EXPECT_EQ(c->transform().size(), (Vec2{100, 80}));
        ++k;
    }
}

TEST_F(UiTest, GridAlignsTheBlockOfCellsItUses) {
    Start();
    GameObject* board = Rect("Board", canvas, {0, 0}, {400, 400});
    auto* grid = board->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 100};
    grid->constraint = GridConstraint::FixedColumnCount;
    grid->constraintCount = 3;
    struct Case {
        TextAnchor alignment;
        Vec2 first;  // centre of the first of two cells
    } cases[] = {
        {TextAnchor::UpperLeft, {-150, 150}},
        {TextAnchor::MiddleCenter, {-50, 0}},
        {TextAnchor::LowerRight, {50, -150}},
    };
    GameObject* a = Rect("A", board, {0, 0}, {1, 1});
    Rect("B", board, {0, 0}, {1, 1});
    // Two cells make a block 200 wide although three columns are allowed. Centred, it spans -100
    // to 100 and the first cell sits at -50; counting the empty column would give -100.
    for (const auto& c : cases) {
        grid->childAlignment = c.alignment;
        Frame();
        const Vec2 at = CanvasPositionOf(*a);
        EXPECT_NEAR(at.x, c.first.x, 1e-3) << static_cast<int>(c.alignment);
        EXPECT_NEAR(at.y, c.first.y, 1e-3) << static_cast<int>(c.alignment);
    }
}

TEST_F(UiTest, GridWithoutConstraintFillsTheWidth) {
    Start();
    GameObject* board = Rect("Board", canvas, {0, 0}, {350, 400});
    auto* grid = board->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 100};
    grid->spacing = {10, 0};
    std::vector<GameObject*> cells;
    for (int i = 0; i < 4; ++i) cells.push_back(Rect("Cell", board, {0, 0}, {1, 1}));
    Frame();
    // Three cells of 100 with 10 between fit in 350; the fourth starts the next row.
    EXPECT_NEAR(CanvasPositionOf(*cells[2]).x, -175 + 220 + 50, 1e-3);
    EXPECT_NEAR(CanvasPositionOf(*cells[3]).x, -175 + 50, 1e-3);
    EXPECT_NEAR(CanvasPositionOf(*cells[3]).y, 200 - 150, 1e-3);
}

TEST_F(UiTest, VerticalLayoutStacksChildrenTopToBottom) {
    Start();
    GameObject* list = Rect("List", canvas, {0, 0}, {300, 600});
    auto* v = list->AddComponent<VerticalLayoutGroup>();
    v->spacing = 10;
    v->padding = {10, 30, 20, 5};
    v->childAlignment = TextAnchor::UpperCenter;
    const float heights[] = {50, 100, 30};
    std::vector<GameObject*> items;
    for (float h : heights) items.push_back(Rect("Item", list, {0, 0}, {100, h}));
    Frame();
    // Inner width 260 starting 10 in from the left edge at -150: centred children sit at x = -10.
    float top = 300 - 20;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Vec2 at = CanvasPositionOf(*items[i]);
        EXPECT_NEAR(at.x, -10, 1e-3) << i;
        EXPECT_NEAR(at.y, top - heights[i] / 2, 1e-3) << i;
        top -= heights[i] + 10;
    }

    v->childControlWidth = true;
    v->fitHeightToContent = true;
    // The hidden item must give up both its height and its spacing, so the list shrinks to 115
    // with one gap left.
    items[1]->SetActive(false);
    Frame();
    EXPECT_FLOAT_EQ(items[0]->transform().size().x, 260);
    EXPECT_FLOAT_EQ(list->transform().size().y, 20 + 50 + 10 + 30 + 5);
    EXPECT_NEAR(CanvasPositionOf(*items[2]).y, CanvasPositionOf(*items[0]).y - 25 - 10 - 15, 1e-3);
}

TEST_F(UiTest, VerticalLayoutCanShareTheHeight) {
    Start();
    GameObject* list = Rect("List", canvas, {0, 0}, {200, 320});
    auto* v = list->AddComponent<VerticalLayoutGroup>();
    v->spacing = 10;
    v->childControlHeight = true;
    v->childForceExpandHeight = true;
    std::vector<GameObject*> items;
    // Two gaps leave 300 of the 320, so each child grows from 5 to 100.
    for (int i = 0; i < 3; ++i) items.push_back(Rect("Item", list, {0, 0}, {100, 5}));
    Frame();
    for (GameObject* o : items) EXPECT_FLOAT_EQ(o->transform().size().y, 100);
    EXPECT_NEAR(CanvasPositionOf(*items[2]).y, -160 + 50, 1e-3);
}
