/*
 * Loads a scene whose installer binds a tile pool, then takes tiles out through the factory and
 * gives them back through the pool. Tile records what it saw inside its lifecycle callbacks, so
 * the tests can check order and timing after the calls have returned. The Board placed in the
 * scene is the dependency injected into the tiles. Factory, pool and group are looked up through
 * the loaded scene, so a test must load before it uses them.
 */
#include <gtest/gtest.h>

#include <set>

#include "tests/engine/di/di_fixture.hpp"

namespace di_test {
namespace {

class Board : public engine::Component {};

class Tile : public engine::Component, public di::IPoolable<Tile>, public di::Injectable {
public:
    Journal* journal = nullptr;
    di::Pool<Tile>* pool = nullptr;
    Board* board = nullptr;
    bool injectedAtAwake = false;
    bool activeAtDespawn = false;
    int spawns = 0;
    int despawns = 0;

    void Inject(const di::Container& c) override { board = c.Resolve<Board>(); }
    void Awake() override {
        // Taken inside Awake, because a look at board later could not tell whether injection came
        // before or after waking.
        injectedAtAwake = board != nullptr;
        Note("Awake");
    }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnSpawned(di::Pool<Tile>* p) override {
        pool = p;
        ++spawns;
        Note("OnSpawned");
    }
    void OnDespawned() override {
        pool = nullptr;
        ++despawns;
        // Read while the callback runs: once Despawn has returned, the object is inactive either
        // way.
        activeAtDespawn = gameObject().activeInHierarchy();
        Note("OnDespawned");
    }

private:
    void Note(const char* what) {
        if (journal) journal->Add(what);
    }
};

// A pool class of the installer's own, adding nothing.
class TilePool : public di::Pool<Tile> {
public:
    using Pool::Pool;
};

// Builds the tile under the parent the pool hands over. Bonus is a grandchild of the group, so it
// does not add to the group's childCount: 7 tiles give 7, not 14.
GameObject* MakeTile(GameObject* parent) {
    GameObject* o = parent->world().CreateObject("Tile", parent);
    o->AddComponent<Tile>();
    parent->world().CreateObject("Bonus", o);
    return o;
}

struct Pools : DiScene {
    Board* board = nullptr;
    Scene* scene = nullptr;
    // The pool is bound before what its tiles need, as an installer lists its bindings.
    Scene* LoadPool(int initialSize, di::Creator creator = MakeTile) {
        // board is filled in by the second callback while the load runs, scene only once LoadWith
        // has returned; the accessors below dereference scene without a check.
        scene = LoadWith(
            [initialSize, creator](di::Container& c) {
                c.BindFactoryPool<Tile, TilePool>(initialSize, creator, "Items");
                c.Bind<Board>().FromComponentInHierarchy();
            },
            [&](World& w, Scene& s) { board = Make(w, s, "Board")->AddComponent<Board>(); });
        return scene;
    }
    di::Factory<Tile>& factory() { return *ContainerOf(scene).Resolve<di::Factory<Tile>>(); }
    TilePool& pool() { return *ContainerOf(scene).Resolve<TilePool>(); }
    GameObject* group() { return scene->Find("Items"); }
};

struct InitialSize : Pools, testing::WithParamInterface<int> {};

TEST_P(InitialSize, PreFillsIdleInjectedInstancesUnderTheGroup) {
    const int size = GetParam();
    LoadPool(size);
    const auto n = static_cast<std::size_t>(size);
    EXPECT_EQ(pool().totalCount(), n);
    EXPECT_EQ(pool().inactiveCount(), n);
    // Expected for size 0 too: the group exists even when no tile is put under it.
    ASSERT_NE(group(), nullptr);
    EXPECT_EQ(group()->childCount(), n);
    EXPECT_TRUE(world.FindObjectsOfType<Tile>().empty()) << "idle instances are never found as active";
    const auto all = world.FindObjectsOfType<Tile>(true);
    ASSERT_EQ(all.size(), n);
    for (Tile* t : all) {
        EXPECT_EQ(t->gameObject().parent(), group());
        EXPECT_FALSE(t->gameObject().activeSelf());
        EXPECT_EQ(t->board, board) << "pre-filled instances are injected with bindings made after the pool";
    }
}

// 7 x 7 + 1 tiles, 7 particles, 2 x 7 labels with the default grid.
INSTANTIATE_TEST_SUITE_P(Sizes, InitialSize, testing::Values(0, 1, 7, 14, 7 * 7 + 1));

TEST_F(Pools, SpawnActivatesThenTellsTheInstanceItsPool) {
    LoadPool(3);
    Tile* tile = factory().Create();
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->gameObject().activeInHierarchy());
    EXPECT_TRUE(tile->injectedAtAwake);
    EXPECT_EQ(tile->pool, static_cast<di::Pool<Tile>*>(&pool()));
    EXPECT_EQ(tile->spawns, 1);
    EXPECT_EQ(pool().activeCount(), 1u);
    EXPECT_EQ(pool().inactiveCount(), 2u);
    const auto found = world.FindObjectsOfType<Tile>();
    EXPECT_EQ(found, std::vector<Tile*>{tile});
}

TEST_F(Pools, NotificationsComeAfterEnablingAndBeforeDisabling) {
    LoadPool(1);
    // The journal is attached to a tile that already exists but is inactive. Awake still shows up
    // in it, so waking happens at the first spawn, not at pre-fill.
    for (Tile* t : world.FindObjectsOfType<Tile>(true)) t->journal = &journal;
    Tile* tile = factory().Create();
    // Moved away by its user, as the board takes its tiles.
    tile->gameObject().SetParent(&board->gameObject());
    pool().Despawn(tile);
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"Awake", "OnEnable", "OnSpawned", "OnDespawned", "OnDisable"}));
    EXPECT_TRUE(tile->activeAtDespawn);
    EXPECT_EQ(tile->pool, nullptr);
    EXPECT_FALSE(tile->gameObject().activeSelf());
    EXPECT_EQ(tile->gameObject().parent(), group()) << "back under its group";
    EXPECT_TRUE(world.FindObjectsOfType<Tile>().empty());
}

TEST_F(Pools, GrowsPastItsInitialSizeWhenEmpty) {
    LoadPool(7 * 7 + 1);
    // A set drops repeats, so 60 entries mean 60 different tiles. The pool starts with 50, which
    // leaves 10 to be made on demand.
    std::set<Tile*> alive;
    for (int i = 0; i < 60; ++i) alive.insert(factory().Create());
    EXPECT_EQ(alive.size(), 60u);
    EXPECT_EQ(alive.count(nullptr), 0u);
    EXPECT_EQ(pool().totalCount(), 60u);
    EXPECT_EQ(pool().inactiveCount(), 0u);
    for (Tile* t : alive)
        EXPECT_TRUE(t->injectedAtAwake) << "instances made later are injected before they wake";
    for (Tile* t : alive) pool().Despawn(t);
    EXPECT_EQ(pool().inactiveCount(), 60u);
    EXPECT_EQ(group()->childCount(), 60u);
}

TEST_F(Pools, DespawningTwiceOrIntoTheWrongPoolIsRefused) {
    LoadPool(2);
    LogCapture log;
    Tile* tile = factory().Create();
    pool().Despawn(tile);
    // Must change nothing: were the tile queued again, the idle count would be 3 and the next two
    // Create calls could return the same tile.
    pool().Despawn(tile);
    EXPECT_TRUE(log.HasError({"Items", "already despawned"}));
    EXPECT_EQ(tile->despawns, 1);
    EXPECT_EQ(pool().inactiveCount(), 2u);
    Tile* a = factory().Create();
    Tile* b = factory().Create();
    EXPECT_NE(a, b) << "the instance was queued once only";
    EXPECT_EQ(pool().totalCount(), 2u);

    // Right type, wrong origin: it has a Tile but was made without the pool, so it must stay
    // active and get no OnDespawned.
    Tile* stranger = world.CreateObject("Stray", nullptr, scene)->AddComponent<Tile>();
    pool().Despawn(stranger);
    pool().Despawn(nullptr);
    EXPECT_TRUE(log.HasError({"Stray", "did not come from this pool"}));
    EXPECT_TRUE(stranger->gameObject().activeSelf());
    EXPECT_EQ(stranger->despawns, 0);
}

TEST_F(Pools, AGroupObjectOfTheSceneIsUsedAsItIs) {
    GameObject* existing = nullptr;
    scene = LoadWith([](di::Container& c) { c.BindFactoryPool<Tile>(4, MakeTile, "Items"); },
                     [&](World& w, Scene& s) { existing = Make(w, s, "Items"); });
    int groups = 0;
    // Adds 1 for each root with that name; a second group made beside the existing one would give
    // 2.
    for (const auto& root : scene->roots()) groups += root->name == "Items";
    EXPECT_EQ(groups, 1);
    EXPECT_EQ(existing->childCount(), 4u);
}

struct BrokenCreator {
    // Becomes the last part of the test name, so it has to be unique and made of plain letters or
    // digits.
    const char* name;
    di::Creator creator;
};

struct Broken : Pools, testing::WithParamInterface<BrokenCreator> {};

TEST_P(Broken, ACreatorThatFailsGivesNothingAndIsLogged) {
    // Capturing starts before the load, since pre-filling 2 tiles already runs the creator.
    LogCapture log;
    LoadPool(2, GetParam().creator);
    EXPECT_EQ(pool().totalCount(), 0u);
    EXPECT_EQ(factory().Create(), nullptr);
    EXPECT_TRUE(log.HasError({"Items"}));
    world.Tick(0.02);
    EXPECT_TRUE(world.FindObjectsOfType<Tile>(true).empty());
    EXPECT_EQ(group()->childCount(), 0u) << "nothing half made is left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Creators, Broken,
    testing::Values(BrokenCreator{"Null", [](GameObject*) -> GameObject* { return nullptr; }},
                    BrokenCreator{
                        "WrongKind",
                        [](GameObject* parent) { return parent->world().CreateObject("Rock", parent); }},
                    BrokenCreator{"ThrowsHalfway",
                                  [](GameObject* parent) -> GameObject* {
                                      // The object hangs under the group when the throw comes, and
                                      // no pointer to it is returned, so the leftover has to be
                                      // found some other way.
                                      parent->world().CreateObject("Half", parent)->AddComponent<Tile>();
                                      throw std::runtime_error("template missing");
                                  }}),
    [](const testing::TestParamInfo<BrokenCreator>& p) { return p.param.name; });

}  // namespace
}  // namespace di_test
