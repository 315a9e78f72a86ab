/*
 * Checks how box colliders on game objects turn into OnCollisionEnter2D calls. The fixture owns a
 * World with a physics system; a test places boxes, ticks the world and then reads what the
 * Recorder components wrote down. Counts add up over a whole test, so a later expectation includes
 * the contacts that came before it. Further tests check the world-space box a collider computes
 * from its transform chain, and the collider's fields as they are set from scene data.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/meta/registry.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/types.hpp"

namespace engine::physics {
namespace {

// Remembers every contact it is told about.
struct Recorder : Component {
    std::vector<Handle<GameObject>> others;
    std::vector<Component*> colliders;
    int* tally = nullptr;  // outlives the recorder
    void OnCollisionEnter2D(const Collision2D& c) override {
        // For tests in which this recorder is freed with its object: the count survives in a
        // variable of the test.
        if (tally) ++*tally;
        others.emplace_back(c.gameObject);
        colliders.push_back(c.collider);
    }
    std::size_t count() const { return others.size(); }
};

class Contacts : public ::testing::Test {
protected:
    void SetUp() override {
        world.CreateScene("Test");
        physics = &world.AddSystem<PhysicsSystem>(world);
    }

    // The box is centred on the given point and turned about z. The collider goes on first and the
    // Recorder second, so whatever a test adds later comes behind that Recorder. With the default
    // size the edges lie 50 units from the centre, and two unturned boxes side by side overlap
    // when their centres are less than 100 apart.
    GameObject* Box(const std::string& name, Vec2 at, Vec2 size = {100, 100}, float degrees = 0) {
        GameObject* o = world.CreateObject(name);
        o->transform().SetPosition({at.x, at.y, 0});
        o->transform().SetEulerAngles({0, 0, degrees});
        o->AddComponent<BoxCollider2D>()->size = size;
        o->AddComponent<Recorder>();
        return o;
    }
    static Recorder& Hits(GameObject* o) { return *o->GetComponent<Recorder>(); }
    static void MoveTo(GameObject* o, float x, float y = 0) { o->transform().SetPosition({x, y, 0}); }
    // Several steps after a change give a repeated report the chance to show up, which a single
    // step would miss.
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) world.Tick(0.02);
    }

    World world;
    PhysicsSystem* physics = nullptr;
};

TEST_F(Contacts, MovingIntoEachOtherReportsOnceToEveryEnabledComponentOfBoth) {
    GameObject* a = Box("A", {0, 0});
    GameObject* b = Box("B", {400, 0});
    auto* second = a->AddComponent<Recorder>();
    auto* disabled = a->AddComponent<Recorder>();
    disabled->SetEnabled(false);

    // B comes in by 20 units a step. The edges meet at x = 100 and the boxes clearly overlap from
    // x = 80 on, so the last steps already check that a lasting overlap stays quiet.
    for (float x = 400; x >= 20; x -= 20) {
        MoveTo(b, x);
        Step();
    }
    Step(50);  // staying overlapped reports nothing more

    ASSERT_EQ(Hits(a).count(), 1u);
    EXPECT_EQ(Hits(a).others[0].Get(), b);
    EXPECT_EQ(Hits(a).colliders[0], b->GetComponent<BoxCollider2D>());
    ASSERT_EQ(Hits(b).count(), 1u);
    EXPECT_EQ(Hits(b).others[0].Get(), a);
    EXPECT_EQ(Hits(b).colliders[0], a->GetComponent<BoxCollider2D>());
    EXPECT_EQ(second->count(), 1u);
    EXPECT_EQ(disabled->count(), 0u);
}

// A contact is reported where it starts, so a second report needs a gap in between. A's running
// count goes 1, 1, 2, 3.
TEST_F(Contacts, SeparatingAndTouchingAgainReportsAgain) {
    GameObject* a = Box("A", {0, 0});
    GameObject* b = Box("B", {50, 0});
    Step(3);
    ASSERT_EQ(Hits(a).count(), 1u);

    MoveTo(b, 105);  // just apart, still inside the broad phase's margins
    Step(3);
    EXPECT_EQ(Hits(a).count(), 1u);
    MoveTo(b, 95);
    Step(3);
    EXPECT_EQ(Hits(a).count(), 2u);
    EXPECT_EQ(Hits(b).count(), 2u);

    MoveTo(b, 3000);
    Step();
    MoveTo(b, 0);
    Step();
    EXPECT_EQ(Hits(a).count(), 3u);
}

TEST_F(Contacts, OneBigJumpOntoTheOtherReports) {
    GameObject* a = Box("A", {0, 0});
    GameObject* b = Box("B", {-5000, 4000});
    Step(3);
    MoveTo(b, 10, -10);
    Step();
    EXPECT_EQ(Hits(a).count(), 1u);
    EXPECT_EQ(Hits(b).count(), 1u);
}

struct OverlapCase {
    const char* name;
    Vec2 sizeA;
    float degreesA;
    Vec2 atB;
    Vec2 sizeB;
    float degreesB;
    bool touches;
};

class Overlap : public Contacts, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(Overlap, ReportsOnlyBoxesThatReallyOverlap) {
    const OverlapCase& c = GetParam();
    GameObject* a = Box("A", {0, 0}, c.sizeA, c.degreesA);
    Box("B", c.atB, c.sizeB, c.degreesB);
    Step(2);
    EXPECT_EQ(Hits(a).count(), c.touches ? 1u : 0u);
}

// At 45 degrees the 400 by 20 bar has bounds reaching (200 + 10) * 0.707 = 148.5 units each way,
// which contain the small box spanning 100 to 140. The small box's centre (120, -120) is still
// 169.7 units from the bar's long axis, far more than the bar's half width of 10 plus the box's
// corner reach of 28.3. In the quarter turn the 300 unit side points along y and ends at 150,
// while B starts at 130.
INSTANTIATE_TEST_SUITE_P(
    Boxes, Overlap,
    ::testing::Values(
        OverlapCase{"OneUnitApart", {100, 100}, 0, {101, 0}, {100, 100}, 0, false},
        OverlapCase{"OneUnitDeep", {100, 100}, 0, {99, 0}, {100, 100}, 0, true},
        OverlapCase{"CornerToCornerApart", {100, 100}, 0, {101, 101}, {100, 100}, 0, false},
        // The bar's axis-aligned bounds hold the small box, the bar itself passes far from it.
        OverlapCase{"RotatedBarMissesBoxInsideItsBounds", {400, 20}, 45, {120, -120}, {40, 40}, 0, false},
        OverlapCase{"RotatedBarCrossesBox", {400, 20}, 45, {100, 100}, {40, 40}, 0, true},
        OverlapCase{"BothRotatedMiss", {400, 20}, 45, {120, -120}, {400, 20}, 45, false},
        // Turned by 45 degrees, the corner reaches 70.7 units out; unturned it would stop at 50.
        OverlapCase{"RotatedCornerReaches", {100, 100}, 45, {115, 0}, {100, 100}, 0, true},
        OverlapCase{"QuarterTurnSwapsTheAxes", {300, 20}, 90, {0, 140}, {20, 20}, 0, true}),
    [](const auto& param) { return std::string(param.param.name); });

// Switching a collider off removes its body and ends the touch with it. Switching it on counts as
// a new touch although neither box has moved.
TEST_F(Contacts, DisablingAColliderEndsTheTouchAndEnablingStartsANewOne) {
    GameObject* a = Box("A", {0, 0});
    GameObject* b = Box("B", {50, 0});
    auto* collider = b->GetComponent<BoxCollider2D>();
    Step();
    ASSERT_EQ(Hits(a).count(), 1u);

    collider->SetEnabled(false);
    EXPECT_EQ(physics->bodyCount(), 1u);  // released at once, not at the next step
    Step(3);
    EXPECT_EQ(Hits(a).count(), 1u);
    collider->SetEnabled(true);
    Step();
    EXPECT_EQ(Hits(a).count(), 2u);
    EXPECT_EQ(Hits(b).count(), 2u);

    // Off and on again between two steps is still a new start.
    collider->SetEnabled(false);
    collider->SetEnabled(true);
    Step();
    EXPECT_EQ(Hits(a).count(), 3u);
}

// An object is inactive through its parent as well, and then has no body. B overlaps A from the
// start, yet nothing is reported until the parent is switched on.
TEST_F(Contacts, InactiveObjectsTakeNoContacts) {
    GameObject* a = Box("A", {0, 0});
    GameObject* parent = world.CreateObject("Parent");
    parent->SetActive(false);
    GameObject* b = Box("B", {0, 0});
    b->SetParent(parent);
    MoveTo(b, 30);
    Step(5);
    EXPECT_EQ(Hits(a).count(), 0u);
    EXPECT_EQ(physics->bodyCount(), 1u);

    parent->SetActive(true);
    Step();
    EXPECT_EQ(Hits(a).count(), 1u);
    EXPECT_EQ(Hits(b).count(), 1u);

    b->SetActive(false);
    Step(2);
    b->SetActive(true);
    Step();
    EXPECT_EQ(Hits(a).count(), 2u);
}

// The two boxes share a centre and overlap fully. Both have a body, but a pair that belongs to one
// object is not reported.
TEST_F(Contacts, TwoCollidersOnOneObjectDoNotTouchEachOther) {
    GameObject* a = Box("A", {0, 0});
    a->AddComponent<BoxCollider2D>()->size = {50, 50};
    Step(3);
    EXPECT_EQ(Hits(a).count(), 0u);
    EXPECT_EQ(physics->bodyCount(), 2u);
}

TEST_F(Contacts, ABoxThatGrowsWhileTouchingDoesNotStartAgain) {
    GameObject* a = Box("A", {0, 0});
    GameObject* b = Box("B", {80, 0});
    Step();
    ASSERT_EQ(Hits(a).count(), 1u);
    for (int i = 1; i <= 20; ++i) {
        // The scale runs from 1.05 to 2, so B's left edge goes from 80 - 52.5 = 27.5 to 80 - 100 =
        // -20 and stays inside A, whose right edge is at 50.
        const float s = 1.0f + 0.05f * static_cast<float>(i);
        b->transform().SetLocalScale({s, s, 1});
        Step();
    }
    EXPECT_EQ(Hits(a).count(), 1u);
    // And a box scaled down off the other does stop touching.
    b->transform().SetLocalScale({0.2f, 0.2f, 1});
    // At scale 0.2 B spans 70 to 90, clear of A's edge at 50. Back at scale 1 its left edge is at
    // 30 and the touch starts anew.
    Step();
    b->transform().SetLocalScale({1, 1, 1});
    Step();
    EXPECT_EQ(Hits(a).count(), 2u);
}

// Destroys an object from inside its contact hook, either as a request or for real right away.
struct Destroyer : Component {
    bool destroyOther = false;
    // When set, the object is freed while the hook is still running; otherwise the request waits
    // for the end of the frame.
    bool flushNow = false;
    int calls = 0;
    void OnCollisionEnter2D(const Collision2D& c) override {
        // Counted first, because the flush below may free this component and the field with it.
        ++calls;
        world().Destroy(destroyOther ? c.gameObject : &gameObject());
        if (flushNow) world().FlushEndOfFrame();
    }
};

TEST_F(Contacts, DestroyingObjectsInsideTheHookIsSafe) {
    // A touches B and C in the same step; A's first contact frees A before the rest is delivered.
    GameObject* a = Box("A", {0, 0});
    // B and C each overlap A by 40 units but lie 20 units apart from one another, so there are two
    // pairs, both with A.
    GameObject* b = Box("B", {60, 0});
    GameObject* c = Box("C", {-60, 0});
    a->AddComponent<Destroyer>()->flushNow = true;
    Handle<GameObject> ha = a;
    Step();
    EXPECT_FALSE(ha);
    // Whoever was told before A went may have heard of it; nobody hears of it afterwards.
    EXPECT_LE(Hits(b).count() + Hits(c).count(), 1u);
    EXPECT_EQ(physics->bodyCount(), 2u);

    // A destroy requested from the hook takes effect at the end of the frame and frees the body;
    // the doomed object still hears of the contact that doomed it.
    GameObject* d = Box("D", {0, 1000});
    auto* eater = d->AddComponent<Destroyer>();
    eater->destroyOther = true;
    GameObject* e = Box("E", {2000, 1000});
    int heard = 0;
    Hits(e).tally = &heard;
    Handle<GameObject> he = e;
    Step();
    MoveTo(e, 30, 1000);
    Step();
    EXPECT_EQ(eater->calls, 1);
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(he);
    EXPECT_EQ(physics->bodyCount(), 3u);
    Step(3);
    EXPECT_EQ(eater->calls, 1);
    EXPECT_EQ(Hits(d).count(), 1u);
}

// Takes its own object out of the game at its first contact, as a picked-up piece does.
struct Vanisher : Component {
    int calls = 0;
    void OnCollisionEnter2D(const Collision2D&) override {
        ++calls;
        gameObject().SetActive(false);
    }
};

// Two pairs start in one step. The first leaves A inactive, and the second is then dropped for
// both of its sides. Which of B and C comes first is left open, hence the sum.
TEST_F(Contacts, AnObjectSwitchedOffByAnEarlierContactHearsNoLaterOne) {
    GameObject* a = Box("A", {0, 0});
    GameObject* b = Box("B", {60, 0});
    GameObject* c = Box("C", {-60, 0});
    auto* vanisher = a->AddComponent<Vanisher>();
    Step();
    EXPECT_EQ(vanisher->calls, 1);
    EXPECT_EQ(Hits(a).count(), 1u);
    EXPECT_EQ(Hits(b).count() + Hits(c).count(), 1u) << "the second pair went after A was gone";
}

// A Recorder without a collider hears nothing. Once the collider is added, the object overlaps A
// at the origin and the existing Recorder is told.
TEST_F(Contacts, ComponentsAndObjectsMadeAtRunTimeTakePart) {
    GameObject* a = Box("A", {0, 0});
    Step(2);
    GameObject* plain = world.CreateObject("Plain");
    auto* late = plain->AddComponent<Recorder>();
    Step(2);
    EXPECT_EQ(late->count(), 0u);
    plain->AddComponent<BoxCollider2D>();  // default rect, 100 x 100 at the origin
    Step();
    EXPECT_EQ(late->count(), 1u);
    EXPECT_EQ(Hits(a).count(), 1u);
}

// The system has to pick up colliders that were enabled before it was added. The fixture adds the
// system first, so this test builds its own World.
TEST(ContactsSetUp, CollidersEnabledBeforeTheSystemExistsTakePart) {
    World world;
    world.CreateScene("Test");
    GameObject* a = world.CreateObject("A");
    a->AddComponent<BoxCollider2D>();
    auto* hits = a->AddComponent<Recorder>();
    world.CreateObject("B")->AddComponent<BoxCollider2D>();
    auto& physics = world.AddSystem<PhysicsSystem>(world);
    world.Tick(0.02);
    EXPECT_EQ(physics.bodyCount(), 2u);
    EXPECT_EQ(hits->count(), 1u);
}

TEST_F(Contacts, AnEscapingErrorIsLoggedAndTheOtherComponentsStillHear) {
    struct Thrower : Component {
        void OnCollisionEnter2D(const Collision2D&) override { throw std::runtime_error("boom"); }
    };
    std::vector<std::string> errors;
    // The listener writes to a local by reference. It is removed ahead of the assertions, since a
    // failing ASSERT returns early and would leave it registered.
    const int listener = log::AddListener([&](log::Level level, std::string_view text) {
        if (level == log::Level::Error) errors.emplace_back(text);
    });
    // Put together by hand rather than with Box, so that the Thrower stands before the Recorder.
    GameObject* a = world.CreateObject("A");
    a->AddComponent<BoxCollider2D>();
    a->AddComponent<Thrower>();
    auto* after = a->AddComponent<Recorder>();
    GameObject* b = Box("B", {30, 0});
    Step();
    log::RemoveListener(listener);
    EXPECT_EQ(after->count(), 1u);
    EXPECT_EQ(Hits(b).count(), 1u);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
}

// A NaN scale gives no usable box. That is logged one time over three steps, and B takes part
// again once its transform is valid.
TEST_F(Contacts, AnUnusableTransformIsLoggedOnceAndLeavesTheBoxWhereItWas) {
    std::vector<std::string> errors;
    const int listener = log::AddListener([&](log::Level level, std::string_view text) {
        if (level == log::Level::Error) errors.emplace_back(text);
    });
    GameObject* a = Box("A", {0, 0});
    GameObject* b = Box("B", {500, 0});
    Step();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    b->transform().SetLocalScale({nan, 1, 1});
    Step(3);
    b->transform().SetLocalScale({1, 1, 1});
    MoveTo(b, 40);
    Step();
    log::RemoveListener(listener);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(Hits(a).count(), 1u);
}

// One transform chain and the box it should give. An empty size makes the collider take the
// transform's own rect, 200 by 50 in this test.
struct BoxCase {
    const char* name;
    Vec2 size;
    Vec2 offset;
    Vec2 pivot;
    Vec3 parentScale;
    float parentDegrees;
    float degrees;
    OrientedBox expected;
};

// With pivot (0, 0) the 200 by 50 rect extends from the pivot towards positive x and y, so an
// offset of 10 puts its centre at 1000 + 100 + 10 = 1110 and 500 + 25 = 525. An explicit size is
// centred on the pivot point instead. A parent scale of (2, 3) turns the offset 10 into 20 and the
// half sizes 20 and 30 into 40 and 90. Rotations of 30 and 60 degrees add up to 90, which turns
// the offset (10, 0) into (0, 10).
class WorldBoxes : public ::testing::TestWithParam<BoxCase> {};

// The box is asked for directly, with no physics system and no tick, so it must follow from the
// transforms and fields as they stand.
TEST_P(WorldBoxes, FollowTheWholeTransformChain) {
    const BoxCase& c = GetParam();
    World world;
    world.CreateScene("Test");
    GameObject* parent = world.CreateObject("Parent");
    parent->transform().SetPosition({1000, 500, 0});
    parent->transform().SetLocalScale(c.parentScale);
    parent->transform().SetLocalEulerAngles({0, 0, c.parentDegrees});
    GameObject* o = world.CreateObject("Box", parent);
    o->transform().SetSize({200, 50});
    o->transform().SetPivot(c.pivot);
    o->transform().SetLocalEulerAngles({0, 0, c.degrees});
    auto* collider = o->AddComponent<BoxCollider2D>();
    collider->size = c.size;
    collider->offset = c.offset;

    const OrientedBox box = collider->WorldBox();
    EXPECT_NEAR(box.center.x, c.expected.center.x, 1e-3);
    EXPECT_NEAR(box.center.y, c.expected.center.y, 1e-3);
    EXPECT_NEAR(box.halfExtents.x, c.expected.halfExtents.x, 1e-3);
    EXPECT_NEAR(box.halfExtents.y, c.expected.halfExtents.y, 1e-3);
    // A box turned half a turn is the same box.
    const float turn = std::remainder(box.angle - c.expected.angle, kPi);
    // std::remainder brings the difference into the range from -pi/2 to pi/2, so an angle of pi
    // against an expected 0 leaves 0 and passes.
    EXPECT_NEAR(turn, 0, 1e-4);
}

const Vec2 kMid{0.5f, 0.5f};
const Vec3 kOne{1, 1, 1};

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Chains, WorldBoxes,
    ::testing::Values(
        //      name                               size      offset     pivot   parent scale  parent z  z    expected
        BoxCase{"ZeroSizeTakesTheRect",            {},       {},        kMid,   kOne,         0,        0,   {{1000, 500}, {100, 25}, 0}},
        BoxCase{"ZeroSizeCoversARectOffItsPivot",  {},       {10, 0},   {0, 0}, kOne,         0,        0,   {{1110, 525}, {100, 25}, 0}},
        BoxCase{"ExplicitSizeSitsOnThePivot",      {40, 60}, {},        {0, 0}, kOne,         0,        0,   {{1000, 500}, {20, 30}, 0}},
        BoxCase{"OffsetAndSize",                   {40, 60}, {10, -20}, kMid,   kOne,         0,        0,   {{1010, 480}, {20, 30}, 0}},
        BoxCase{"ParentScaleIsLossy",              {40, 60}, {10, 0},   kMid,   {2, 3, 1},    0,        0,   {{1020, 500}, {40, 90}, 0}},
        BoxCase{"ParentFlipKeepsTheBox",           {40, 60}, {10, 0},   kMid,   {-1, 1, 1},   0,        0,   {{990, 500}, {20, 30}, 0}},
        BoxCase{"RotationsAddUpAndTurnTheOffset",  {40, 60}, {10, 0},   kMid,   kOne,         30,       60,  {{1000, 510}, {20, 30}, kPi / 2}},
        BoxCase{"FlatAlongXKeepsItsDirection",     {40, 60}, {},        kMid,   {0, 1, 1},    30,       0,   {{1000, 500}, {0, 30}, kPi / 6}}),
    [](const auto& param) { return std::string(param.param.name); });
// clang-format on

TEST(PhysicsTypes, TheColliderIsReadFromSceneDataAndSwitchedByItsEnabledField) {
    RegisterPhysicsTypes();
    RegisterPhysicsTypes();
    const meta::Type* type = meta::Registry::Get().Find("BoxCollider2D");
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(type->IsA("Component"));

    World world;
    world.CreateScene("Test");
    auto& physics = world.AddSystem<PhysicsSystem>(world);
    GameObject* o = world.CreateObject("A");
    Component* c = o->Attach(type->createComponent());
    auto* collider = dynamic_cast<BoxCollider2D*>(c);
    ASSERT_NE(collider, nullptr);
    EXPECT_TRUE(meta::SetFieldJson(*c, "size", "[30, 40]"));
    EXPECT_TRUE(meta::SetFieldJson(*c, "offset", "[5, 6]"));
    EXPECT_EQ(collider->size, (Vec2{30, 40}));
    EXPECT_EQ(collider->offset, (Vec2{5, 6}));
    world.Tick(0.02);
    EXPECT_EQ(physics.bodyCount(), 1u);

    // Writing the field must act like SetEnabled: the body is gone at once, without another tick.
    EXPECT_TRUE(meta::SetFieldJson(*c, "enabled", "false"));
    EXPECT_FALSE(collider->enabled());
    EXPECT_EQ(physics.bodyCount(), 0u);
    EXPECT_EQ(meta::GetFieldJson(*c, "enabled"), "false");
}

}  // namespace
}  // namespace engine::physics
