/*
 * Loads the Elevator scene and checks the data wired into it: references between components, lane
 * positions, the order of the skins, tap targets and audio flags. One test lints a copy of the
 * scene in a temporary folder. The others share a fixture that starts a headless app, loads the
 * scene and runs one frame before each test body. From there the tests read component fields and
 * change nothing, so a failure points at the scene's data or at the way it is loaded.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/audio/audio_source.hpp"
#include "engine/core/world.hpp"
#include "engine/fx/tween_animation.hpp"
#include "engine/scene/lint.hpp"
#include "engine/ui/widgets.hpp"
#include "games/elevator/game_flow.hpp"
#include "games/elevator/generators.hpp"
#include "games/elevator/hud.hpp"
#include "games/elevator/objects_game.hpp"
#include "games/elevator/panels.hpp"
#include "games/elevator/player.hpp"
#include "games/elevator/saved_data.hpp"
#include "games/elevator/sounds.hpp"
#include "games/elevator/store.hpp"
#include "host/app.hpp"
#include "host/register_types.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
using namespace Zumbalo::ElevatorOfPipo;

// The game's scene linted on its own: the only references allowed to miss are those into the
// main scene, which is not loaded here.
TEST(ElevatorSceneData, LintsClean) {
    testsupport::TempFolder folder("zb-elevator-lint");
    const fs::path assets = ZB_TEST_ASSETS;
    const fs::path root = folder.path();
    // The target folder has to exist first, because copying a single file does not create its
    // parent folders.
    fs::create_directories(root / "scenes");
    fs::copy(assets / "scenes/Elevator.json", root / "scenes/Elevator.json");
    { std::ofstream(root / "scenes/build.json") << R"({"scenes": ["Elevator"]})"; }
    host::RegisterAllTypes();
    // Problems are gathered into one string, so a failing comparison with the empty string prints
    // all of them at once.
    std::string report;
    for (const std::string& p : engine::scene::Lint(root.string()))
        if (p.find("Main:") == std::string::npos) report += p + "\n";
    EXPECT_EQ(report, "");
}

class TheRealScene : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so the tests can use the app and the
    // scene without checking them again.
    void SetUp() override {
        host::Options o;
        o.headless = true;
        o.width = 270;
        o.height = 480;
        o.seed = 3;
        o.dataDir = folder.path();
        app = std::make_unique<host::App>(o);
        ASSERT_NE(app->world().LoadSceneNow("Elevator", engine::LoadMode::Single), nullptr);
        app->Frame(1.0 / 60);
    }
    template <typename T>
    T* Find() const {
        return app->world().FindObjectOfType<T>(true);
    }
    template <typename T>
    std::vector<T*> FindAll() const {
        return app->world().FindObjectsOfType<T>(true);
    }

    // Declared before app, so it is destroyed after it: the data folder still exists while the app
    // shuts down.
    testsupport::TempFolder folder{"zb-elevator-scene"};
    std::unique_ptr<host::App> app;
};

TEST_F(TheRealScene, EveryPieceIsGivenEveryCollaborator) {
    const auto sliding = FindAll<ObjectsGame>();
    // The lower bound keeps the loop and the size comparisons below from passing on an empty list.
    ASSERT_GE(sliding.size(), 3u);
    for (ObjectsGame* o : sliding) {
        EXPECT_TRUE(o->player && o->playerLife && o->playAudio) << o->gameObject().name;
        // Enemies and items need collaborators of their own on top of the three shared by the
        // sliding objects; a piece that is neither is checked for the shared ones alone.
        if (auto* e = dynamic_cast<Enemy*>(o)) {
            EXPECT_TRUE(e->managerGameOver && e->obstacleAudio) << o->gameObject().name;
        }
        if (auto* i = dynamic_cast<Item*>(o)) {
            EXPECT_TRUE(i->countDiamonds && i->diamondAudio) << o->gameObject().name;
        }
    }
    // A sliding object added to the scene must also be added to the list of each fruit and to the
    // general generator's list, or these counts stop matching.
    for (Fruit* f : FindAll<Fruit>()) EXPECT_EQ(f->objectGame.size(), sliding.size());
    auto* general = Find<GeneratorGeneral>();
    EXPECT_EQ(general->objectsSceneObjects.size(), sliding.size());
    EXPECT_TRUE(general->player && general->moveSignal && general->imageSignal);
    auto* fruits = Find<GeneratorFruits>();
    EXPECT_EQ(fruits->objectFruits.size(), FindAll<Fruit>().size());
    auto* level = Find<LevelUp>();
    EXPECT_TRUE(level->objectVelocity && level->velocityFruit && level->timeDelayObject && level->timeDelayFruit &&
                level->durationMovePlayer && level->timeDelaySignal && level->timeSignalEnable);
    EXPECT_TRUE(Find<Score>()->player);
    EXPECT_TRUE(Find<GameOver>()->score);
    EXPECT_TRUE(Find<HighScore>()->valueMax && Find<HighScore>()->countDiamonds);
    EXPECT_TRUE(Find<Store>()->countDiamonds);
    for (BuyPlayer* b : FindAll<BuyPlayer>())
        EXPECT_TRUE(b->resetUsinPlayer && b->usePlayer && b->countDiamondsStore && b->enableSkyBuy && b->skinBuyYes &&
                    b->skinBuyNo && b->savaBuy && b->highlightTween && b->imageFrameBuy && b->player)
            << b->gameObject().name;
    auto* chooser = Find<PurchaseVerifier>();
    EXPECT_EQ(chooser->imagePlayerBuy.size(), 4u);
    EXPECT_TRUE(chooser->imagePlayer);
    auto* data = Find<DataGame>();
    EXPECT_TRUE(data->countDiamondsStore && data->valueMaxScore && data->playerData && data->saveData &&
                data->loadData && data->validateClickAudio && data->validateClickSound && data->verifiSpriteButton);
    EXPECT_EQ(data->buys.size(), 4u);
    EXPECT_TRUE(Find<Settings>()->saveSound && Find<Settings>()->saveMusic && Find<Settings>()->sounds);
}

TEST_F(TheRealScene, TheLanesMeetTheStopsOnBothEdges) {
    auto* general = Find<GeneratorGeneral>();
    ASSERT_GE(general->pointsOrigin.size(), 4u) << "three right lanes and at least one left lane";
    // Heights are compared as exact floats, so a lane must have the very same y as a stop; a
    // nearly equal value is not found in the set.
    std::set<float> stops;
    for (const auto& stop : Find<Player>()->points) stops.insert(stop->transform().localPosition().y);
    for (std::size_t i = 0; i < general->pointsOrigin.size(); ++i) {
        const engine::Vec3 lane = general->pointsOrigin[i]->transform().localPosition();
        // The order of the origins matters: indexes 0 to 2 must lie at x above 0, and those from 3
        // on at x of 0 or below.
        EXPECT_EQ(lane.x > 0, i < 3) << "lane " << i;
        EXPECT_TRUE(stops.count(lane.y)) << "lane " << i << " is at no stop's height";
        // Its warning sits on the near side of the shaft, on the screen.
        EXPECT_LT(std::fabs(lane.x) - 600, 540) << "lane " << i;
    }
    for (ObjectsGame* o : FindAll<ObjectsGame>())
        EXPECT_EQ(o->ObjectGame(), &o->gameObject()) << "the object hidden is the one that touches";
}

TEST_F(TheRealScene, SkinsAreInTheOrderOfTheirIndexes) {
    const auto skins = FindAll<BuyPlayer>();
    ASSERT_EQ(skins.size(), 4u);
    // FindAll must return the skins so that position i holds indexPlayer i, giving 0, 1, 2, 3.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(skins[static_cast<std::size_t>(i)]->indexPlayer, i);
    // The data folder is a fresh temporary one, so this ownership comes without a saved record.
    EXPECT_TRUE(skins[0]->Buy());
}

TEST_F(TheRealScene, NothingOnThePlayFieldButItsButtonsSwallowATap) {
    GameObject* game = app->world().GetScene("Elevator")->Find("ElevatorRoot/Game");
    ASSERT_NE(game, nullptr);
    std::vector<std::string> swallowing;
    // The lambda calls itself for the children, which is why it is a std::function captured by
    // reference and not a plain auto variable.
    std::function<void(const GameObject&)> walk = [&](const GameObject& o) {
        for (const auto& c : o.components())
            if (auto* g = dynamic_cast<engine::ui::Graphic*>(c.get()); g && g->raycastTarget) {
                // The button is looked for on the graphic's own object, so a label on a child of a
                // button still counts as swallowing unless its raycastTarget is off.
                const bool isButton = o.GetComponent<engine::ui::Button>() != nullptr;
                // The pause overlay is a screen of its own that holds the taps on purpose.
                if (!isButton && o.name != "PauseOverlay") swallowing.push_back(o.Path());
            }
        for (std::size_t i = 0; i < o.childCount(); ++i) walk(*o.GetChild(i));
    };
    walk(*game);
    // The streamed message is evaluated on failure alone, so front() is not called on an empty
    // list.
    EXPECT_TRUE(swallowing.empty()) << swallowing.front();
}

TEST_F(TheRealScene, TheMusicWaitsForTheSavedSwitch) {
    auto* sounds = Find<Sounds>();
    ASSERT_TRUE(sounds->musicSounds);
    // With playOnAwake set, the source would start by itself, whatever the saved switch says.
    EXPECT_FALSE(sounds->musicSounds->playOnAwake);
    EXPECT_TRUE(sounds->musicSounds->loop);
    for (const auto& s : sounds->buttonsAudios) EXPECT_FALSE(s->playOnAwake);
    EXPECT_FALSE(sounds->obstacleAudio->playOnAwake);
    EXPECT_FALSE(sounds->diamondAudio->playOnAwake);
}

}  // namespace
