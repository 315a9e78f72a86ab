/*
 * Exercises small components that react to being shown, to time, to the screen or to the back key.
 * Most tests add the component to an inactive object, set its fields and listeners, and then show
 * the object, because showing it is what starts the behaviour. Time passes only through the
 * world's own ticks, so delays of several seconds need no real waiting. Listeners count their
 * calls, which catches an event that comes twice as well as one that is missing.
 */
#include "app/shared_behaviours.hpp"
#include "tests/app/app_fixture.hpp"

namespace apptest {
namespace {

using engine::ScreenOrientation;
using Zumbalo::Ovilo::Detail::ScreenOrientationSwitcher;

class SharedBehaviours : public AppTest {};

TEST_F(SharedBehaviours, DoActionAfterTimeRestartsTheFullDelayWhenShownAgain) {
    auto* o = Make("Screen");
    o->SetActive(false);
    auto* action = o->AddComponent<DoActionAfterTime>();
    int fired = 0;
    action->myAction.AddListener([&] { ++fired; });

    // The delay is left at its default, which the checks place between 2.9 and 3.1 s. A timer that
    // survived the hiding would fire near 3 s, and one that resumed with its first 2 s already
    // used would fire near 6 s; both would break the zero counts.
    const double step = 0.05;
    o->SetActive(true);  // shown at 0
    world_.Advance(2.0, step);
    o->SetActive(false);  // hidden at 2: that timer never fires
    world_.Advance(3.0, step);
    EXPECT_EQ(fired, 0);
    o->SetActive(true);  // shown again at 5
    world_.Advance(2.9, step);
    EXPECT_EQ(fired, 0);
    world_.Advance(0.2, step);  // 8 s
    EXPECT_EQ(fired, 1);
    // Staying visible for longer must not fire the action again.
    world_.Advance(5.0, step);
    EXPECT_EQ(fired, 1);
}

TEST_F(SharedBehaviours, DoActionAfterTimeTakesItsLengthOnce) {
    auto* o = Make("Screen");
    o->SetActive(false);
    auto* action = o->AddComponent<DoActionAfterTime>();
    action->timeDelay = 1;
    o->SetActive(true);  // Awake took 1 s
    o->SetActive(false);
    // This change comes after the first wake and is ignored: the 1.2 s below is enough for the 1 s
    // already taken but not for 10.
    action->timeDelay = 10;
    int fired = 0;
    action->myAction.AddListener([&] { ++fired; });
    o->SetActive(true);
    world_.Advance(1.2, 0.05);
    EXPECT_EQ(fired, 1);
}

TEST_F(SharedBehaviours, SecondSingletonLosesItsComponentButKeepsItsObject) {
    auto* first = Make("First");
    auto* second = Make("Second");
    // The order of these two calls decides which one is kept: the first to wake becomes the
    // instance.
    first->AddComponent<SingletonObject>();
    second->AddComponent<SingletonObject>();
    // The surplus component is looked for after the end-of-frame flush, once its removal has been
    // carried out.
    world_.FlushEndOfFrame();

    EXPECT_EQ(first->scene(), &world_.persistentScene());
    EXPECT_EQ(SingletonObject::Instance(), first->GetComponent<SingletonObject>());
    ASSERT_NE(world_.Find("Second"), nullptr);
    EXPECT_EQ(second->GetComponent<SingletonObject>(), nullptr);
    // The object that lost its singleton stays in the ordinary scene; only the first one moved to
    // the persistent scene.
    EXPECT_EQ(second->scene(), scene_);
}

TEST_F(SharedBehaviours, ScrollViewScrollsOnlyOnThePortraitTablet) {
    struct Case {
        int width, height;
        bool scrolls;
    };
    // The first two rows are one screen turned round, so size alone does not decide. The third is
    // portrait too but narrower: 1080/1920 is about 0.56 against 0.75 for 2048/2732.
    for (const Case c : {Case{2048, 2732, true}, Case{2732, 2048, false}, Case{1080, 1920, false}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        // The size is set before the object is shown, since the component looks at the screen when
        // it wakes.
        world_.screen().SetSize(c.width, c.height);
        auto* o = Make("ScrollView");
        o->SetActive(false);
        auto* scroll = o->AddComponent<engine::ui::ScrollRect>();
        o->AddComponent<CheckScreenSize>();
        o->SetActive(true);
        EXPECT_EQ(scroll->enabled(), c.scrolls);
    }
}

TEST_F(SharedBehaviours, OrientationSwitchingSetsTheRotationFlags) {
    auto* s = Make("Orientation")->AddComponent<ScreenOrientationSwitcher>();
    auto& screen = world_.screen();
    s->SwitchToLandscape();
    EXPECT_EQ(screen.orientation(), ScreenOrientation::LandscapeLeft);
    EXPECT_FALSE(screen.autorotateToPortrait);
    EXPECT_FALSE(screen.autorotateToPortraitUpsideDown);
    EXPECT_TRUE(screen.autorotateToLandscapeLeft);
    EXPECT_TRUE(screen.autorotateToLandscapeRight);
    // Going to portrait after landscape makes each of the four flags change, so a flag that one
    // method forgot would keep its old value and fail.
    s->SwitchToPortrait();
    EXPECT_EQ(screen.orientation(), ScreenOrientation::Portrait);
    EXPECT_TRUE(screen.autorotateToPortrait);
    EXPECT_TRUE(screen.autorotateToPortraitUpsideDown);
    EXPECT_FALSE(screen.autorotateToLandscapeLeft);
    EXPECT_FALSE(screen.autorotateToLandscapeRight);
}

TEST_F(SharedBehaviours, BackKeyRunsEveryActiveBackButtonOncePerPress) {
    auto* a = Make("A")->AddComponent<BackButton>();
    auto* b = Make("B")->AddComponent<BackButton>();
    auto* hidden = Make("C");
    auto* c = hidden->AddComponent<BackButton>();
    // Hidden after its component was added, so this button has been active once and has to stop
    // reacting.
    hidden->SetActive(false);
    int ra = 0, rb = 0, rc = 0;
    a->BackButtonEvent.AddListener([&] { ++ra; });
    b->BackButtonEvent.AddListener([&] { ++rb; });
    c->BackButtonEvent.AddListener([&] { ++rc; });

    Frame();
    world_.input().InjectKey(engine::Key::Escape);
    // One press is followed by three frames; a key treated as still pressed would raise the counts
    // above 1.
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(ra, 1);
    EXPECT_EQ(rb, 1);
    EXPECT_EQ(rc, 0);
}

TEST_F(SharedBehaviours, EventInitializerRunsEachTimeItsObjectIsShown) {
    auto* o = Make("Panel");
    o->SetActive(false);
    auto* e = o->AddComponent<EventInitializer>();
    int runs = 0;
    e->MyEvent.AddListener([&] { ++runs; });
    o->SetActive(true);
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(runs, 2);
}

}  // namespace
}  // namespace apptest
