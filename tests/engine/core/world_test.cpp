/*
 * Checks the world's clock, object lookup, transforms and random numbers through small scenes
 * built in code. The clock tests drive Tick by hand and read a Counter component, which tells
 * fixed steps from frames. The Finding fixture builds a fresh tree with one inactive branch for
 * each test that uses it, and the transform tests compare against positions worked out from
 * anchors, rotation and scale.
 */
#include <gtest/gtest.h>

#include "engine/core/world.hpp"

using engine::GameObject;
using engine::World;

namespace {

class Counter : public engine::Component {
public:
    int fixed = 0;
    int frames = 0;
    void FixedUpdate() override { ++fixed; }
    void Update() override { ++frames; }
};
// Adds nothing, and exists so that a search for Counter can be seen to match a derived type.
class Special : public Counter {};

TEST(Time, FixedStepsFollowTheAccumulatorAtTheDefaultStep) {
    World world;
    world.CreateScene("Test");
    auto* c = world.CreateObject("O")->AddComponent<Counter>();
    EXPECT_FLOAT_EQ(world.time().fixedDeltaTime, 0.02f);
    // Sixty frames of 1/60 s make one second, which holds 1 / 0.02 = 50 fixed steps. A frame is
    // shorter than a step, so at least ten frames run none and their time has to carry over.
    for (int i = 0; i < 60; ++i) world.Tick(1.0 / 60.0);
    EXPECT_EQ(c->frames, 60);
    EXPECT_EQ(c->fixed, 50);
    EXPECT_NEAR(world.time().time, 1.0, 1e-9);
}

TEST(Time, TimeScaleZeroStopsFixedStepsAndTimeButNotFrames) {
    World world;
    world.CreateScene("Test");
    auto* c = world.CreateObject("O")->AddComponent<Counter>();
    world.time().timeScale = 0;
    // Unscaled time still gains 10 * 0.1 = 1 s, which is how a pause can be told from a world that
    // is not ticking.
    for (int i = 0; i < 10; ++i) world.Tick(0.1);
    EXPECT_EQ(c->fixed, 0);
    EXPECT_EQ(c->frames, 10);
    EXPECT_EQ(world.time().time, 0.0);
    EXPECT_NEAR(world.time().unscaledTime, 1.0, 1e-9);
}

TEST(Time, HalfTimeScaleHalvesDeltaAndFixedSteps) {
    World world;
    world.CreateScene("Test");
    auto* c = world.CreateObject("O")->AddComponent<Counter>();
    world.time().timeScale = 0.5f;
    // Each frame counts for 0.04 * 0.5 = 0.02 s, exactly one default fixed step, so ten frames
    // give ten steps.
    for (int i = 0; i < 10; ++i) world.Tick(0.04);
    EXPECT_EQ(c->fixed, 10);
    EXPECT_FLOAT_EQ(world.time().deltaTime, 0.02f);
}

TEST(Time, LongStallIsCutToTheMaximumDelta) {
    World world;
    // Only a third of a second of the 5 s is counted, which bounds the fixed steps a single long
    // frame can cause.
    world.Tick(5.0);
    EXPECT_NEAR(world.time().time, 1.0 / 3.0, 1e-6);
}

// The tree is UIMenu with the children Background, which holds Character, and Hidden, which is
// inactive. The plain Counter sits on Character and the Special on Hidden, so active-only searches
// see just the first.
struct Finding : testing::Test {
    World world;
    GameObject *menu = nullptr, *background = nullptr, *character = nullptr, *hidden = nullptr;
    Finding() {
        world.CreateScene("Test");
        menu = world.CreateObject("UIMenu");
        background = world.CreateObject("Background", menu);
        character = world.CreateObject("Character", background);
        hidden = world.CreateObject("Hidden", menu);
        hidden->AddComponent<Special>();
        hidden->SetActive(false);
        character->AddComponent<Counter>();
    }
};

TEST_F(Finding, ByNameAndPathActiveOnly) {
    EXPECT_EQ(world.Find("Character"), character);
    EXPECT_EQ(world.Find("UIMenu/Background/Character"), character);
    // A leading slash is accepted and gives the same result as the path without it.
    EXPECT_EQ(world.Find("/UIMenu/Background/Character"), character);
    EXPECT_EQ(world.Find("Hidden"), nullptr);
    EXPECT_EQ(world.Find("UIMenu/Hidden"), nullptr);
    EXPECT_EQ(world.Find("UIMenu/Nope"), nullptr);
    EXPECT_EQ(menu->Find("Background/Character"), character);
    EXPECT_EQ(menu->Find("Hidden"), hidden) << "a child path from an object finds inactive children";
    EXPECT_EQ(menu->GetChild(1), hidden);
    EXPECT_EQ(character->Path(), "UIMenu/Background/Character");
}

TEST_F(Finding, ByTypeWithAndWithoutInactive) {
    EXPECT_EQ(world.FindObjectOfType<Special>(), nullptr);
    EXPECT_NE(world.FindObjectOfType<Special>(true), nullptr);
    EXPECT_EQ(world.FindObjectsOfType<Counter>().size(), 1u);
    EXPECT_EQ(world.FindObjectsOfType<Counter>(true).size(), 2u) << "derived types count as their base";
}

TEST_F(Finding, ReparentingKeepsTheWorldPosition) {
    background->transform().SetLocalPosition({100, 50, 0});
    character->transform().SetLocalPosition({10, 10, 0});
    const engine::Vec3 before = character->transform().position();
    // Background was moved by (100, 50) and Hidden was not, so keeping the local (10, 10) would
    // shift the object. SetParent has to recompute the local position instead.
    character->SetParent(hidden);
    EXPECT_FALSE(character->activeInHierarchy());
    const engine::Vec3 after = character->transform().position();
    EXPECT_NEAR(after.x, before.x, 1e-4);
    EXPECT_NEAR(after.y, before.y, 1e-4);
    // Character is now under an inactive parent, so neither Counter is active in the hierarchy.
    EXPECT_EQ(world.FindObjectsOfType<Counter>().size(), 0u);
}

TEST(Transform, AnchorsPivotAndSizeFollowTheParentRect) {
    World world;
    world.CreateScene("Test");
    GameObject* canvas = world.CreateObject("Canvas");
    canvas->transform().SetSizeDelta({1080, 1920});
    GameObject* panel = world.CreateObject("Panel", canvas);
    auto& t = panel->transform();
    // Stretched across the top half, 20 units of margin each side.
    t.SetAnchorMin({0, 0.5f});
    t.SetAnchorMax({1, 1});
    // The size delta is added to the span between the anchors: 1080 - 40 = 1040 wide, and half of
    // 1920 plus 0 = 960 high. The centre of the top half lies at 960 / 2 = 480 above the parent's
    // centre.
    t.SetSizeDelta({-40, 0});
    t.SetAnchoredPosition({0, 0});
    EXPECT_FLOAT_EQ(t.size().x, 1040);
    EXPECT_FLOAT_EQ(t.size().y, 960);
    EXPECT_FLOAT_EQ(t.localPosition().y, 480);
    // Corner anchor with a corner pivot.
    GameObject* badge = world.CreateObject("Badge", canvas);
    auto& b = badge->transform();
    b.SetAnchorMin({1, 1});
    b.SetAnchorMax({1, 1});
    b.SetPivot({1, 1});
    b.SetSizeDelta({100, 100});
    // The corner is at (540, 960) from the canvas centre, and the offset of -10 on each axis gives
    // (530, 950).
    b.SetAnchoredPosition({-10, -10});
    EXPECT_FLOAT_EQ(b.localPosition().x, 530);
    EXPECT_FLOAT_EQ(b.localPosition().y, 950);
    // A parent resize keeps the anchored position, so the badge stays in its corner.
    canvas->transform().SetSizeDelta({1920, 1080});
    EXPECT_FLOAT_EQ(b.localPosition().x, 950);
    // Setting the local position works back to the anchored one: the corner is now at x = 960, so
    // 0 - 960 = -960.
    b.SetLocalPosition({0, 0, 5});
    EXPECT_FLOAT_EQ(b.anchoredPosition().x, -960);
    EXPECT_FLOAT_EQ(b.localPosition().z, 5);
}

TEST(Transform, WorldPositionThroughRotationAndScale) {
    World world;
    world.CreateScene("Test");
    GameObject* parent = world.CreateObject("P");
    parent->transform().SetLocalPosition({100, 0, 0});
    parent->transform().SetLocalEulerAngles({0, 0, 90});
    parent->transform().SetLocalScale({2, 2, 1});
    GameObject* child = world.CreateObject("C", parent);
    // Scaling by 2 gives (20, 0), the quarter turn makes it (0, 20), and the parent's offset gives
    // (100, 20).
    child->transform().SetLocalPosition({10, 0, 0});
    const engine::Vec3 p = child->transform().position();
    EXPECT_NEAR(p.x, 100, 1e-4);
    EXPECT_NEAR(p.y, 20, 1e-4);
    // The way back undoes those steps in reverse: (-100, 0) from the parent, turned back to (0,
    // 100), then halved to (0, 50).
    child->transform().SetPosition({0, 0, 0});
    EXPECT_NEAR(child->transform().localPosition().y, 50, 1e-4);
    // A half turn about the vertical axis mirrors x.
    const auto m = engine::Mat4::TRS({0, 0, 0}, {0, 180, 0}, {1, 1, 1});
    EXPECT_NEAR(m.TransformPoint({1, 0, 0}).x, -1, 1e-6);
}

TEST(Random, SeededSequencesRepeatAndStayInRange) {
    engine::Random a(42), b(42);
    for (int i = 0; i < 1000; ++i) {
        // Both generators must be asked in the same order, or their sequences fall out of step.
        // The integer range excludes its upper end, while the float range below is allowed to
        // reach it.
        const int x = a.Range(15, 30);
        EXPECT_EQ(x, b.Range(15, 30));
        EXPECT_GE(x, 15);
        EXPECT_LT(x, 30);
        const float f = a.Range(-1.0f, 1.0f);
        EXPECT_EQ(f, b.Range(-1.0f, 1.0f));
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    EXPECT_EQ(a.Range(5, 5), 5) << "an empty range returns its minimum";
}

TEST(Random, IntegerRangeReachesEveryValue) {
    engine::Random r(7);
    std::vector<int> seen(6, 0);
    // Each of the six values is expected about 1000 times, so the floor of 800 leaves room for
    // chance, and the fixed seed makes the counts repeatable.
    for (int i = 0; i < 6000; ++i) ++seen[static_cast<std::size_t>(r.Range(0, 6))];
    for (int n : seen) EXPECT_GT(n, 800);
}

}  // namespace
