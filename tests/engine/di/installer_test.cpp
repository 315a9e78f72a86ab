/*
 * Checks how installers are found and run, from components in the scene and from JSON assets. Both
 * forms call InstallGame with their own settings, and Hud resolves the resulting objects and
 * condenses them into one string, so equal strings mean equal graphs. LoadGame builds the scene
 * and chooses the form: a scene installer gets its settings through reflection, while an asset is
 * named on the SceneContext and read from the temporary folder. The last tests cover bad assets, a
 * scene without a context, and installer order.
 */
#include <gtest/gtest.h>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "engine/di/register.hpp"
#include "tests/engine/di/di_fixture.hpp"

namespace di_test {
namespace {

namespace meta = engine::meta;

// The defaults differ from kSettings, so settings that were never applied would show up in the
// summary as "default" with a grid of 7.
struct GameSettings {
    int gridSize = 7;
    std::string label = "default";
};

class IBoard {
public:
    virtual ~IBoard() = default;
    virtual int Cells() const = 0;
};
class BoardView : public engine::Component, public IBoard, public di::Injectable {
public:
    const GameSettings* settings = nullptr;
    void Inject(const di::Container& c) override { settings = c.Resolve<GameSettings>(); }
    // Gives -1 before injection, a value that no real grid size can produce.
    int Cells() const override { return settings ? settings->gridSize * settings->gridSize : -1; }
};

// The pool hooks are empty because the tests look only at how many pieces the pool holds.
class Piece : public engine::Component, public di::IPoolable<Piece> {
public:
    void OnSpawned(di::Pool<Piece>*) override {}
    void OnDespawned() override {}
};

class IGame {
public:
    virtual ~IGame() = default;
    virtual int Initialized() const = 0;
};
class Game : public IGame, public di::IInitializable {
public:
    explicit Game(IBoard* b) : board(b) {}
    IBoard* board;
    int initialized = 0;
    void Initialize() override { ++initialized; }
    int Initialized() const override { return initialized; }
};

// Reads what it was given later, so a freed settings record would show.
class Hud : public engine::Component, public di::Injectable {
public:
    const GameSettings* settings = nullptr;
    di::Factory<Piece>* factory = nullptr;
    IBoard* board = nullptr;
    IGame* game = nullptr;
    void Inject(const di::Container& c) override {
        settings = c.Resolve<GameSettings>();
        factory = c.Resolve<di::Factory<Piece>>();
        board = c.Resolve<IBoard>();
    }
    // Resolved one phase after the other members, so a complete summary needs both Inject and
    // PostInject to have run.
    void PostInject(const di::Container& c) override { game = c.Resolve<IGame>(); }
    std::string Summary() const {
        // A missing dependency gives a readable mismatch in the test instead of a crash.
        if (!settings || !factory || !board || !game) return "incomplete";
        return fmt::format("{} grid {} cells {} pieces {} initialized {}", settings->label,
                           settings->gridSize, board->Cells(), factory->pool().totalCount(),
                           game->Initialized());
    }
};

GameObject* MakePiece(GameObject* parent) {
    // The world is reached through the parent, so the parent must not be null.
    GameObject* o = parent->world().CreateObject("Piece", parent);
    o->AddComponent<Piece>();
    return o;
}

// The one set of bindings both installer forms make.
void InstallGame(di::Container& c, GameSettings& settings) {
    // Hands over the address of the installer's own field, so that record must live as long as
    // anything reads settings through it.
    c.BindInstance(&settings);
    // The size is computed at this moment, so the settings must be filled in before the installer
    // runs. A grid of 3 gives 3 * 3 + 1 = 10 pieces, and the default of 7 would give 50.
    c.BindFactoryPool<Piece>(settings.gridSize * settings.gridSize + 1, MakePiece, "Items");
    c.Bind<BoardView, BoardView, IBoard>().FromComponentInHierarchy();
    // The lambda captures nothing and takes the board from the container, so it does not depend on
    // the installer.
    c.Bind<Game, IGame, di::IInitializable>().FromNew(
        [](const di::Container& k) { return std::make_unique<Game>(k.Resolve<IBoard>()); });
}

class GameInstallerScene : public di::MonoInstaller {
public:
    GameSettings settings;
    void InstallBindings(di::Container& c) override { InstallGame(c, settings); }
};
class GameInstallerAsset : public di::AssetInstaller {
public:
    GameSettings settings;
    void InstallBindings(di::Container& c) override { InstallGame(c, settings); }
};
class Counter : public di::MonoInstaller {
public:
    int runs = 0;
    void InstallBindings(di::Container&) override { ++runs; }
};

// Runs in the constructor of each Installers test, so registering the same types repeatedly in one
// process has to work.
void RegisterTypes() {
    meta::RegisterCoreTypes();
    di::RegisterDiTypes();
    meta::Register<GameSettings>("GameSettings")
        .Field("gridSize", &GameSettings::gridSize)
        .Field("label", &GameSettings::label);
    meta::Register<GameInstallerScene, di::MonoInstaller>("GameInstallerScene")
        .Field("settings", &GameInstallerScene::settings);
    // The name given here is the one an asset file puts under "type".
    di::RegisterAssetInstaller<GameInstallerAsset>("GameInstallerAsset")
        .Field("settings", &GameInstallerAsset::settings);
}

// Used unchanged by both forms, as a field value in the scene and as part of the asset file.
constexpr const char* kSettings = R"({"gridSize": 3, "label": "tiny"})";

struct Installers : DiScene {
    // Built after the DiScene base, so the folder is in place before a test loads anything, and
    // removed before the world is destroyed.
    TempAssets assets;
    Installers() { RegisterTypes(); }

    // The game's objects, with the SceneContext and whatever installer the form needs.
    Scene* LoadGame(const std::string& form, const std::vector<std::string>& assetNames = {}) {
        // Both arguments are captured by value because the builder stays in scenes after this call
        // returns.
        scenes.Add("Match", [form, assetNames](World& w, Scene& s) {
            GameObject* context = Make(w, s, "Context");
            auto* sc = context->AddComponent<di::SceneContext>();
            // The names become a JSON array, and an empty list gives "[]", meaning no asset
            // installers.
            EXPECT_TRUE(meta::SetFieldJson(*sc, "assetInstallers", nlohmann::json(assetNames).dump()));
            if (form == "scene") {
                // An inactive installer object still installs.
                auto* installer = Make(w, s, "Installer", context, false)->AddComponent<GameInstallerScene>();
                // Filled while the scene is being built, before the installer runs and reads the
                // grid size.
                EXPECT_TRUE(meta::SetFieldJson(*installer, "settings", kSettings));
            }
            GameObject* game = Make(w, s, "Game");
            // The board is inactive, so the binding has to find it on a sleeping object too.
            Make(w, s, "Board", game, false)->AddComponent<BoardView>();
            Make(w, s, "Hud", game)->AddComponent<Hud>();
        });
        return world.LoadSceneNow("Match");
    }
    Hud* hud() { return world.FindObjectOfType<Hud>(true); }
};

struct Forms : Installers, testing::WithParamInterface<std::string> {};

TEST_P(Forms, BothInstallerFormsBuildTheSameGraph) {
    // Doubled braces are literal for fmt, and the single pair takes kSettings. The file is written
    // for both forms, but the scene form does not name it, so it has no effect there.
    assets.Write("GameInstallerAsset",
                 fmt::format(R"({{"type": "GameInstallerAsset", "fields": {{"settings": {}}}}})", kSettings));
    const bool asset = GetParam() == "asset";
    Scene* scene = LoadGame(
        GetParam(), asset ? std::vector<std::string>{"GameInstallerAsset"} : std::vector<std::string>{});
    ASSERT_NE(scene, nullptr);
    // Runs frames after the load, so a second Initialize would raise the count and the settings
    // are read well after installation.
    world.Advance(0.5, 0.02);
    // Grid size 3 gives 3 * 3 = 9 cells and 9 + 1 = 10 pieces.
    EXPECT_EQ(hud()->Summary(), "tiny grid 3 cells 9 pieces 10 initialized 1");
}

INSTANTIATE_TEST_SUITE_P(Installers, Forms, testing::Values("scene", "asset"));

TEST_F(Installers, ABadAssetInstallerIsSkippedAndTheRestInstalls) {
    assets.Write("GameInstallerAsset",
                 fmt::format(R"({{"type": "GameInstallerAsset", "fields": {{"settings": {}}}}})", kSettings));
    // Readable JSON of a registered type that is not an installer, which is a different failure
    // from the missing file "Nope".
    assets.Write("JustSettings", fmt::format(R"({{"type": "GameSettings", "fields": {}}})", kSettings));
    LogCapture log;
    // The good asset comes last, so it installs only if the two failures before it do not stop the
    // loop. With "none" no scene installer can make the bindings instead.
    LoadGame("none", {"Nope", "JustSettings", "GameInstallerAsset"});
    EXPECT_TRUE(log.HasError({"Nope", "skipped"}));
    EXPECT_TRUE(log.HasError({"GameSettings", "not an installer"}));
    EXPECT_EQ(hud()->Summary(), "tiny grid 3 cells 9 pieces 10 initialized 1");
}

TEST_F(Installers, ASceneWithoutSceneContextIsLeftAlone) {
    Counter* counter = nullptr;
    scenes.Add("Plain",
               [&](World& w, Scene& s) { counter = Make(w, s, "Installer")->AddComponent<Counter>(); });
    Scene* scene = world.LoadSceneNow("Plain");
    ASSERT_NE(scene, nullptr);
    // Calls the library function directly, because the fixture's own ContainerOf throws when there
    // is no container.
    EXPECT_EQ(di::ContainerOf(*scene), nullptr);
    EXPECT_EQ(counter->runs, 0);
}

TEST_F(Installers, EveryMonoInstallerRunsOnceInSceneOrder) {
    std::vector<std::string> order;
    scenes.Add("Two", [&](World& w, Scene& s) {
        Make(w, s, "Context")->AddComponent<di::SceneContext>();
        GameObject* a = Make(w, s, "A", nullptr, false);
        GameObject* b = Make(w, s, "B");
        // Moves B ahead of A, giving Context, B, A, so the order of creation and the order in the
        // scene differ.
        b->SetSiblingIndex(1);
        // The installers run after the builder has returned, so they may use order, which the test
        // owns, but not the builder's locals. A is inactive, and its inner installer still runs.
        Make(w, s, "Inner", a)->AddComponent<LambdaInstaller>()->install = [&](di::Container&) {
            order.push_back("A/Inner");
        };
        b->AddComponent<LambdaInstaller>()->install = [&](di::Container&) { order.push_back("B"); };
    });
    world.LoadSceneNow("Two");
    EXPECT_EQ(order, (std::vector<std::string>{"B", "A/Inner"}));
}

}  // namespace
}  // namespace di_test
