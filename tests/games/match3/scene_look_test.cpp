// The game's own scene, loaded from its files and drawn headless: what the child sees of the
// combo bar and the flying score labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/register.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/input.hpp"
#include "engine/core/paths.hpp"
#include "engine/core/random.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/stored_settings.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/di/installer.hpp"
#include "engine/fx/register.hpp"
#include "engine/meta/codec.hpp"
#include "engine/platform/platform.hpp"
#include "engine/scene/scene_library.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/ui.hpp"
#include "games/match3/hud.hpp"
#include "games/match3/match3.hpp"
#include "games/match3/match_grid.hpp"
#include "games/match3/register.hpp"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using Zumbalo::Match3::Detail::Match3;
using Zumbalo::Match3::Detail::MatchGrid;
using Zumbalo::Match3::UI::UIMatch3HUD;

// Simulated time moves in steps of a sixtieth of a second, so 180 steps make three seconds.
constexpr double kStep = 1.0 / 60.0;
// Positions are measured from the centre of the screen, so a label is in view while its x lies
// within 540 and its y within 960 either way.
constexpr float kHalfWidth = 540, kHalfHeight = 960;

// The world-space box of an object's rectangle.
struct Box {
    float left, bottom, right, top;
};
// Two opposite corners are enough while the rectangle's sides stay parallel to the axes. Taking
// min and max keeps left below right and bottom below top even when a scale mirrors the object.
Box WorldBox(const GameObject& o) {
    const engine::Rect r = o.transform().rect();
    const engine::Mat4 m = o.transform().WorldMatrix();
    const Vec3 a = m.TransformPoint({r.x, r.y, 0});
    const Vec3 b = m.TransformPoint({r.x + r.width, r.y + r.height, 0});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Brings up the shipped Match3 scene in a world of its own for each test, with the systems it
// plays and draws with, and offers short ways to its HUD, grid and game. The platform pointer is
// borrowed from the world and must not be used once the world is reset.
struct Match3Look : testing::Test {
    std::string dataFolder;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::scene::SceneLibrary> scenes;
    engine::platform::Platform* platform = nullptr;

    void SetUp() override {
        // The drivers have to be chosen before the platform is created below. The final 1
        // overwrites values already set in the environment, so a desktop session does not open a
        // window or play sound.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::paths::SetAssetsFolder(ZB_TEST_ASSETS);
        engine::meta::RegisterCoreTypes();
        engine::ui::RegisterUiTypes();
        engine::fx::RegisterFxTypes();
        engine::audio::RegisterAudioTypes();
        engine::di::RegisterDiTypes();
        RegisterAppTypes();
        RegisterMatch3Types();
        dataFolder = (fs::temp_directory_path() / ("zb-m3-look-" + std::to_string(::getpid()))).string();
        fs::create_directories(dataFolder);

        world = std::make_unique<engine::World>();
        // A fixed seed, set before the scene loads, makes the random draws repeat from run to run.
        world->random().Seed(1);
        // Stored settings go to the test's own folder, so a run neither reads nor changes those of
        // an installed game.
        world->UseSettingsFile(dataFolder + "/settings.json");
        scenes = std::make_unique<engine::scene::SceneLibrary>(ZB_TEST_ASSETS);
        world->SetSceneSource(scenes.get());
        engine::platform::PlatformOptions po;
        po.width = 540;
        po.height = 960;
        platform = &world->AddSystem<engine::platform::Platform>(*world, po);
        world->AddSystem<engine::ui::EventSystem>(*world);
        world->AddSystem<engine::di::InjectionSystem>(*world);
        world->AddSystem<engine::tween::Tweens>(*world);
        world->AddSystem<engine::ui::UiRenderer>(*world, *platform);
        ASSERT_NE(world->LoadSceneNow("Match3", engine::LoadMode::Single), nullptr);
        // A fatal failure in the checks below makes the test body be skipped, so the tests can use
        // the HUD and grid without testing them for null.
        Run(3);  // the board has filled and the clock runs
        ASSERT_NE(hud(), nullptr);
        ASSERT_FALSE(grid()->isTransitioning);
    }
    void TearDown() override {
        // The scene library is declared after the world and would be destroyed first. Resetting
        // the world here ends it while its scene source and settings folder still exist.
        world.reset();
        std::error_code ec;
        fs::remove_all(dataFolder, ec);
    }

    UIMatch3HUD* hud() const { return world->FindObjectOfType<UIMatch3HUD>(true); }
    MatchGrid* grid() const { return world->FindObjectOfType<MatchGrid>(true); }
    // The container hands out the UI interface. The cast reaches the concrete game, whose combo
    // fields the tests write directly, and gives null if another class is bound.
    Match3* game() const {
        return dynamic_cast<Match3*>(
            engine::di::ContainerOf(*world->GetScene("Match3"))->Resolve<Zumbalo::Match3::IMatch3ForUI>());
    }
    void Run(double seconds) { world->Advance(seconds, kStep); }
};

TEST_F(Match3Look, TheComboBarIsEmptyAtComboOneAndAlwaysInsideItsFrame) {
    GameObject* frame = hud()->comboBarContainer.Get();
    GameObject* bar = hud()->comboBar.Get();
    ASSERT_TRUE(frame && bar);
    // At combo 1, before any play, the bar has no width at all: nothing of it shows.
    EXPECT_EQ(game()->CurrentCombo(), 1);
    EXPECT_EQ(bar->transform().rect().width, 0);
    for (int combo = 1; combo <= 8; ++combo) {
        // Writing the field directly skips the game's own play, so the HUD has to be told by hand
        // through OnComboUpdated.
        game()->currentCombo = combo;
        game()->nextComboDeactivation = 1e9f;  // no decay while the bar fills
        hud()->OnComboUpdated();
        Run(1.2);
        // Frame and bar each have a rectangle in their own space, so they can be compared only
        // after both are brought into world space.
        const Box f = WorldBox(*frame), b = WorldBox(*bar);
        EXPECT_GE(b.right - b.left, 0) << "combo " << combo;
        EXPECT_GE(b.left, f.left) << "combo " << combo;
        EXPECT_LE(b.right, f.right) << "combo " << combo;
        EXPECT_GE(b.bottom, f.bottom) << "combo " << combo;
        EXPECT_LE(b.top, f.top) << "combo " << combo;
    }
}

// A label leaves its tile, stays on screen and comes to rest on the score as it fades.
TEST_F(Match3Look, AScoreLabelFliesFromItsTileIntoTheScore) {
    auto& labels =
        engine::di::ContainerOf(*world->GetScene("Match3"))->Resolve<UIPoolableScore::Factory>()->pool();
    const Vec3 score = hud()->currentScore->transform().position();
    // On a board of size 7, indices 0 and 6 are the edges, so these are the four corners, two at
    // combo 1 and two at combo 8.
    struct Case {
        int x, y, combo;
    } cases[] = {{0, 0, 1}, {6, 6, 1}, {0, 6, 8}, {6, 0, 8}};
    for (const Case& c : cases) {
        game()->currentCombo = c.combo;
        const Vec3 tile = grid()->At(c.x, c.y)->transform().position();
        hud()->ShowScoreVFX(12345600, tile);
        // This finds the right label only if the previous one is back in the pool, which the
        // activeCount check after the flight confirms.
        UIPoolableScore* label = world->FindObjectOfType<UIPoolableScore>();
        ASSERT_NE(label, nullptr);
        EXPECT_NEAR(label->transform().position().x, tile.x, 0.01f);
        EXPECT_NEAR(label->transform().position().y, tile.y, 0.01f);
        Vec3 last = tile;
        // The end position would not show an overshoot, so the highest point of the flight is kept
        // as well.
        float highest = tile.y;
        // Ends when the label returns to its pool, or after three seconds if it never does, and
        // then the count check below fails. The position is read before each step, so last holds
        // the final place the label had while active.
        for (int frame = 0; frame < 180 && labels.activeCount() > 0; ++frame) {
            last = label->transform().position();
            highest = std::max(highest, last.y);
            ASSERT_LE(std::abs(last.x), kHalfWidth) << "tile (" << c.x << ", " << c.y << ") frame " << frame;
            ASSERT_LE(std::abs(last.y), kHalfHeight) << "tile (" << c.x << ", " << c.y << ") frame " << frame;
            Run(kStep);
        }
        EXPECT_EQ(labels.activeCount(), 0u);
        EXPECT_NEAR(last.x, score.x, 2) << "tile (" << c.x << ", " << c.y << ")";
        EXPECT_NEAR(last.y, score.y, 2) << "tile (" << c.x << ", " << c.y << ")";
        // It does not fly past the score and come back.
        EXPECT_LE(highest, score.y + 11) << "tile (" << c.x << ", " << c.y << ")";
    }
}

// The labels are white (or the bonus colour) and the board is cream: without a dark edge the
// digits all but vanish on it.
TEST_F(Match3Look, AScoreLabelHasADarkEdgeOnTheCreamBoard) {
    // The bare board: no tiles under the label.
    grid()->gameObject().SetActive(false);
    const Vec3 centre = hud()->gridTransform->transform().position();
    for (const int combo : {1, 8}) {
        game()->currentCombo = combo;
        hud()->ShowScoreVFX(4800, centre);
        Run(0.2);  // popped and settled, not yet flying
        // The frame is drawn after the steps and right before the read, so the pixels show the
        // label as it is now.
        platform->RenderFrame();
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        ASSERT_TRUE(platform->ReadPixels(rgba, w, h));
        int dark = 0, bright = 0;
        // A box around the label, well inside the board.
        const Vec2 lo = platform->CanvasToFrame({centre.x - 220, centre.y + 120});
        // Canvas y grows upwards and frame rows count downwards, so the higher canvas point gives
        // the smaller row. That is why lo takes plus 120 and hi minus 120; swapped, the loops
        // would visit no pixel.
        const Vec2 hi = platform->CanvasToFrame({centre.x + 220, centre.y - 120});
        for (int y = static_cast<int>(lo.y); y < static_cast<int>(hi.y); ++y)
            for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); ++x) {
                // Four bytes a pixel, row after row: in a frame 540 wide, x 10 and y 2 give (2 *
                // 540 + 10) * 4 = 4360.
                const std::uint8_t* p = &rgba[static_cast<std::size_t>(y * w + x) * 4];
                // Brightness in whole numbers. The weights add up to 1000, so the result stays
                // within 0 to 255: white gives 255, pure red 76.
                const int luma = (p[0] * 299 + p[1] * 587 + p[2] * 114) / 1000;
                // Each comparison adds 0 or 1. Pixels from 100 to 200 count as neither, which
                // keeps blended edges out of both sums.
                dark += luma < 100;
                bright += luma > 200;
            }
        EXPECT_GT(dark, 200) << "combo " << combo;
        // Without this, a frame that came out all dark would pass the check above.
        EXPECT_GT(bright, 200) << "combo " << combo;
        // Gives this label time to leave the box before the next combo shows its own.
        Run(2);
    }
}

}  // namespace
