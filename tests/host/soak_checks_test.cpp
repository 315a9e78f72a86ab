/*
 * Tries the three watchers of a soak run against small screens and save files built by hand: one
 * finds a screen that is stuck, one finds clicks a child could not have meant, one finds saved
 * counts that went down. The fixture starts a headless app, hides the loaded scene and gives each
 * test an empty canvas to fill. Frames are then run, or clicks and file changes made, and the
 * watcher is asked for its fault. The table tests call SetUp again for each case, so no widget or
 * watcher state passes from one case to the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/world.hpp"
#include "engine/serial/msnrbf.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/widgets.hpp"
#include "host/app.hpp"
#include "host/automation/soak_checks.hpp"
#include "host/options.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::ui::Image;

// An app whose screen holds only what a test puts on a canvas of its own.
struct SoakChecks : testing::Test {
    // Declared before the app, so it is destroyed after it and the folder outlives the app that
    // uses it.
    testsupport::TempFolder data{"zb-soak-checks"};
    std::unique_ptr<host::App> app;
    GameObject* canvas = nullptr;

    // Also called by the table tests to start afresh. The new app is built before the assignment
    // destroys the old one, and pointers to widgets of the old world are dead afterwards.
    void SetUp() override {
        host::Options o;
        o.headless = true;
        o.width = 108;
        o.height = 192;
        o.dataDir = data.path();
        o.seed = 1;
        o.seedGiven = true;
        app = std::make_unique<host::App>(o);
        engine::World& world = app->world();
        world.LoadSceneNow("Showcase", engine::LoadMode::Single);
        // Roots left active would give the watchers widgets the test did not place, such as a live
        // button that keeps the screen from being stuck.
        for (const auto& scene : world.scenes())
            for (const auto& root : scene->roots()) root->SetActive(false);
        canvas = world.CreateObject("Screen");
        canvas->AddComponent<engine::ui::Canvas>();
    }

    // Positions and sizes are in canvas units, not pixels: the frame is 108 by 192, yet an image
    // of 1080 by 1920 at {0, 0} fills it. Without a parent the image goes straight on the canvas.
    Image* MakeImage(const char* name, Vec2 at, Vec2 size, GameObject* parent = nullptr) {
        GameObject* o = app->world().CreateObject(name, parent ? parent : canvas);
        o->transform().SetAnchoredPosition(at);
        o->transform().SetSizeDelta(size);
        return o->AddComponent<Image>();
    }
    // The button sits on the same object as its image, which gives it an area of 300 by 200.
    engine::ui::Button* MakeButton(const char* name, Vec2 at, GameObject* parent = nullptr) {
        Image* image = MakeImage(name, at, {300, 200}, parent);
        return image->gameObject().AddComponent<engine::ui::Button>();
    }
    // Runs frames for the seconds, watching; the first fault or nothing.
    std::optional<std::string> Watch(host::StuckWatch& watch, double& now, double seconds,
                                     const std::function<void()>& eachFrame = {}) {
        // The clock belongs to the caller, so a second call carries on where the first ended: 9.5
        // seconds and then 1 reach 10.5. A fault returns at once, before the clock takes that
        // frame's step.
        for (double end = now + seconds; now < end; now += 1.0 / 60) {
            // Runs before the frame, so the watcher sees the change in the same step.
            if (eachFrame) eachFrame();
            app->Frame(1.0 / 60);
            if (auto fault = watch.Frame(app->world(), now)) return fault;
        }
        return std::nullopt;
    }
};

TEST_F(SoakChecks, AStillScreenWithNothingToTapIsStuckAfterTenSeconds) {
    MakeImage("Backdrop", {0, 0}, {1080, 1920});
    host::StuckWatch watch;
    double now = 0;
    // Half a second short of the limit there must be no fault yet; the next call crosses ten
    // seconds with the same watch.
    EXPECT_FALSE(Watch(watch, now, 9.5));
    const auto fault = Watch(watch, now, 1);
    ASSERT_TRUE(fault);
    EXPECT_NE(fault->find("stuck"), std::string::npos);
    EXPECT_NE(fault->find("Screen/Backdrop"), std::string::npos) << *fault;
}

TEST_F(SoakChecks, AButtonOrSomethingMovingKeepsTheScreenAlive) {
    MakeImage("Backdrop", {0, 0}, {1080, 1920});
    // Each case adds one thing to a still backdrop; make may also set a function to run before
    // each frame.
    struct Case {
        const char* name;
        std::function<void(SoakChecks&, std::function<void()>&)> make;
        bool stuck;
    };
    const Case cases[] = {
        {"a button", [](SoakChecks& t, std::function<void()>&) { t.MakeButton("Play", {0, 0}); }, false},
        {"a picture that moves",
         [](SoakChecks& t, std::function<void()>& each) {
             // At 2 units a frame the ball's trailing edge leaves the 1080-wide screen once x
             // passes 590, after about 4.9 seconds. The 11-second watch ends some 6 seconds later,
             // before ten still seconds can add up.
             Image* ball = t.MakeImage("Ball", {0, 0}, {100, 100});
             each = [ball, x = 0.0f]() mutable { ball->transform().SetAnchoredPosition({x += 2, 0}); };
         },
         false},
        {"a button turned edge-on",
         [](SoakChecks& t, std::function<void()>&) {
             // At 89 degrees the 300-wide button shows a strip of about 5 units.
             t.MakeButton("Turned", {0, 0})->transform().SetLocalEulerAngles({0, 89, 0});
         },
         true},
        {"a button off the screen", [](SoakChecks& t, std::function<void()>&) { t.MakeButton("Away", {2000, 0}); },
         true},
        {"a button under a picture that fills the screen",
         [](SoakChecks& t, std::function<void()>&) {
             // The cover is made later under the same canvas, so it lies over the button. It is no
             // raycast target, so it hides the button without catching taps meant for it; the case
             // is about what can be seen, not what can be hit.
             t.MakeButton("Under", {0, 0});
             t.MakeImage("Cover", {0, 0}, {1080, 1920})->SetRaycastTarget(false);
         },
         true},
    };
    for (const Case& c : cases) {
        // The framework has already called SetUp once; calling it here clears away the widgets of
        // the case before.
        SetUp();
        MakeImage("Backdrop", {0, 0}, {1080, 1920});
        std::function<void()> each;
        c.make(*this, each);
        host::StuckWatch watch;
        double now = 0;
        EXPECT_EQ(Watch(watch, now, 11, each).has_value(), c.stuck) << c.name;
    }
}

TEST_F(SoakChecks, AClickOnSomethingTheChildCannotSeeIsAFault) {
    struct Case {
        const char* name;
        std::function<void(Image&)> hide;
        Vec2 at;
        bool fault;
    };
    // The turned cases lie on both sides of the limit: at 85 degrees the 300-wide picture shrinks
    // to about 26 units, at 40 degrees it keeps about 230. The scale of 0.05 leaves 15 by 10. The
    // last click, at 1200, lies beyond the screen's edge at 960.
    const Case cases[] = {
        {"in plain sight", [](Image&) {}, {0, 0}, false},
        {"turned edge-on", [](Image& i) { i.transform().SetLocalEulerAngles({0, 85, 0}); }, {0, 0}, true},
        {"turned a little", [](Image& i) { i.transform().SetLocalEulerAngles({0, 40, 0}); }, {0, 0}, false},
        {"scaled to a dot", [](Image& i) { i.transform().SetLocalScale({0.05f, 0.05f, 1}); }, {0, 0}, true},
        {"faded out by its group",
         [](Image& i) { i.gameObject().parent()->AddComponent<engine::ui::CanvasGroup>()->alpha = 0.01f; },
         {0, 0},
         true},
        {"under a picture that fills the screen",
         [](Image& i) {
             // Placed on the canvas, beside the panel and after it, so it covers the panel with
             // the picture inside.
             GameObject* cover = i.world().CreateObject("Cover", i.gameObject().parent()->parent());
             cover->transform().SetSizeDelta({1080, 1920});
             cover->AddComponent<Image>()->SetRaycastTarget(false);
         },
         {0, 0},
         true},
        {"clicked off the screen", [](Image&) {}, {0, 1200}, true},
    };
    for (const Case& c : cases) {
        SetUp();
        // A parent of its own lets a case fade the group without touching the canvas.
        GameObject* panel = app->world().CreateObject("Panel", canvas);
        Image* image = MakeImage("Back", {0, 0}, {300, 200}, panel);
        auto* button = image->gameObject().AddComponent<engine::ui::Button>();
        c.hide(*image);
        app->Frame(1.0 / 60);
        // Made before the click, which it has to hear as it is raised. It ends with the loop body,
        // before the next SetUp destroys the world it was given.
        host::TapWatch watch(app->world());
        // The event system raises this for every click it delivers; raised here directly, so the
        // case holds whatever the event system itself lets through.
        app->world().GetSystem<engine::ui::EventSystem>()->clicked.Invoke(button->gameObject(), *image, c.at);
        EXPECT_EQ(watch.fault().has_value(), c.fault) << c.name;
        if (watch.fault()) {
            EXPECT_NE(watch.fault()->find("Screen/Panel/Back"), std::string::npos) << *watch.fault();
        }
    }
}

TEST_F(SoakChecks, ASecondTapOnWhatTheFirstBroughtUnderTheFingerIsAFault) {
    // The frames between are sixtieths of a second: 4 is about 67 ms, 30 is half a second. The
    // first tap is at {10, 10}, so a second one there hits what has just appeared under the
    // finger.
    struct Case {
        const char* name;
        int framesBetween;
        Vec2 second;
        Vec2 size;
        bool fault;
    };
    const Case cases[] = {
        {"the second tap of a double tap", 4, {10, 10}, {300, 200}, true},
        {"a tap once it could be seen", 30, {10, 10}, {300, 200}, false},
        {"a quick tap elsewhere", 4, {0, 500}, {300, 200}, false},
        {"a play field that fills the screen", 4, {10, 10}, {1080, 1920}, false},
    };
    for (const Case& c : cases) {
        SetUp();
        engine::ui::Button* open = MakeButton("Open", {0, 0});
        Image* shown = MakeImage("Shown", {0, 0}, c.size);
        auto* shownButton = shown->gameObject().AddComponent<engine::ui::Button>();
        shown->gameObject().SetActive(false);
        // The first tap brings up the second button, right over the one that was tapped.
        open->onClick.AddListener([shown] { shown->gameObject().SetActive(true); });
        host::TapWatch watch(app->world());
        // The watch looks after the app's frame, so it sees what that frame brought onto the
        // screen.
        const auto frame = [&] {
            app->Frame(1.0 / 60);
            watch.Frame();
        };
        frame();
        app->PointerDown({10, 10});
        frame();
        app->PointerUp({10, 10});
        frame();
        // Without this a first tap that missed would leave nothing shown, and the cases that
        // expect no fault would pass for the wrong reason.
        ASSERT_TRUE(shown->gameObject().activeInHierarchy()) << c.name;
        for (int i = 0; i < c.framesBetween; ++i) frame();
        // Raised directly: the event system itself may hold the tap back.
        app->world().GetSystem<engine::ui::EventSystem>()->clicked.Invoke(shownButton->gameObject(), *shown, c.second);
        EXPECT_EQ(watch.fault().has_value(), c.fault) << c.name;
        if (watch.fault()) {
            EXPECT_NE(watch.fault()->find("brought under the finger"), std::string::npos) << *watch.fault();
        }
    }
}

// The other click tests raise the event themselves; this one presses and releases the pointer, so
// the click comes through the event system.
TEST_F(SoakChecks, ClicksTheEventSystemDeliversAreWatched) {
    MakeButton("Play", {0, 0});
    app->Frame(1.0 / 60);
    host::TapWatch watch(app->world());
    app->PointerDown({0, 0});
    app->Frame(1.0 / 60);
    app->PointerUp({0, 0});
    app->Frame(1.0 / 60);
    EXPECT_EQ(watch.clicks(), 1);
    EXPECT_FALSE(watch.fault());
}

// Creates the folders above the file. The stream is a temporary, closed at the end of the
// statement, so the record is on disk before the next check reads it.
void WriteBest(const std::string& path, int score) {
    engine::serial::Int32Record r;
    r.libraryName = "Test";
    r.className = "PlayerData";
    r.members = {{"dataScore", score}};
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << engine::serial::WriteInt32Record(r);
}

// Replaces the whole file but makes no folder; its folder must already exist.
void WriteDocument(const std::string& path, int score, int diamond) {
    std::ofstream(path) << "<?xml version=\"1.0\"?>\n<Datos>\n  <score>" << score << "</score>\n  <diamond>"
                        << diamond << "</diamond>\n</Datos>\n";
}

TEST_F(SoakChecks, ASavedCountThatGoesDownIsLostProgressUnlessTheParentsErased) {
    const std::string folder = data.path() + "/watched";
    const std::string best = folder + "/Bird/Highscore.sav", doc = folder + "/DataGame.xml";
    WriteBest(best, 50);
    WriteDocument(doc, 91, 12);
    host::ProgressWatch watch;
    // The first check has nothing to compare with and only sets the counts that later ones are
    // held to.
    EXPECT_FALSE(watch.Check(folder));
    WriteBest(best, 60);
    WriteDocument(doc, 91, 13);
    EXPECT_FALSE(watch.Check(folder)) << "counts that grow";

    WriteDocument(doc, 0, 13);
    auto fault = watch.Check(folder);
    ASSERT_TRUE(fault);
    EXPECT_NE(fault->find("score in DataGame.xml went down from 91 to 0"), std::string::npos) << *fault;

    // The record falls from 60 to 10 while the document stays as it was at the last check.
    WriteBest(best, 10);
    fault = watch.Check(folder);
    ASSERT_TRUE(fault);
    EXPECT_NE(fault->find("dataScore"), std::string::npos) << *fault;

    // The parents' erase, then a new first game.
    engine::log::Info("the games' progress was erased");
    // From 10 to 3 is a drop too; the log line above is the only sign of the erase the watch is
    // given.
    WriteBest(best, 3);
    EXPECT_FALSE(watch.Check(folder));
    // A file deleted and written again starts again too.
    std::filesystem::remove(doc);
    // This check, made while the file is gone, is what lets the count start again: diamond then
    // goes from 13 to 0 without a fault.
    EXPECT_FALSE(watch.Check(folder));
    WriteDocument(doc, 1, 0);
    EXPECT_FALSE(watch.Check(folder));
}

// A damaged record gives no counts rather than an error, and a text file gives none even with a
// score tag inside.
TEST_F(SoakChecks, OnlyWholeSaveFilesAreRead) {
    const std::string folder = data.path() + "/files";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/Highscore.sav") << "not a record";
    std::ofstream(folder + "/notes.txt") << "<score>5</score>";
    EXPECT_TRUE(host::ProgressWatch::CountsIn(folder + "/Highscore.sav").empty());
    EXPECT_TRUE(host::ProgressWatch::CountsIn(folder + "/notes.txt").empty());
    WriteDocument(folder + "/DataGame.xml", 7, 2);
    const auto counts = host::ProgressWatch::CountsIn(folder + "/DataGame.xml");
    EXPECT_EQ(counts.at("score"), 7);
    EXPECT_EQ(counts.at("diamond"), 2);
}

}  // namespace
