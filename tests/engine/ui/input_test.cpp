/*
 * Injects pointer downs, moves and ups in canvas units and checks which widget reacts, how it is
 * tinted and what its listeners are told. The fixtures build small widget trees under the shared
 * canvas: stacked buttons, a slider with a probe, a scroll view, and a canvas left empty for the
 * test to fill. A test that injects pointer calls itself runs a Frame before it reads the outcome,
 * while Raycast is asked directly which object lies under a point. A widget made later under the
 * same parent lies on top, so the order of creation in each setup decides what covers what.
 */
#include <functional>
#include <string>
#include <vector>

#include "tests/engine/ui/fixture.hpp"

using namespace zbtest;

namespace {

// Two buttons over each other; the front one sits in a panel so groups can wrap it.
class TapTest : public UiTest {
protected:
    // Back is made before the panel, which puts the panel and Front above it. The counters are
    // cleared here because one test runs this setup many times within a single test object.
    void SetUp() override {
        UiTest::SetUp();
        Start();
        backClicks = frontClicks = 0;
        back = MakeButton("Back", canvas, &backClicks);
        panel = Rect("Panel", canvas, {0, 0}, {400, 400});
        panelGroup = panel->AddComponent<CanvasGroup>();
        front = MakeButton("Front", panel, &frontClicks);
        Frame();
    }
    // The listener keeps the pointer to the counter, so the counter has to outlive the button. The
    // fixture's own members do.
    Button* MakeButton(const char* name, GameObject* parent, int* clicks) {
        Image* img = MakeImage(name, parent, {0, 0}, {200, 200});
        auto* b = img->gameObject().AddComponent<Button>();
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }

public:
    // These have to be public: the case table below changes them through a TapTest reference, and
    // a derived test class has no access to protected members by that route.
    Button *back = nullptr, *front = nullptr;
    GameObject* panel = nullptr;
    CanvasGroup* panelGroup = nullptr;
    int backClicks = 0, frontClicks = 0;
};

// Follows the pointer calls its object gets.
class PointerProbe : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    int downs = 0, ups = 0;
    Vec2 lastUp;
    void OnPointerDown(const PointerEvent&) override { ++downs; }
    void OnPointerUp(const PointerEvent& e) override {
        ++ups;
        lastUp = e.position;
    }
};

}  // namespace

// Each case makes one change to a fresh pair of buttons, taps once and compares both click counts.
// A pair of 0, 0 means the touch was swallowed: Front blocked it without acting on it.
TEST_F(TapTest, TapGoesToTheTopmostWidgetThatTakesTouches) {
    struct Case {
        const char* what;
        // A plain function pointer accepts only lambdas that capture nothing, so the fixture is
        // handed in as the argument.
        void (*change)(TapTest&);
        int front, back;
    } cases[] = {
        {"front on top", [](TapTest&) {}, 1, 0},
        {"front image disabled", [](TapTest& t) { t.front->target()->SetEnabled(false); }, 0, 1},
        {"front object inactive", [](TapTest& t) { t.front->gameObject().SetActive(false); }, 0, 1},
        {"front not a raycast target", [](TapTest& t) { t.front->target()->raycastTarget = false; }, 0, 1},
        {"group lets touches through", [](TapTest& t) { t.panelGroup->blocksRaycasts = false; }, 0, 1},
        // A locked group still takes the touch, so the button below does not get it either.
        {"group not interactable", [](TapTest& t) { t.panelGroup->interactable = false; }, 0, 0},
        {"button not interactable", [](TapTest& t) { t.front->interactable = false; }, 0, 0},
        {"inner group cannot unlock an outer one",
         [](TapTest& t) {
             // Locks combine down the tree: the inner group's true does not undo the outer false,
             // so Front still blocks the tap and neither button counts it.
             t.panelGroup->interactable = false;
             t.front->gameObject().AddComponent<CanvasGroup>()->interactable = true;
         },
         0, 0},
        {"inner group ignoring a locked outer one",
         [](TapTest& t) {
             // The same lock as in the case before, but the inner group stops looking at its
             // parents, so the outer false no longer applies and Front clicks.
             t.panelGroup->interactable = false;
             t.front->gameObject().AddComponent<CanvasGroup>()->ignoreParentGroups = true;
         },
         1, 0},
    };
    for (const auto& c : cases) {
        // GoogleTest has already run SetUp before the body and runs TearDown after it, so tearing
        // down first and setting up second keeps the two paired on every pass.
        TearDown();
        SetUp();
        c.change(*this);
        Frame();
        // Inside both buttons: each is 200 x 200 around the origin and so reaches 100 units to
        // every side.
        Tap({50, -50});
        EXPECT_EQ(frontClicks, c.front) << c.what;
        EXPECT_EQ(backClicks, c.back) << c.what;
    }
}

// The lock sits on the panel's group, not on the button, and the tint has to follow it both ways:
// disabled while locked, normal again a frame after unlocking.
TEST_F(TapTest, LockedButtonsStayVisibleWithTheDisabledTint) {
    panelGroup->interactable = false;
    Frame();
    Graphic* g = front->target();
    EXPECT_TRUE(g->isActiveAndEnabled());
    EXPECT_EQ(g->tint, front->disabledColor);
    panelGroup->interactable = true;
    Frame();
    EXPECT_EQ(g->tint, front->normalColor);
}

// Down and up are given separate frames so that the pressed tint can be seen in between. The up at
// the same point then completes a click.
TEST_F(TapTest, PressTintsWhileDown) {
    world->input().InjectPointerDown({0, 0});
    Frame();
    EXPECT_EQ(front->target()->tint, front->pressedColor);
    world->input().InjectPointerUp({0, 0});
    Frame();
    EXPECT_EQ(front->target()->tint, front->normalColor);
    EXPECT_EQ(frontClicks, 1);
}

// Two half gestures, each injected whole before its Frame. The point {500, 800} lies clear of the
// buttons and of the 400 x 400 panel, so the full tap there at the end must reach neither button.
TEST_F(TapTest, ClickNeedsDownAndUpOnTheSameWidget) {
    auto& in = world->input();
    in.InjectPointerDown({0, 0});
    in.InjectPointerUp({500, 800});  // lifted off the button
    Frame();
    in.InjectPointerDown({500, 800});
    in.InjectPointerUp({0, 0});  // landed on it from outside
    Frame();
    EXPECT_EQ(frontClicks, 0);
    Tap({500, 800});
    EXPECT_EQ(frontClicks + backClicks, 0);
}

TEST_F(TapTest, RotatedWidgetTakesTouchesInsideItsTurnedRect) {
    // A 400 x 40 bar turned a quarter about z is tall and thin.
    Image* bar = MakeImage("Bar", canvas, {300, 0}, {400, 40});
    auto* b = bar->gameObject().AddComponent<Button>();
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    bar->transform().SetLocalEulerAngles({0, 0, 90});
    Frame();
    // Turned, the bar covers x 280 to 320 and y -200 to 200. The first point was outside the flat
    // bar, which reached only 20 units up; the second was inside it, at x 100 to 500, and is now
    // off it.
    EXPECT_EQ(events->Raycast({300, 150}), &bar->gameObject());
    EXPECT_EQ(events->Raycast({450, 0}), nullptr);
    // Edge-on about the vertical axis: nothing left to touch.
    bar->transform().SetLocalEulerAngles({0, -90, 0});
    // No Frame runs between the turn and this raycast, so hit testing has to work from the
    // transform as it stands now.
    EXPECT_EQ(events->Raycast({300, 0}), nullptr);
}

namespace {

// A slider on a 400-unit track centred on the canvas. With the default range a press at x gives (x
// + 200) / 400, so x = -200 is 0, x = 0 is 0.5 and x = 100 is 0.75.
class SliderTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Start();
        GameObject* o = &MakeImage("Seek", canvas, {0, 0}, {400, 40})->gameObject();
        slider = o->AddComponent<Slider>();
        GameObject* fillArea = Stretch("Fill Area", o);
        fill = MakeImage("Fill", fillArea, {0, 0}, {0, 0});
        Stretch(&fill->gameObject());
        GameObject* slideArea = Stretch("Handle Slide Area", o);
        handle = MakeImage("Handle", slideArea, {0, 0}, {40, 40});
        slider->fillRect = &fill->gameObject();
        slider->handleRect = &handle->gameObject();
        // Sits on the slider's own object, so it counts the same downs and ups that the slider is
        // sent.
        probe = o->AddComponent<PointerProbe>();
        slider->onValueChanged.AddListener([this] { changes.push_back(slider->value); });
        // Something else where the finger will be lifted.
        other = MakeImage("Other", canvas, {0, 600}, {300, 300})->gameObject().AddComponent<Button>();
        other->onClick.AddListener([this] { ++otherClicks; });
        Frame();
    }
    GameObject* Stretch(const char* name, GameObject* parent) { return Stretch(Rect(name, parent, {0, 0}, {0, 0})); }
    // Anchors on the parent's corners with no size delta make the rect as large as the parent at
    // any size. The position is left alone, so the object should already be at {0, 0} or it will
    // be shifted.
    GameObject* Stretch(GameObject* o) {
        o->transform().SetAnchorMin({0, 0});
        o->transform().SetAnchorMax({1, 1});
        o->transform().SetSizeDelta({0, 0});
        return o;
    }
    Slider* slider = nullptr;
    Image *fill = nullptr, *handle = nullptr;
    PointerProbe* probe = nullptr;
    Button* other = nullptr;
    int otherClicks = 0;
    // One entry for each notification, in order, so a repeated or missing one shows up as well as
    // a wrong value.
    std::vector<float> changes;
};

}  // namespace

TEST_F(SliderTest, DragSetsTheValueAndTheUpGoesToTheSliderWhereverItLifts) {
    auto& in = world->input();
    in.InjectPointerDown({0, 0});
    Frame();
    EXPECT_FLOAT_EQ(slider->value, 0.5f);
    EXPECT_EQ(probe->downs, 1);
    // (100 + 200) / 400 = 0.75. The move also goes 10 units up, which has no effect on the value.
    in.InjectPointerMove({100, 10});
    Frame();
    EXPECT_FLOAT_EQ(slider->value, 0.75f);
    in.InjectPointerMove({900, 600});  // far off the track: the value stops at the end
    Frame();
    EXPECT_FLOAT_EQ(slider->value, 1.0f);
    EXPECT_FLOAT_EQ(fill->transform().anchorMax().x, 1.0f);
    EXPECT_FLOAT_EQ(handle->transform().anchorMin().x, 1.0f);
    // An x of 0 would map to 0.5, yet the list of changes checked below ends at 1.0: the release
    // position does not set the value.
    in.InjectPointerUp({0, 600});  // lifted over another button
    Frame();
    EXPECT_EQ(probe->ups, 1);
    EXPECT_EQ(probe->lastUp, (Vec2{0, 600}));
    EXPECT_FALSE(slider->pressed());
    EXPECT_EQ(otherClicks, 0);
    EXPECT_EQ(changes, (std::vector<float>{0.5f, 0.75f, 1.0f}));
    // After the release, moves do nothing.
    in.InjectPointerDown({0, 600});
    // This press began on Other, so the slider must not follow it. If it did, x = -100 would give
    // 0.25.
    in.InjectPointerMove({-100, 0});
    Frame();
    EXPECT_FLOAT_EQ(slider->value, 1.0f);
}

// The slider goes away under the finger (its screen closed, its component switched off): the up
// still reaches what took the press, and the press is over when the slider comes back.
TEST_F(SliderTest, TheUpReachesASliderHiddenOrSwitchedOffDuringThePress) {
    GameObject* o = &slider->gameObject();
    const struct {
        const char* what;
        // The lambdas capture the objects they switch, which a plain function pointer could not
        // hold.
        std::function<void(bool)> show;
    } cases[] = {
        {"object hidden", [&](bool on) { o->SetActive(on); }},
        {"parent hidden", [&](bool on) { canvas->SetActive(on); }},
        {"handlers switched off", [&](bool on) {
             slider->SetEnabled(on);
             probe->SetEnabled(on);
         }},
    };
    auto& in = world->input();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Back to 0 so that every press starts from the same value, whatever the case before left
        // behind.
        slider->SetValue(0);
        probe->ups = probe->downs = 0;
        in.InjectPointerDown({0, 0});
        Frame();
        ASSERT_EQ(probe->downs, 1);
        ASSERT_TRUE(slider->pressed());
        // Took no part in the press: gets no up either.
        auto* late = o->AddComponent<PointerProbe>();
        c.show(false);
        Frame();
        // Hiding or disabling ends the pressed state by itself, before any up has arrived.
        EXPECT_FALSE(slider->pressed());
        // With the canvas hidden, Other is hidden too and nothing lies under this point. The probe
        // can get the up only because the press remembers who took the down.
        in.InjectPointerUp({0, 600});
        Frame();
        EXPECT_EQ(probe->ups, 1);
        EXPECT_EQ(late->ups, 0);
        EXPECT_EQ(otherClicks, 0);
        c.show(true);
        // Removed before the next down; otherwise it would take part in that press as a second
        // probe.
        world->Destroy(late);
        Frame();
    }
}

TEST_F(SliderTest, PressOnTheHandleMovesTheValueToo) {
    slider->SetValue(0.25f);
    Frame();
    // The handle's centre sits a quarter along the 400-unit track.
    const Vec2 at = CanvasPositionOf(handle->gameObject());
    // -200 + 0.25 * 400 = -100.
    EXPECT_NEAR(at.x, -100, 1e-3);
    // The press is at x = -60, which gives (-60 + 200) / 400 = 0.35: the value comes from the
    // point on the track, not from an offset to where the handle was.
    world->input().InjectPointerDown(at + Vec2{40, 0});
    Frame();
    EXPECT_FLOAT_EQ(slider->value, 0.35f);
    EXPECT_EQ(probe->downs, 1);
}

// The second SetValue(10) clamps to 4 again and so reports nothing. Half of the range 2 to 4 is 2
// + 0.5 * 2 = 3, which leaves exactly two entries. Writing the limits directly reports nothing
// either.
TEST_F(SliderTest, ValueIsClampedToItsRangeAndNotifiesOnlyOnChange) {
    slider->minValue = 2;
    slider->maxValue = 4;
    slider->SetValue(10);
    slider->SetValue(10);
    EXPECT_FLOAT_EQ(slider->value, 4);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 1);
    slider->SetNormalizedValue(0.5f);
    EXPECT_FLOAT_EQ(slider->value, 3);
    EXPECT_EQ(changes, (std::vector<float>{4, 3}));
}

// The toggle starts on, so the first tap turns it off. The checkmark is shown and hidden through
// its tint's alpha, and a tap on it counts for the toggle above it in the tree.
TEST_F(UiTest, ToggleFlipsAndShowsItsCheckmarkWhenOn) {
    Start();
    Image* box = MakeImage("Toggle", canvas, {0, 0}, {100, 100});
    Image* check = MakeImage("Checkmark", &box->gameObject(), {0, 0}, {80, 80});
    auto* toggle = box->gameObject().AddComponent<Toggle>();
    toggle->graphic = check;
    int changes = 0;
    toggle->onValueChanged.AddListener([&] { ++changes; });
    Frame();
    EXPECT_EQ(check->tint.a, 1);
    Tap({0, 0});  // on the checkmark, a child of the toggle
    EXPECT_FALSE(toggle->isOn);
    EXPECT_EQ(check->tint.a, 0);
    // On the box but off the checkmark: the box reaches 50 units from the centre and the checkmark
    // 40.
    Tap({45, 45});
    EXPECT_TRUE(toggle->isOn);
    EXPECT_EQ(check->tint.a, 1);
    EXPECT_EQ(changes, 2);
    toggle->interactable = false;
    Tap({0, 0});
    EXPECT_TRUE(toggle->isOn);
    EXPECT_EQ(changes, 2);
}

namespace {

class ScrollTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Start();
        Image* view = MakeImage("ScrollView", canvas, {0, 0}, {400, 400});
        scroll = view->gameObject().AddComponent<ScrollRect>();
        // Anchored along the view's top edge with its pivot at its own top, the content is as wide
        // as the view and 1000 tall. Its anchored y is then the scroll distance: 0 at the top,
        // growing as the content moves up.
        content = Rect("Content", &view->gameObject(), {0, 0}, {0, 1000});
        content->transform().SetAnchorMin({0, 1});
        content->transform().SetAnchorMax({1, 1});
        content->transform().SetPivot({0.5f, 1});
        scroll->content = content;
        Image* item = MakeImage("Item", content, {0, -100}, {300, 100});
        item->transform().SetAnchorMin({0.5f, 1});
        item->transform().SetAnchorMax({0.5f, 1});
        auto* b = item->gameObject().AddComponent<Button>();
        b->onClick.AddListener([this] { ++itemClicks; });
        Frame();
    }
    // Moves in four equal steps, for example 30, 60, 90 and 120 for a drag of 120. The whole
    // gesture is injected before the single Frame, so one frame has to handle it in order.
    void Drag(Vec2 from, Vec2 by) {
        auto& in = world->input();
        in.InjectPointerDown(from);
        for (int i = 1; i <= 4; ++i) in.InjectPointerMove(from + by * (static_cast<float>(i) / 4));
        in.InjectPointerUp(from + by);
        Frame();
    }
    float offset() const { return content->transform().anchoredPosition().y; }
    ScrollRect* scroll = nullptr;
    GameObject* content = nullptr;
    int itemClicks = 0;
};

}  // namespace

TEST_F(ScrollTest, DragScrollsWithinTheContentAndCancelsTheTap) {
    const Vec2 onItem = CanvasPositionOf(*world->Find("Item"));
    Drag(onItem, {0, 120});
    EXPECT_FLOAT_EQ(offset(), 120);
    // The finger went down and up on the same item, but it was a drag, not a tap.
    EXPECT_EQ(itemClicks, 0);
    Drag({0, 0}, {0, 5000});
    EXPECT_FLOAT_EQ(offset(), 600);  // 1000 of content in a 400 view
    Drag({0, 0}, {0, -5000});
    EXPECT_FLOAT_EQ(offset(), 0);
    // A plain tap on the same item does click, so the zero above came from the drag and not from a
    // button that could not be reached.
    Tap(CanvasPositionOf(*world->Find("Item")));
    EXPECT_EQ(itemClicks, 1);
}

TEST_F(ScrollTest, DisabledScrollViewStaysFixed) {
    scroll->SetEnabled(false);
    Drag({0, 0}, {0, 200});
    EXPECT_FLOAT_EQ(offset(), 0);
    // The same drag now scrolls by its full 200, within the range of 600, which shows that only
    // the disabled component held the content still.
    scroll->SetEnabled(true);
    Drag({0, 0}, {0, 200});
    EXPECT_FLOAT_EQ(offset(), 200);
}

TEST_F(UiTest, CanvasTakesTheReferenceSizeOfTheOrientation) {
    Start();
    Frame();
    EXPECT_EQ(canvas->transform().size(), (Vec2{1080, 1920}));
    world->screen().SetOrientation(ScreenOrientation::LandscapeLeft);
    Frame();
    EXPECT_EQ(canvas->transform().size(), (Vec2{1920, 1080}));
    // A child stretched over the canvas follows.
    GameObject* full = Rect("Full", canvas, {0, 0}, {0, 0});
    full->transform().SetAnchorMin({0, 0});
    full->transform().SetAnchorMax({1, 1});
    // Read with no Frame after the anchors change: the size follows from the parent's size and the
    // anchors at once.
    EXPECT_EQ(full->transform().size(), (Vec2{1920, 1080}));
}

// An empty canvas.
class SightTest : public UiTest {
protected:
    // Runs no Frame, so each test builds its widgets first and then runs one itself.
    void SetUp() override {
        UiTest::SetUp();
        Start();
    }
};

TEST_F(SightTest, AWidgetTheChildCannotReallySeeTakesNoTapAndHidesNothingUnderIt) {
    // A back button on a panel over the button it lies on, as when one panel closes and the
    // next turns in under the same finger.
    Image* under = MakeImage("Under", canvas, {0, 0}, {300, 200});
    under->gameObject().AddComponent<Button>();
    GameObject* panel = Rect("Panel", canvas, {0, 0}, {900, 1200});
    Image* back = MakeImage("Back", panel, {0, 0}, {300, 200});
    back->gameObject().AddComponent<Button>();
    struct Case {
        const char* name;
        Vec3 euler;
        Vec3 scale;
        float groupAlpha;
        // When false, the touch is expected on Under, not on nothing: a widget that cannot be seen
        // must not block what lies below it.
        bool backTakesIt;
    };
    // The cases bracket the limits without fixing them. Turned by 55 degrees Back still shows
    // about 0.57 of its width and takes the touch; at 67.5 degrees it shows about 0.38 and does
    // not. A turn within the plane costs nothing, and an alpha of 0.5 still counts while 0.1 does
    // not.
    const Case cases[] = {
        {"open", {0, 0, 0}, {1, 1, 1}, 1, true},
        {"turned in-plane", {0, 0, 45}, {1, 1, 1}, 1, true},
        {"half turned in", {0, -55, 0}, {1, 1, 1}, 1, true},
        {"still turning in", {0, -67.5f, 0}, {1, 1, 1}, 1, false},
        {"tipped back about x", {-75, 0, 0}, {1, 1, 1}, 1, false},
        {"edge-on", {0, -89.9f, 0}, {1, 1, 1}, 1, false},
        {"popping in from nothing", {0, 0, 0}, {0.1f, 0.1f, 1}, 1, false},
        {"squashed flat", {0, 0, 0}, {1, 0.05f, 1}, 1, false},
        {"faded out", {0, 0, 0}, {1, 1, 1}, 0.1f, false},
        {"half faded", {0, 0, 0}, {1, 1, 1}, 0.5f, true},
    };
    auto* group = panel->AddComponent<CanvasGroup>();
    for (const Case& c : cases) {
        // Rotation, scale and alpha are all set again for each case, so nothing carries over from
        // the one before.
        panel->transform().SetLocalEulerAngles(c.euler);
        panel->transform().SetLocalScale(c.scale);
        group->alpha = c.groupAlpha;
        Frame();
        EXPECT_EQ(events->Raycast({10, 10}), c.backTakesIt ? &back->gameObject() : &under->gameObject()) << c.name;
    }
}

TEST_F(SightTest, ATouchOffTheScreenReachesNothing) {
    // Half of this button hangs off the right edge of the 1080-wide canvas.
    Image* edge = MakeImage("Edge", canvas, {540, 0}, {300, 200});
    edge->gameObject().AddComponent<Button>();
    Frame();
    // The button spans x 390 to 690 and the canvas ends at 540. So 500 is on both, while 600 is on
    // the button's rect but off the screen.
    EXPECT_EQ(events->Raycast({500, 0}), &edge->gameObject());
    EXPECT_EQ(events->Raycast({600, 0}), nullptr);
}

TEST_F(SightTest, ASecondTapDoesNotPressWhatTheFirstBroughtUnderTheFinger) {
    // The first tap on Open shows a panel whose Close button lies where Open was.
    Image* open = MakeImage("Open", canvas, {0, 0}, {300, 200});
    auto* openButton = open->gameObject().AddComponent<Button>();
    GameObject* panel = Rect("Panel", canvas, {0, 0}, {900, 1200});
    Image* close = MakeImage("Close", panel, {0, 0}, {300, 200});
    auto* closeButton = close->gameObject().AddComponent<Button>();
    // Covers y 300 to 500, clear of Close, which reaches only 100 units up.
    Image* other = MakeImage("Other", panel, {0, 400}, {300, 200});
    auto* otherButton = other->gameObject().AddComponent<Button>();
    int closes = 0, others = 0;
    openButton->onClick.AddListener([&] { panel->SetActive(true); });
    closeButton->onClick.AddListener([&] { ++closes; });
    otherButton->onClick.AddListener([&] { ++others; });
    struct Case {
        const char* name;
        // Frames run between the tap that opens the panel and the second tap.
        int waitFrames;
        Vec2 second;
        int closes, others;
    };
    // Close ignores a tap 5 frames after it appeared under the finger and accepts one after 20.
    // Other accepts a tap after 5, so the wait is tied to the spot that was tapped, not to the
    // whole panel.
    const Case cases[] = {
        {"a double tap", 5, {10, 10}, 0, 0},
        {"a tap once the child has had time to see it", 20, {10, 10}, 1, 0},
        {"a tap elsewhere on the new panel", 5, {0, 400}, 0, 1},
    };
    for (const Case& c : cases) {
        closes = others = 0;
        panel->SetActive(false);
        // Each case starts on a settled screen: the last case's tap was on the panel's Close,
        // which hid Open then.
        for (int i = 0; i < 20; ++i) Frame();
        Tap({10, 10});
        for (int i = 0; i < c.waitFrames; ++i) Frame();
        Tap(c.second);
        EXPECT_EQ(closes, c.closes) << c.name;
        EXPECT_EQ(others, c.others) << c.name;
    }
}

// Quit is active all along and only its cover goes away, so the time since a widget was activated
// is not enough to tell: what counts is when it came within reach of the finger.
TEST_F(SightTest, ASecondTapDoesNotPressWhatAPageCoveredUntilTheFirstClosedIt) {
    // A page over a menu: its Back closes it and lies where the menu's Quit is.
    Image* quit = MakeImage("Quit", canvas, {0, 0}, {300, 200});
    auto* quitButton = quit->gameObject().AddComponent<Button>();
    Image* page = MakeImage("Page", canvas, {0, 0}, {900, 1200});
    Image* back = MakeImage("Back", &page->gameObject(), {0, 0}, {300, 200});
    auto* backButton = back->gameObject().AddComponent<Button>();
    int quits = 0;
    quitButton->onClick.AddListener([&] { ++quits; });
    backButton->onClick.AddListener([&] { page->gameObject().SetActive(false); });
    Frame();
    Tap({10, 10});
    for (int i = 0; i < 5; ++i) Frame();
    Tap({10, 10});
    EXPECT_EQ(quits, 0) << "the second tap of a double tap pressed what the page covered";
    // The ignored tap also fell on this spot, so the screen is given 20 quiet frames before Quit
    // is tried again.
    for (int i = 0; i < 20; ++i) Frame();
    Tap({10, 10});
    EXPECT_EQ(quits, 1) << "once the finger settled, Quit takes its tap";
}

// The exception to the two tests above: the field also appears under the finger, but it covers the
// full 1080 x 1920 canvas and has to react straight away.
TEST_F(SightTest, APlayFieldThatFillsTheScreenTakesTheSecondTapOfADoubleTap) {
    Image* play = MakeImage("Play", canvas, {0, 0}, {300, 200});
    auto* playButton = play->gameObject().AddComponent<Button>();
    GameObject* game = Rect("Game", canvas, {0, 0}, {1080, 1920});
    // Rect is given no graphic here, so the Image is added to provide one for the button on the
    // same object.
    auto* field = game->AddComponent<Image>()->gameObject().AddComponent<Button>();
    game->SetActive(false);
    int turns = 0;
    playButton->onClick.AddListener([&] { game->SetActive(true); });
    field->onClick.AddListener([&] { ++turns; });
    Frame();
    Tap({0, 0});
    // A single frame, far less than the 5 after which Close still refused its tap.
    Frame();
    Tap({0, 0});
    // One turn, not two: the first tap went to Play while the game was still inactive.
    EXPECT_EQ(turns, 1);
}
