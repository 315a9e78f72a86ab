/*
 * Checks how the container finds, makes, injects and hands out objects over the life of a scene.
 * Each test passes bindings and a scene builder to LoadWith, then inspects the container, the
 * objects or the shared journal. Components and made objects write their hooks to that journal, so
 * the order of injection, births, Initialize and fixed ticks can be read from line positions.
 * Several classes place contracts away from the start of the object, which makes a pointer cast
 * without adjustment visible.
 */
#include <gtest/gtest.h>

#include "tests/engine/di/di_fixture.hpp"

namespace di_test {
namespace {

class IGridForItem {
public:
    virtual ~IGridForItem() = default;
    virtual std::string Who() const = 0;
};
class ICheckPlay {
public:
    virtual ~ICheckPlay() = default;
    virtual int CheckPlay(int x, int y) = 0;
};

// Two contracts after the component base: the second one sits at an offset inside the object.
class Grid : public engine::Component, public IGridForItem, public ICheckPlay {
public:
    int plays = 0;
    std::string Who() const override { return "grid " + gameObject().name; }
    // The call count goes into the hundreds, so the result shows both the arguments and how often
    // this object was played: a first call with (2, 3) gives 1 * 100 + 2 * 10 + 3 = 123.
    int CheckPlay(int x, int y) override { return ++plays * 100 + x * 10 + y; }
};

// Writes each hook to the journal together with its object's name, so that several consumers in a
// scene can be told apart.
class Consumer : public engine::Component, public di::Injectable {
public:
    // Keeps a reference, so the journal must outlive the component.
    explicit Consumer(Journal& j) : journal(j) {}
    Journal& journal;
    IGridForItem* grid = nullptr;
    bool gridAtAwake = false;
    void Inject(const di::Container& c) override {
        grid = c.Resolve<IGridForItem>();
        journal.Add("Inject " + gameObject().name);
    }
    void PostInject(const di::Container&) override { journal.Add("PostInject " + gameObject().name); }
    void Awake() override {
        // Captured at the moment of waking, because a look at grid after the load could not tell
        // whether injection came before Awake.
        gridAtAwake = grid != nullptr;
        journal.Add("Awake " + gameObject().name);
    }
    void OnEnable() override { journal.Add("OnEnable " + gameObject().name); }
    void Start() override { journal.Add("Start " + gameObject().name); }
    void FixedUpdate() override { journal.Add("FixedUpdate " + gameObject().name); }
};

class ICombo {
public:
    virtual ~ICombo() = default;
    virtual int CurrentCombo() const = 0;
};

// Outlives every world, which frees what the container made.
int gamesAlive = 0;

// A plain object the container makes; its contracts come after a data member and two bases.
class Game : public ICombo, public di::IInitializable, public di::IFixedTickable, public di::Injectable {
public:
    // The count rises here and falls in the destructor, so it returns to zero only when each Game
    // made has been freed. All tests here share it, so a zero also depends on the worlds of
    // earlier tests being gone.
    Game(Journal& j, Grid* g) : journal(j), grid(g) { ++gamesAlive; }
    ~Game() override { --gamesAlive; }
    Journal& journal;
    Grid* grid;
    // Filled by Inject, whereas grid comes through the constructor, so the two ways of receiving a
    // dependency can be checked apart.
    ICheckPlay* injectedPlay = nullptr;
    int initialized = 0;
    int ticks = 0;
    int CurrentCombo() const override { return 7; }
    void Initialize() override {
        ++initialized;
        journal.Add("Initialize");
    }
    void FixedTick() override {
        ++ticks;
        journal.Add("FixedTick");
    }
    void Inject(const di::Container& c) override {
        injectedPlay = c.Resolve<ICheckPlay>();
        journal.Add("Inject Game");
    }
    void PostInject(const di::Container&) override { journal.Add("PostInject Game"); }
};

// Counts instead of writing to the journal, so it can sit in a scene without disturbing the checks
// on line order.
class Clock : public engine::Component, public di::IInitializable, public di::IFixedTickable {
public:
    int initialized = 0;
    int ticks = 0;
    void Initialize() override { ++initialized; }
    void FixedTick() override { ++ticks; }
};

class IFruit {
public:
    virtual ~IFruit() = default;
    virtual int Id() const = 0;
};
class IFruitImage {
public:
    virtual ~IFruitImage() = default;
    virtual int ImageId() const = 0;
};
// Both interfaces return the same id, so equal lists from the two contracts mean that the objects
// came in the same order.
class Fruit : public engine::Component, public IFruit, public IFruitImage {
public:
    explicit Fruit(int i) : id(i) {}
    int id;
    int Id() const override { return id; }
    int ImageId() const override { return id; }
};

// The grid is looked up as itself and through either interface, so all three types are listed as
// contracts after the component type.
void BindGrid(di::Container& c) {
    c.Bind<Grid, Grid, IGridForItem, ICheckPlay>().FromComponentInHierarchy();
}

TEST_F(DiScene, EveryComponentIsInjectedBeforeTheFirstAwakeInactiveObjectsIncluded) {
    Consumer *hud = nullptr, *hidden = nullptr;
    Grid* grid = nullptr;
    Scene* scene = LoadWith(BindGrid, [&](World& w, Scene& s) {
        GameObject* game = Make(w, s, "Game");
        hud = Make(w, s, "Hud", game)->AddComponent<Consumer>(journal);
        // The grid's object is inactive at load, as a board waiting for its panel.
        grid = Make(w, s, "Board", game, false)->AddComponent<Grid>();
        hidden = Make(w, s, "Hidden", nullptr, false)->AddComponent<Consumer>(journal);
    });
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(ContainerOf(scene).Resolve<Grid>(), grid);
    EXPECT_TRUE(hud->gridAtAwake);
    // The cast moves the pointer to the interface's place inside the grid, which is the address
    // the container has to return.
    EXPECT_EQ(hud->grid, static_cast<IGridForItem*>(grid));
    EXPECT_EQ(hidden->grid, static_cast<IGridForItem*>(grid)) << "an inactive object is injected too";
    EXPECT_EQ(journal.IndexOf("Awake Hidden"), -1) << "and still has not woken";
    // Hidden comes after Hud in the scene, so this order holds only if the whole scene is injected
    // before the first object wakes.
    EXPECT_LT(journal.IndexOf("Inject Hidden"), journal.IndexOf("Awake Hud"));
}

TEST_F(DiScene, ContractsResolveToTheirOwnBaseAddress) {
    Grid* grid = nullptr;
    Scene* scene = LoadWith(
        [&](di::Container& c) {
            BindGrid(c);
            // Game appears again among the contracts because the test also resolves it by its own
            // type. The factory asks the container for the grid, so making a Game depends on the
            // grid's binding.
            c.BindNew<Game, ICombo, di::IFixedTickable, Game>(
                [&](const di::Container& k) { return std::make_unique<Game>(journal, k.Resolve<Grid>()); });
        },
        [&](World& w, Scene& s) { grid = Make(w, s, "Board")->AddComponent<Grid>(); });
    di::Container& c = ContainerOf(scene);

    // The fixture only proves something if the contracts really sit away from the start.
    ASSERT_NE(static_cast<void*>(static_cast<ICheckPlay*>(grid)), static_cast<void*>(grid));
    // A pointer left at the start of the object would make this virtual call land in another base,
    // so the address and the call's result are both checked.
    ICheckPlay* play = c.Resolve<ICheckPlay>();
    EXPECT_EQ(play, static_cast<ICheckPlay*>(grid));
    EXPECT_EQ(play->CheckPlay(2, 3), 123);
    EXPECT_EQ(c.Resolve<IGridForItem>()->Who(), "grid Board");

    Game* game = c.Resolve<Game>();
    ASSERT_NE(game, nullptr);
    // The same condition for a made object, whose tick contract follows another base.
    ASSERT_NE(static_cast<void*>(static_cast<di::IFixedTickable*>(game)), static_cast<void*>(game));
    EXPECT_EQ(c.Resolve<di::IFixedTickable>(), static_cast<di::IFixedTickable*>(game));
    EXPECT_EQ(c.Resolve<ICombo>()->CurrentCombo(), 7);
    // The container also calls Inject on what its factories return, not only on components in the
    // scene.
    EXPECT_EQ(game->injectedPlay, static_cast<ICheckPlay*>(grid));
}

TEST_F(DiScene, ArraysListEveryComponentInSceneOrder) {
    Scene* scene =
        LoadWith([](di::Container& c) { c.Bind<Fruit, IFruit, IFruitImage>().FromComponentsInHierarchy(); },
                 [&](World& w, Scene& s) {
                     // Made in another order than the scene's: the walk, not creation, decides.
                     GameObject* right = Make(w, s, "Right");
                     right->AddComponent<Fruit>(5);
                     right->AddComponent<Fruit>(6);
                     GameObject* left = Make(w, s, "Left");
                     // Puts Left ahead of Right although Right was made first.
                     left->SetSiblingIndex(0);
                     GameObject* deep = Make(w, s, "Deep", left, false);
                     Make(w, s, "Deeper", deep)->AddComponent<Fruit>(3);
                     // Deep gets its fruit after its child did, yet comes first in the list,
                     // because the walk visits an object before its children. Deep is inactive and
                     // is still searched.
                     deep->AddComponent<Fruit>(2);
                     left->AddComponent<Fruit>(1);
                     GameObject* late = Make(w, s, "Late", left);
                     late->AddComponent<Fruit>(4);
                 });
    di::Container& c = ContainerOf(scene);
    std::vector<int> ids, images;
    for (IFruit* f : c.ResolveAll<IFruit>()) ids.push_back(f->Id());
    for (IFruitImage* f : c.ResolveAll<IFruitImage>()) images.push_back(f->ImageId());
    // The walk goes Left (1), Deep (2), Deeper (3), Late (4), then Right with its two components
    // in the order they were added (5, 6).
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(images, ids) << "index i names the same object in both arrays";
    // An array lookup of a type without a binding gives an empty list.
    EXPECT_TRUE(c.ResolveAll<ICombo>().empty());
}

TEST_F(DiScene, PostInjectRunsOnceEverythingIsInjectedAndBeforeAnyAwake) {
    LoadWith(
        [&](di::Container& c) {
            BindGrid(c);
            c.BindNew<Game>(
                [&](const di::Container& k) { return std::make_unique<Game>(journal, k.Resolve<Grid>()); });
        },
        [&](World& w, Scene& s) {
            Make(w, s, "Board")->AddComponent<Grid>();
            Make(w, s, "First")->AddComponent<Consumer>(journal);
            Make(w, s, "Second", nullptr, false)->AddComponent<Consumer>(journal);
        });
    // Enough for three Inject lines, three PostInject lines and the first Awake. The made Game
    // comes ahead of the components in both passes, and Second is inactive, so First is the one
    // that wakes.
    const std::vector<std::string> head(journal.lines.begin(), journal.lines.begin() + 7);
    EXPECT_EQ(head,
              (std::vector<std::string>{"Inject Game", "Inject First", "Inject Second", "PostInject Game",
                                        "PostInject First", "PostInject Second", "Awake First"}));
}

TEST_F(DiScene, InitializeRunsOnceAfterBirthsAndFixedTickEveryFixedStepAfterTheHooks) {
    Game* game = nullptr;
    Clock* clock = nullptr;
    Scene* scene = LoadWith(
        [&](di::Container& c) {
            BindGrid(c);
            c.BindNew<Game, ICombo, di::IInitializable, di::IFixedTickable, Game>(
                [&](const di::Container& k) {
                    auto g = std::make_unique<Game>(journal, k.Resolve<Grid>());
                    // Taken before ownership passes to the container; the raw pointer is valid
                    // only until the scene is unloaded.
                    game = g.get();
                    return g;
                });
            // One component bound by two statements is still one instance to initialise and tick.
            c.Bind<Clock>().FromComponentInHierarchy();
            c.Bind<Clock, di::IFixedTickable>().FromComponentsInHierarchy();
        },
        [&](World& w, Scene& s) {
            Make(w, s, "Board")->AddComponent<Grid>();
            Make(w, s, "Hud")->AddComponent<Consumer>(journal);
            clock = Make(w, s, "Clock", nullptr, false)->AddComponent<Clock>();
        });
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->initialized, 1);
    // Neither statement lists IInitializable as a contract, and the clock's object is inactive,
    // yet it is initialised, and once only.
    EXPECT_EQ(clock->initialized, 1);
    EXPECT_LT(journal.IndexOf("OnEnable Hud"), journal.IndexOf("Initialize"));
    // Loading alone runs no fixed step, so the count below starts from zero.
    EXPECT_EQ(game->ticks, 0);

    world.time().fixedDeltaTime = 0.02f;
    // One second in frames of 0.02 s gives 1 / 0.02 = 50 fixed steps. The clock reaches 50 as
    // well, so ticking does not depend on the object being active, and being bound twice does not
    // double it.
    world.Advance(1.0, 0.02);
    EXPECT_EQ(game->ticks, 50);
    EXPECT_EQ(clock->ticks, 50);
    EXPECT_EQ(game->initialized, 1);
    // Initialize belongs to the load, while Start comes later, once the world advances.
    EXPECT_LT(journal.IndexOf("Initialize"), journal.IndexOf("Start Hud"));
    const auto firstTick = journal.IndexOf("FixedTick");
    // The line just before the first tick shows that the container ticks after the components'
    // FixedUpdate within the same step.
    EXPECT_EQ(journal.lines[static_cast<std::size_t>(firstTick - 1)], "FixedUpdate Hud");

    world.UnloadSceneAsync(scene->name());
    // The unload is finished by the next tick. From here on game and clock must not be read, so
    // the check uses the global count.
    world.Tick(0.02);
    EXPECT_EQ(gamesAlive, 0) << "the container and what it made die with the scene";
}

TEST_F(DiScene, TheFactoryOfAMadeSingleRunsOnceWithTheContainer) {
    int made = 0;
    Grid* grid = nullptr;
    Scene* scene = LoadWith(
        [&](di::Container& c) {
            BindGrid(c);
            c.BindNew<Game, ICombo, Game>([&](const di::Container& k) {
                ++made;
                return std::make_unique<Game>(journal, k.Resolve<Grid>());
            });
        },
        [&](World& w, Scene& s) { grid = Make(w, s, "Board")->AddComponent<Grid>(); });
    di::Container& c = ContainerOf(scene);
    Game* game = c.Resolve<Game>();
    EXPECT_EQ(static_cast<ICombo*>(game), c.Resolve<ICombo>());
    EXPECT_EQ(c.Resolve<Game>(), game);
    // Three lookups under two contracts have been made by now, and all of them returned the one
    // instance.
    EXPECT_EQ(made, 1);
    EXPECT_EQ(game->grid, grid);
}

TEST_F(DiScene, MissingBindingsResolveToNullWithALogLine) {
    // Created before the load, because the failed search and the circular factories report their
    // errors while the scene loads.
    LogCapture log;
    Grid* grid = nullptr;
    Scene* scene = LoadWith(
        [&](di::Container& c) {
            c.Bind<Fruit, IFruit>().FromComponentInHierarchy();  // none in the scene
            BindGrid(c);
            // Each needs the other to be made first.
            c.BindNew<Game>([](const di::Container& k) -> std::unique_ptr<Game> {
                // Making the Game asks for ICombo, whose factory asks for Game again while the
                // first call is still running. The container has to notice this instead of
                // recursing without end.
                k.Resolve<ICombo>();
                return nullptr;
            });
            c.BindNew<ICombo>([](const di::Container& k) -> std::unique_ptr<ICombo> {
                k.Resolve<Game>();
                return nullptr;
            });
        },
        [&](World& w, Scene& s) { grid = Make(w, s, "Board")->AddComponent<Grid>(); });
    di::Container& c = ContainerOf(scene);
    // "Game" here is the default scene name used by LoadWith, not the class.
    EXPECT_TRUE(log.HasError({"Fruit", "Game"})) << "the failed search names the type and the scene";
    EXPECT_TRUE(log.HasError({"needs itself"}));

    EXPECT_EQ(c.Resolve<IFruit>(), nullptr);
    // Consumer was never bound, which gives a different message from IFruit, whose binding exists
    // but found no component.
    EXPECT_EQ(c.Resolve<Consumer>(), nullptr);
    EXPECT_TRUE(log.HasError({"nothing is bound", "Consumer"}));
    EXPECT_EQ(c.Resolve<Game>(), nullptr);

    const int before = log.ErrorCount();
    EXPECT_EQ(c.TryResolve<Consumer>(), nullptr);
    EXPECT_TRUE(c.ResolveAll<Consumer>().empty());
    EXPECT_EQ(log.ErrorCount(), before) << "optional and array lookups are silent";

    // The scene and its container stay alive, and only the bound component goes. The tick gives
    // the destruction time to finish, after which grid dangles.
    world.Destroy(&grid->gameObject());
    world.Tick(0.02);
    EXPECT_EQ(c.Resolve<ICheckPlay>(), nullptr) << "a destroyed component is never handed out";
}

}  // namespace
}  // namespace di_test
