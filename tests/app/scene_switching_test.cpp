/*
 * Builds small menus by hand and checks which of them are active after a scene manager, a
 * mini-game icon or a mini-game's root object has acted on them. Managers share one static games
 * menu, so the fixture clears it around each test. A manager is made on an inactive object, and it
 * takes or defines the shared menu once a test switches that object on. The last test loads and
 * unloads scenes from JSON files written into the temporary assets folder.
 */
#include "app/mini_game_icon.hpp"
#include "app/mini_game_settings.hpp"
#include "app/scene_manger.hpp"
#include "engine/scene/scene_library.hpp"
#include "services/ads/banner_visualizer.hpp"
#include "tests/app/app_fixture.hpp"

namespace apptest {
namespace {

class SceneSwitching : public AppTest {
protected:
    // The shared menu is static and outlasts a test's world. Without this reset, the first manager
    // of a test could adopt what an earlier test left behind.
    SceneSwitching() { SceneManger::SetUiGameMenu(nullptr); }
    // A derived destructor runs before the base members go, so the menu is let go while the world
    // still exists.
    ~SceneSwitching() override { SceneManger::SetUiGameMenu(nullptr); }

    // The object is switched off before the component is added, so uiGameMenu is in place when the
    // manager first wakes. The caller switches it on. A null menu makes a manager with none of its
    // own.
    SceneManger* Manager(engine::GameObject* menu) {
        auto* o = Make("SceneManger");
        o->SetActive(false);
        auto* m = o->AddComponent<SceneManger>();
        m->uiGameMenu = menu;
        return m;
    }
    // A games menu with its panel (child 0) and its loading screen (child 1).
    engine::GameObject* GamesMenu(const std::string& name) {
        auto* menu = Make(name);
        // The tests read the children by index, so the panel has to be made before the loading
        // screen.
        Make("Panel", menu);
        Make("Loading", menu);
        return menu;
    }
};

TEST_F(SceneSwitching, FirstManagerWithAMenuDefinesTheSharedOneAndLaterOnesAdoptIt) {
    auto* mainMenu = GamesMenu("UIGamesMenu");
    auto* first = Manager(mainMenu);
    first->gameObject().SetActive(true);
    EXPECT_EQ(SceneManger::UiGameMenu(), mainMenu);

    // A mini-game scene's manager, with no menu of its own, acts on the main scene's.
    auto* inGame = Manager(nullptr);
    inGame->gameObject().SetActive(true);
    EXPECT_EQ(inGame->uiGameMenu.Get(), mainMenu);

    // Starts from the opposite of the expected state: menu hidden, loading screen shown. The panel
    // is active from the beginning, so its check only shows that it is not switched off.
    mainMenu->SetActive(false);
    mainMenu->GetChild(1)->SetActive(true);
    inGame->EnableGameMenu();
    EXPECT_TRUE(mainMenu->activeSelf());
    EXPECT_FALSE(mainMenu->GetChild(1)->activeSelf());
    EXPECT_TRUE(mainMenu->GetChild(0)->activeSelf());
}

TEST_F(SceneSwitching, DestroyedSharedMenuIsReplacedByTheNextManagersOwn) {
    auto* oldMenu = GamesMenu("OldMenu");
    Manager(oldMenu)->gameObject().SetActive(true);
    world_.Destroy(oldMenu);
    // The flush finishes the destruction without a tick, so the old menu is gone before the next
    // manager wakes.
    world_.FlushEndOfFrame();

    auto* newMenu = GamesMenu("NewMenu");
    auto* next = Manager(newMenu);
    next->gameObject().SetActive(true);
    EXPECT_EQ(SceneManger::UiGameMenu(), newMenu);
    EXPECT_EQ(next->uiGameMenu.Get(), newMenu);
}

TEST_F(SceneSwitching, EmptyManagerWithEmptySharedValueLeavesItEmpty) {
    auto* m = Manager(nullptr);
    m->gameObject().SetActive(true);
    EXPECT_EQ(SceneManger::UiGameMenu(), nullptr);
    m->EnableGameMenu();  // nothing to show: must not crash
    EXPECT_EQ(SceneManger::UiGameMenu(), nullptr);
}

TEST_F(SceneSwitching, DisableParentLocksTheIconAndHidesTheMenuOnlyWithAPanel) {
    struct Case {
        const char* name;
        bool group, panel;
        bool menuStaysActive;
    };
    // The panel alone decides the hiding: menuStaysActive is the opposite of panel in all four
    // rows, whatever the group column says.
    const Case cases[] = {
        {"group and panel", true, true, false},
        {"group, no panel", true, false, true},
        {"panel, no group", false, true, false},
        {"neither", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* modern = Make("UIModernMenu");
        auto* panel = Make("Panel", modern);
        auto* iconObject = Make("Icon", panel);
        // The object has a CanvasGroup in each row; c.group only decides whether the icon refers
        // to it. Without the reference the group must stay interactable.
        auto* group = iconObject->AddComponent<engine::ui::CanvasGroup>();
        auto* icon = iconObject->AddComponent<MiniGameIcon>();
        icon->uiModernMenu = modern;
        if (c.panel) icon->uiGamesMenuPanel = panel;
        if (c.group) icon->canvasGroup = group;

        icon->DisableParent();
        EXPECT_EQ(modern->activeSelf(), c.menuStaysActive);
        EXPECT_EQ(group->interactable, !c.group);

        // Shown again, a locked icon is usable.
        modern->SetActive(false);
        modern->SetActive(true);
        EXPECT_TRUE(group->interactable);
    }
}

TEST_F(SceneSwitching, LeavingAGameShowsTheMenusAndRunsTheBannerEvent) {
    auto* modern = Make("UIModernMenu");
    auto* games = Make("UIGamesMenu", modern);
    modern->SetActive(false);
    games->SetActive(false);
    auto* root = Make("GameRoot")->AddComponent<ElevatorSettings>();
    root->UIModernMenu = modern;
    root->UIGamesMenu = games;

    // No banner placement, then one without its event: both do nothing.
    root->CallEventUIModernMenu();
    auto* banner = modern->AddComponent<BannerVisualizer>();
    // With set false the event counts as absent, yet the listener is attached, so a wrong run
    // would be counted.
    banner->bannerEvent.set = false;
    int runs = 0;
    banner->bannerEvent.AddListener([&] { ++runs; });
    root->CallEventUIModernMenu();
    EXPECT_EQ(runs, 0);

    // The games menu is a child of the modern one, but each was switched off by its own flag, so
    // both flags have to come back on.
    root->EnableParents();
    EXPECT_TRUE(modern->activeSelf());
    EXPECT_TRUE(games->activeSelf());
    banner->bannerEvent.set = true;
    root->CallEventUIModernMenu();
    EXPECT_EQ(runs, 1);
}

TEST_F(SceneSwitching, OpenTwiceLoadsTwiceAndCloseUnloads) {
    // Main is listed but gets no file here: the fixture has already created that scene in code.
    assets_.Write("scenes/build.json", R"({"scenes": ["Main", "Game"]})");
    assets_.Write("scenes/Game.json", R"({"name": "Game", "objects": [{"name": "GameRoot"}]})");
    engine::scene::SceneLibrary library(assets_.path());
    world_.SetSceneSource(&library);
    auto* m = Manager(nullptr);
    m->gameObject().SetActive(true);

    // Both copies carry the same name, so they are told apart only by counting: two opens give 2,
    // and one close leaves 1.
    auto count = [&] {
        int n = 0;
        for (const auto& s : world_.scenes())
            if (s->name() == "Game") ++n;
        return n;
    };
    m->OpenNewScene("Game");
    m->OpenNewScene("Game");
    Frame();
    EXPECT_EQ(count(), 2);
    m->CloseNewScene("Game");
    Frame();
    EXPECT_EQ(count(), 1);
}

}  // namespace
}  // namespace apptest
