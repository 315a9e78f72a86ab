/*
 * Pins down which hooks the engine calls on components, in what order and at what moment. Recorder
 * components write each hook they get into the fixture's Journal; a test builds objects, ticks the
 * world and compares the lines. Clearing the journal halfway drops the lines of the set-up, so
 * that the comparison covers only the step in question. The later tests also cover handles, which
 * must read empty once what they point to is destroyed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/errors.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "tests/engine/core/recorder.hpp"

using engine::GameObject;
using engine::World;
using testing::ElementsAre;
using testing_support::Journal;
using testing_support::Recorder;

namespace {

// googletest builds a new fixture for every test, so each starts with a fresh world, one scene and
// an empty journal.
struct Lifecycle : testing::Test {
    World world;
    Journal journal;
    Lifecycle() { world.CreateScene("Test"); }
    // One frame of about 16.7 ms is too short for a fixed step, so the first Frame() of a test
    // logs no FixedUpdate. Two frames add up to 33.3 ms, and the second one does.
    void Frame() { world.Tick(1.0 / 60.0); }
};

TEST_F(Lifecycle, LoadedHierarchyRunsAwakeAndEnableParentFirstThenStartBeforeUpdate) {
    // The final false leaves the object unborn: its hooks wait for Birth, which lets the whole
    // hierarchy be put together first.
    GameObject* parent = world.CreateObject("Parent", nullptr, nullptr, false);
    GameObject* child = world.CreateObject("Child", parent, nullptr, false);
    parent->AddComponent<Recorder>(journal, "P1");
    parent->AddComponent<Recorder>(journal, "P2");
    child->AddComponent<Recorder>(journal, "C")->recordFrames = true;
    EXPECT_TRUE(journal.lines.empty()) << "unborn objects run no hooks";

    world.Birth(*parent);
    // Awake and OnEnable come as a pair for each component, and the parent's components are all
    // done before the child's.
    EXPECT_THAT(journal.lines, ElementsAre("P1.Awake", "P1.OnEnable", "P2.Awake", "P2.OnEnable", "C.Awake", "C.OnEnable"));

    journal.Clear();
    Frame();
    // Every Start precedes the first Update. P1 and P2 show no Update because only C records
    // frames.
    EXPECT_THAT(journal.lines, ElementsAre("P1.Start", "P2.Start", "C.Start", "C.Update"));
}

TEST_F(Lifecycle, StartRunsBeforeTheFirstFixedStep) {
    GameObject* o = world.CreateObject("O");
    o->AddComponent<Recorder>(journal, "A")->recordFrames = true;
    journal.Clear();
    // Long enough for a fixed step to fall due in the very first tick, unlike Frame().
    world.Tick(0.02);
    ASSERT_GE(journal.lines.size(), 2u);
    EXPECT_EQ(journal.lines[0], "A.Start");
    EXPECT_EQ(journal.lines[1], "A.FixedUpdate");
}

TEST_F(Lifecycle, InactiveObjectIsAwokenOnFirstActivation) {
    GameObject* o = world.CreateObject("O", nullptr, nullptr, false);
    // Switched off before Birth, so being born alone must run nothing.
    o->SetActive(false);
    o->AddComponent<Recorder>(journal, "A");
    world.Birth(*o);
    EXPECT_TRUE(journal.lines.empty());
    o->SetActive(true);
    EXPECT_THAT(journal.lines, ElementsAre("A.Awake", "A.OnEnable"));
    o->SetActive(false);
    o->SetActive(true);
    // Awake runs once in a lifetime; the second activation brings OnEnable alone.
    EXPECT_THAT(journal.lines, ElementsAre("A.Awake", "A.OnEnable", "A.OnDisable", "A.OnEnable"));
}

TEST_F(Lifecycle, DeactivatingAParentDisablesChildrenParentFirst) {
    GameObject* parent = world.CreateObject("Parent");
    GameObject* child = world.CreateObject("Child", parent);
    parent->AddComponent<Recorder>(journal, "P");
    child->AddComponent<Recorder>(journal, "C");
    journal.Clear();
    parent->SetActive(false);
    EXPECT_THAT(journal.lines, ElementsAre("P.OnDisable", "C.OnDisable"));
    // The child keeps its own flag; only the combined state, which also depends on the parent,
    // turns false.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
}

TEST_F(Lifecycle, EnablingAnotherObjectInsideAHookRunsItsHooksAtOnce) {
    GameObject* other = world.CreateObject("Other");
    other->SetActive(false);
    other->AddComponent<Recorder>(journal, "B");
    GameObject* o = world.CreateObject("O", nullptr, nullptr, false);
    auto* a = o->AddComponent<Recorder>(journal, "A");
    // Recorder writes its line before it calls this, so the hooks of B land after "A.OnEnable" and
    // before SetActive returns.
    a->onEnable = [other](Recorder&) { other->SetActive(true); };
    world.Birth(*o);
    EXPECT_THAT(journal.lines, ElementsAre("A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"));
    journal.Clear();
    Frame();
    EXPECT_THAT(journal.lines, ElementsAre("A.Start", "B.Start")) << "starts run in the order components were enabled";
}

TEST_F(Lifecycle, DeactivatingItsOwnObjectInsideOnEnableStopsTheRestOfThePass) {
    GameObject* o = world.CreateObject("O", nullptr, nullptr, false);
    auto* a = o->AddComponent<Recorder>(journal, "A");
    o->AddComponent<Recorder>(journal, "B");
    GameObject* child = world.CreateObject("Child", o, nullptr, false);
    child->AddComponent<Recorder>(journal, "C");
    // Runs inside A's OnEnable, so "A.OnDisable" is logged while Birth is still working through
    // the object.
    a->onEnable = [](Recorder& self) { self.gameObject().SetActive(false); };
    world.Birth(*o);
    // B and C never woke: their object was inactive again when their turn came.
    EXPECT_THAT(journal.lines, ElementsAre("A.Awake", "A.OnEnable", "A.OnDisable"));
    journal.Clear();
    Frame();
    EXPECT_TRUE(journal.lines.empty()) << "nothing is started on an inactive object";
}

TEST_F(Lifecycle, DisabledComponentGetsNoFrameHooksAndStartsWhenEnabled) {
    GameObject* o = world.CreateObject("O");
    auto* a = o->AddComponent<Recorder>(journal, "A");
    a->recordFrames = true;
    // Adding the component to a live object has already run Awake and OnEnable, but Start was
    // still due. It must wait until the component is enabled again.
    a->SetEnabled(false);
    journal.Clear();
    Frame();
    EXPECT_TRUE(journal.lines.empty());
    a->SetEnabled(true);
    Frame();
    EXPECT_THAT(journal.lines, ElementsAre("A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update"));
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrameChildrenDestroyedFirst) {
    GameObject* parent = world.CreateObject("Parent");
    GameObject* child = world.CreateObject("Child", parent);
    parent->AddComponent<Recorder>(journal, "P");
    child->AddComponent<Recorder>(journal, "C");
    // Gets Start out of the way, so the journal below holds nothing but the destruction.
    Frame();
    engine::Handle<GameObject> parentRef(parent), childRef(child);
    journal.Clear();
    world.Destroy(parent);
    EXPECT_TRUE(parentRef) << "still there until the end of the frame";
    Frame();
    // The two passes run in opposite directions: disabling goes from parent to child, destroying
    // from child to parent.
    EXPECT_THAT(journal.lines, ElementsAre("P.OnDisable", "C.OnDisable", "C.OnDestroy", "P.OnDestroy"));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    // Tells a handle whose object is gone from one that was never given an object.
    EXPECT_TRUE(parentRef.WasSet());
    EXPECT_EQ(world.Find("Parent"), nullptr);
}

TEST_F(Lifecycle, DestroyingAComponentKeepsItsObject) {
    GameObject* o = world.CreateObject("O");
    auto* a = o->AddComponent<Recorder>(journal, "A");
    o->AddComponent<Recorder>(journal, "B");
    engine::Handle<engine::Component> ref(a);
    world.Destroy(a);
    Frame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(o->components().size(), 1u);
    EXPECT_NE(world.Find("O"), nullptr);
}

TEST_F(Lifecycle, ComponentAddedAtRunTimeOnActiveObjectWakesAtOnce) {
    GameObject* o = world.CreateObject("O");
    journal.Clear();
    // No Birth is needed here: an object created with the default arguments is already live.
    o->AddComponent<Recorder>(journal, "A");
    EXPECT_THAT(journal.lines, ElementsAre("A.Awake", "A.OnEnable"));
}

TEST_F(Lifecycle, ExceptionInAHookIsReportedAndTheFrameGoesOn) {
    std::vector<std::string> reports;
    // The sink holds a reference to the local list, so it is reset below before the list goes out
    // of scope.
    engine::SetUnhandledErrorSink([&](std::string_view where, std::string_view what) {
        reports.push_back(std::string(where) + ": " + std::string(what));
    });
    GameObject* o = world.CreateObject("O");
    auto* a = o->AddComponent<Recorder>(journal, "A");
    // A comes before B on the same object, so B gets its Update only if the exception is caught
    // around the single hook.
    a->onUpdate = [](Recorder&) { throw std::runtime_error("boom"); };
    auto* b = o->AddComponent<Recorder>(journal, "B");
    b->recordFrames = true;
    journal.Clear();
    Frame();
    Frame();
    engine::SetUnhandledErrorSink(nullptr);
    // One report a frame: a component that threw is still called in the next frame.
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_THAT(reports[0], testing::HasSubstr("boom"));
    // Counts the line rather than comparing the whole journal, because Start and FixedUpdate lines
    // stand among the updates.
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "B.Update"), 2);
}

TEST_F(Lifecycle, WeakHandleToAComponentOfADestroyedObjectReadsEmpty) {
    GameObject* o = world.CreateObject("O");
    engine::Handle<Recorder> ref(o->AddComponent<Recorder>(journal, "A"));
    ASSERT_TRUE(ref);
    world.Destroy(o);
    Frame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.Get(), nullptr);
}

// A plain interface with no tie to the engine. A handle to it has to work out which object's
// lifetime to follow.
class IScore {
  public:
    virtual ~IScore() = default;
    virtual int Score() const = 0;
};
// The contract first and the component second: the handle must find the object by its own
// cast, not by the contract's address.
class Scorer : public IScore, public engine::Component {
  public:
    int Score() const override { return 7; }
};
// Implements the contract without being a component, so there is no lifetime a handle could
// follow.
struct LooseScore : IScore {
    int Score() const override { return 1; }
};

TEST_F(Lifecycle, ContractHandleReadsEmptyOnceTheObjectImplementingItIsDestroyed) {
    GameObject* o = world.CreateObject("O");
    Scorer* scorer = o->AddComponent<Scorer>();
    engine::Handle<IScore> score(scorer);
    const engine::Handle<IScore> fromConcrete = engine::Handle<Scorer>(scorer);
    ASSERT_TRUE(score);
    // The contract and the component are separate bases at different addresses inside a Scorer,
    // and Get must give the contract's one.
    EXPECT_EQ(score.Get(), static_cast<IScore*>(scorer));
    EXPECT_EQ(score->Score(), 7);
    EXPECT_EQ(fromConcrete, score);
    world.Destroy(o);
    Frame();
    EXPECT_FALSE(score);
    EXPECT_EQ(score.Get(), nullptr);
    EXPECT_FALSE(fromConcrete);
    EXPECT_TRUE(score.WasSet());
}

TEST_F(Lifecycle, ContractHandleToSomethingThatIsNoObjectReadsEmptyAndSaysSo) {
    std::vector<std::string> errors;
    const int listener = engine::log::AddListener([&](engine::log::Level level, std::string_view text) {
        if (level == engine::log::Level::Error) errors.emplace_back(text);
    });
    LooseScore loose;
    // The error has to be logged while the handle is built: the listener is removed before the
    // handle is read.
    const engine::Handle<IScore> ref(&loose);
    engine::log::RemoveListener(listener);
    EXPECT_FALSE(ref) << "with no lifeline to follow it must not hand out a pointer that may dangle";
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], testing::HasSubstr("no engine object"));
}

TEST_F(Lifecycle, KeptObjectsSurviveASingleSceneLoad) {
    // Without a scene source a single load fails, so unload the scene by hand instead.
    GameObject* kept = world.CreateObject("Kept");
    GameObject* child = world.CreateObject("Child", kept);
    GameObject* lost = world.CreateObject("Lost");
    world.DontDestroyOnLoad(child);  // keeps its whole root
    engine::Handle<GameObject> keptRef(kept), lostRef(lost);
    // Like a destroy, the unload is complete only after the frame that follows.
    world.UnloadSceneAsync("Test");
    Frame();
    EXPECT_TRUE(keptRef);
    EXPECT_FALSE(lostRef);
    // Marking the child moved its root to the persistent scene, which is why unloading "Test" took
    // Lost and not Kept.
    EXPECT_EQ(kept->scene(), &world.persistentScene());
}

}  // namespace
