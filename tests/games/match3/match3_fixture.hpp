/*
 * Gives each test a private world and the means to drive it. A test adjusts the settings and
 * flags, calls Load to build the scene, and moves the clock with Run. Lay then replaces the random
 * tiles with a known board, and Kinds reads the board back in the same text form. StartWith joins
 * these steps for the common case. The lookups for grid, game, container and pools search the
 * loaded scene, so they work only after Load.
 */
#pragma once
// A match-3 scene built in code and loaded through the world, so the container, the pools and
// the routines run in their real order on a stepped clock. Boards are laid out from text.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/input.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/stored_settings.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/di/installer.hpp"
#include "engine/fx/particle_system.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/widgets.hpp"
#include "games/match3/hud.hpp"
#include "games/match3/installer.hpp"
#include "games/match3/match3.hpp"
#include "games/match3/match_grid.hpp"

namespace match3_test {

using engine::GameObject;
using engine::Scene;
using engine::World;
namespace di = engine::di;
namespace m3 = Zumbalo::Match3;
using m3::Match3Settings;
using m3::Detail::Match3;
using m3::Detail::MatchGrid;
using m3::Detail::MatchItem;

inline Match3Settings TestSettings(int kinds = 6) {
    Match3Settings s;
    for (int i = 0; i < kinds; ++i) s.items.push_back({"art/match3/tile_" + std::to_string(i) + ".svg"});
    // Without time bonuses a match depends on the laid tiles alone, and the bonus that Listen
    // records stays 0.
    s.timeBonusProbability = 0;
    return s;
}

// This and the next two makers stand in for prefabs: the installer receives them and its pools get
// their objects from them.
inline GameObject* MakeTile(GameObject* parent) {
    GameObject* o = parent->world().CreateObject("Tile", parent);
    o->AddComponent<engine::ui::Image>();
    o->AddComponent<engine::ui::Button>();
    auto* tile = o->AddComponent<MatchItem>();
    GameObject* bonus = parent->world().CreateObject("Bonus", o);
    bonus->SetActive(false);
    tile->bonusImage = bonus;
    return o;
}
inline GameObject* MakeBurst(GameObject* parent) {
    GameObject* o = parent->world().CreateObject("Burst", parent);
    // A burst must stay silent when its object is created and emit only once it is fired.
    o->AddComponent<engine::fx::ParticleSystem>()->playOnAwake = false;
    o->AddComponent<m3::UI::UIPoolableParticle>();
    return o;
}
inline GameObject* MakeLabel(GameObject* parent) {
    GameObject* o = parent->world().CreateObject("Label", parent);
    auto* text = o->AddComponent<engine::ui::Text>();
    o->AddComponent<UIPoolableScore>()->scoreTextTransform = text;
    return o;
}

class CodeInstaller : public di::MonoInstaller {
public:
    // Load fills this in right after adding the component, because InstallBindings passes it on to
    // the game's bindings.
    Match3Settings settings;
    void InstallBindings(di::Container& c) override {
        m3::Installer::InstallMatch3<m3::Installer::Match3InstallerScene::MatchItemPool,
                                     m3::Installer::Match3InstallerScene::UIPoolableParticlePool,
                                     m3::Installer::Match3InstallerScene::UIPoolableScorePool>(
            c, settings, {MakeTile, MakeBurst, MakeLabel});
    }
};

class OneScene : public engine::SceneSource {
public:
    // Must be set before a scene is requested, since calling an empty std::function throws. It
    // runs again on every load, including a reload by index.
    std::function<void(World&, Scene&)> build;
    int BuildIndexOf(const std::string& name) const override { return name == "Match3" ? 0 : -1; }
    std::string NameOf(int index) const override { return index == 0 ? "Match3" : ""; }
    std::unique_ptr<Scene> Create(World& world, const std::string& name) override {
        auto scene = std::make_unique<Scene>(name, 0);
        build(world, *scene);
        return scene;
    }
};

inline GameObject* Unborn(World& w, Scene& s, const std::string& name, GameObject* parent = nullptr) {
    // Only a root object is handed the scene; a child gets null there and belongs wherever its
    // parent is.
    return w.CreateObject(name, parent, parent ? nullptr : &s, false);
}

// Lines keeps matches and failures in the order they came, while sizes and positions get an entry
// for a match only, so their indexes agree with each other but not with those of lines.
struct Events {
    std::vector<std::string> lines;
    std::vector<int> points;
    std::vector<int> sizes;
    std::vector<engine::Vec3> positions;
};

struct Match3Scene : testing::Test {
    static constexpr double kStep = 1.0 / 60.0;
    std::string dataFolder;
    // Declared before the world and so destroyed after it, because the world is given a pointer to
    // it.
    OneScene source;
    World world;
    Match3Settings settings = TestSettings();
    bool gridActive = true;
    bool withHud = false;

    Match3Scene() {
        // A fixed seed makes the first fill the same in every run.
        world.random().Seed(7);
        // The process id keeps test processes that run side by side from sharing one settings
        // file.
        dataFolder = (std::filesystem::temp_directory_path() / ("zb-m3-" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(dataFolder);
        world.UseSettingsFile(dataFolder + "/settings.json");
        world.settings().DeleteAll();
        world.SetSceneSource(&source);
        world.AddSystem<di::InjectionSystem>(world);
        world.AddSystem<engine::tween::Tweens>(world);
    }
    ~Match3Scene() override {
        std::error_code ec;
        // The overload with an error code reports a failed removal without throwing, which would
        // end the program inside a destructor.
        std::filesystem::remove_all(dataFolder, ec);
    }

    // Loads the scene; the grid sits under Canvas/Board, as in the game.
    Scene* Load() {
        // The lambda reads settings, gridActive and withHud when the scene is created, so changes
        // made after Load show up only at the next load.
        source.build = [this](World& w, Scene& s) {
            GameObject* context = Unborn(w, s, "SceneContext");
            context->AddComponent<di::SceneContext>();
            context->AddComponent<CodeInstaller>()->settings = settings;
            GameObject* canvas = Unborn(w, s, "Canvas");
            GameObject* board = Unborn(w, s, "Board", canvas);
            GameObject* gridObject = Unborn(w, s, "Grid", board);
            gridObject->AddComponent<MatchGrid>();
            gridObject->SetActive(gridActive);
            if (withHud) BuildHud(w, s, canvas, board);
        };
        return world.LoadSceneNow("Match3");
    }
    // Wires by hand the references that the HUD needs. The end object starts inactive, so that a
    // test can see it being switched on.
    static void BuildHud(World& w, Scene& s, GameObject* canvas, GameObject* board) {
        GameObject* o = Unborn(w, s, "HUD", canvas);
        auto* hud = o->AddComponent<m3::UI::UIMatch3HUD>();
        const auto text = [&](const char* name) { return Unborn(w, s, name, o)->AddComponent<engine::ui::Text>(); };
        hud->timer = text("Timer");
        hud->currentScore = text("Score");
        hud->finalScore = text("Final");
        hud->finalTopScore = text("Top");
        hud->comboText = text("Combo");
        GameObject* frame = Unborn(w, s, "BarFrame", o);
        GameObject* bar = Unborn(w, s, "Bar", frame);
        bar->AddComponent<engine::ui::Image>();
        hud->comboBarContainer = frame;
        hud->comboBar = bar;
        hud->gridTransform = board;
        hud->matchSounds = {{"sounds/match3/small.wav"}, {"sounds/match3/medium.wav"}, {"sounds/match3/large.wav"}};
        GameObject* end = Unborn(w, s, "EndFinish", o);
        end->SetActive(false);
        hud->endFinishAnim = end;
    }
    m3::UI::UIMatch3HUD* hud() const { return world.FindObjectOfType<m3::UI::UIMatch3HUD>(true); }
    MatchGrid* grid() const { return world.FindObjectOfType<MatchGrid>(true); }
    di::Container& container() const { return *di::ContainerOf(*world.GetScene("Match3")); }
    // Resolves the interface bound for the UI and casts it to the concrete game, whose fields the
    // tests set. The result is null if something else is bound.
    Match3* game() const { return dynamic_cast<Match3*>(container().Resolve<m3::IMatch3ForUI>()); }
    template <typename T>
    di::Pool<T>& pool() const {
        // Going through the factory yields the very pool the game spawns from, so its counts
        // reflect real play.
        return container().Resolve<di::Factory<T>>()->pool();
    }
    void Run(double seconds) { world.Advance(seconds, kStep); }

    // Rows top first, one character per cell: a digit is a kind, '.' an empty cell. The tiles
    // are spawned, put at rest on their cells and the board array rebuilt.
    void Lay(const std::vector<std::string>& rows) {
        MatchGrid* g = grid();
        const int n = g->GridSize();
        // A failed ASSERT leaves only this function; the calling test carries on with whatever
        // board is there.
        ASSERT_EQ(static_cast<int>(rows.size()), n);
        // The old tiles go first, otherwise they would share cells with the new ones when the
        // array is rebuilt.
        for (MatchItem* tile : world.FindObjectsOfType<MatchItem>()) tile->ForceDespawn();
        for (int row = 0; row < n; ++row) {
            ASSERT_EQ(static_cast<int>(rows[static_cast<std::size_t>(row)].size()), n);
            // Text runs from the top down but y grows upwards, so on a board of 7 the first row is
            // y = 6.
            const int y = n - 1 - row;
            for (int x = 0; x < n; ++x) {
                const char c = rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(x)];
                if (c == '.') continue;
                MatchItem* tile = container().Resolve<MatchItem::Factory>()->Create();
                tile->gameObject().SetParent(&g->gameObject(), false);
                // A tile from the pool may still have the scale that an earlier shrink left it
                // with.
                tile->transform().SetLocalScale(engine::Vec3::One());
                tile->transform().SetLocalPosition(g->CellPosition(x, y));
                // Kinds past 9 use the characters that follow '9', so ':' gives 10.
                tile->SetItem(c - '0');
            }
        }
        // Until this runs, At does not know the new tiles.
        g->RecalculateIndexes();
    }
    // The board as rows of kinds, top first; '.' for an empty cell, '*' for a matched tile.
    std::vector<std::string> Kinds() const {
        MatchGrid* g = grid();
        const int n = g->GridSize();
        std::vector<std::string> rows;
        for (int y = n - 1; y >= 0; --y) {
            std::string row;
            for (int x = 0; x < n; ++x) {
                MatchItem* t = g->At(x, y);
                row.push_back(!t ? '.' : t->IsMatched() ? '*' : static_cast<char>('0' + t->Item()));
            }
            rows.push_back(row);
        }
        return rows;
    }
    // Asks GetPlays for every cell and not FindAvailablePlays, which may repaint a dead board. A
    // group counts as a play from three tiles up.
    bool BoardHasPlay() const {
        const int n = grid()->GridSize();
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y)
                if (grid()->GetPlays(x, y).size() > 2) return true;
        return false;
    }
    // Beyond being filled, each cell must hold a tile whose own coordinates agree with its place
    // in the array, which catches a fall that moved one but not the other.
    bool BoardFull() const {
        const int n = grid()->GridSize();
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y) {
                MatchItem* t = grid()->At(x, y);
                if (!t || t->IsMatched() || t->X() != x || t->Y() != y) return false;
            }
        return true;
    }
    // Records what the board reports.
    void Listen(Events& events) {
        // The handler keeps a reference, so events has to stay alive for as long as the board can
        // report.
        grid()->OnMatched.Subscribe([&events](int size, int bonus, engine::Vec3 pos) {
            events.lines.push_back("matched " + std::to_string(size) + " bonus " + std::to_string(bonus));
            events.sizes.push_back(size);
            events.positions.push_back(pos);
        });
        grid()->OnMatchFailed.Subscribe([&events] { events.lines.push_back("failed"); });
    }
    // Loads, lets the first fill finish and lays out the given board.
    void StartWith(const std::vector<std::string>& rows) {
        Load();
        Run(3);
        // Tiles still dropping in would disturb the laid board, so Lay is skipped if the fill has
        // not ended.
        ASSERT_FALSE(grid()->isTransitioning);
        Lay(rows);
    }
};

}  // namespace match3_test
