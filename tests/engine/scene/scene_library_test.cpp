/*
 * Checks how a World loads, stacks, reloads and unloads the scenes that a SceneLibrary supplies by
 * name or build index. Async calls and LoadScene only queue an operation: the tests confirm that
 * nothing has happened yet, call Tick once, and then inspect the operation and the world.
 * LoadSceneNow returns the loaded scene directly, without a Tick. Callbacks of the test components
 * leave lines in the shared Journal, which the fixture empties before each test and some tests
 * empty again so that only later callbacks count.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/world.hpp"
#include "engine/scene/scene_data.hpp"
#include "engine/scene/scene_library.hpp"
#include "tests/engine/scene/scene_fixture.hpp"

namespace scenetest {
namespace {

using engine::GameObject;
using engine::Handle;
using engine::LoadMode;
using engine::World;
using engine::scene::SceneLibrary;

constexpr double kFrame = 1.0 / 60.0;

class SceneLoading : public SceneTest {
  protected:
    SceneLoading() : library(kTestAssets) { world.SetSceneSource(&library); }

    // GetScene gives back a single scene for a name, so copies loaded under the same name have to
    // be counted here.
    std::size_t LoadedCount(const std::string& name) const {
        std::size_t n = 0;
        for (const auto& s : world.scenes()) n += s->name() == name;
        return n;
    }

    // Must stay above world: members are destroyed in reverse order, and the world holds a pointer
    // to the library.
    SceneLibrary library;
    World world;
};

TEST_F(SceneLoading, BuildListLookups) {
    // The order of this list defines the build indices, so TestSceneA is 1 and TestSceneB is 2.
    // Reordering the asset breaks the index checks in this file.
    EXPECT_EQ(library.buildList(), (std::vector<std::string>{"TestSceneData", "TestSceneA", "TestSceneB", "TestSceneC"}));
    struct Case {
        std::string name;
        int index;
    };
    // Unknown and empty names give -1, and testscenea shows that upper and lower case must match.
    for (const Case& c : {Case{"TestSceneData", 0}, Case{"TestSceneB", 2}, Case{"Nope", -1}, Case{"", -1},
                          Case{"testscenea", -1}}) {
        EXPECT_EQ(library.BuildIndexOf(c.name), c.index) << c.name;
        if (c.index >= 0) {
            EXPECT_EQ(library.NameOf(c.index), c.name);
        }
    }
    EXPECT_EQ(library.NameOf(-1), "");
    // With four entries the last index is 3, so 4 is the first one past the end.
    EXPECT_EQ(library.NameOf(4), "");
}

TEST_F(SceneLoading, ABadBuildListKeepsTheGoodEntriesAndSaysWhy) {
    TempFolder folder;
    folder.Write("scenes/build.json", R"({"scenes": ["Main", 7, "Main", "Cards"], "extra": 1})");
    // Has to exist before the library, whose constructor already reads the build list and logs its
    // problems.
    ErrorLog errors;
    SceneLibrary bad(folder.path());
    // Dropped entries leave no gap: Cards is fourth in the file but second here.
    EXPECT_EQ(bad.buildList(), (std::vector<std::string>{"Main", "Cards"}));
    EXPECT_TRUE(errors.Contains("scene Main is listed twice")) << errors.All();
    EXPECT_TRUE(errors.Contains("found 7")) << errors.All();
    EXPECT_TRUE(errors.Contains("unknown key extra")) << errors.All();

    TempFolder empty;
    SceneLibrary none(empty.path());
    EXPECT_TRUE(none.buildList().empty());
    // A missing list leaves the library usable but empty, and only the return value of
    // ReadBuildList tells the caller that reading failed.
    EXPECT_FALSE(none.ReadBuildList());
}

TEST_F(SceneLoading, AnAdditiveAsyncLoadCompletesAtTheEndOfTheFrame) {
    auto op = world.LoadSceneAsync("TestSceneA");
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(world.GetScene("TestSceneA"), nullptr);
    EXPECT_TRUE(Journal().empty());

    world.Tick(kFrame);
    EXPECT_TRUE(op->isDone);
    EXPECT_FALSE(op->failed);
    engine::Scene* a = world.GetScene("TestSceneA");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->buildIndex(), 1);
    // The parent comes before its child, and each object gets both Awake and OnEnable before the
    // next one wakes.
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"A.Awake", "A.OnEnable", "AChild.Awake", "AChild.OnEnable"}));

    // Additive loads stack: the first scene stays loaded and active.
    world.LoadSceneAsync("TestSceneB");
    world.Tick(kFrame);
    EXPECT_EQ(world.GetScene("TestSceneA"), a);
    ASSERT_NE(world.GetScene("TestSceneB"), nullptr);
    EXPECT_EQ(world.activeScene(), a);
    EXPECT_NE(world.Find("B"), nullptr);
}

TEST_F(SceneLoading, UnloadByNameDestroysOnlyThatScene) {
    world.LoadSceneAsync("TestSceneA");
    world.LoadSceneAsync("TestSceneB");
    world.Tick(kFrame);
    // A Handle turns false once its object is destroyed, so it can be tested after the unload,
    // when a raw pointer would dangle.
    Handle<GameObject> a = world.Find("A");
    ASSERT_TRUE(a);
    Journal().clear();

    auto op = world.UnloadSceneAsync("TestSceneA");
    EXPECT_FALSE(op->isDone);
    EXPECT_TRUE(a);
    world.Tick(kFrame);
    EXPECT_TRUE(op->isDone);
    EXPECT_FALSE(a);
    EXPECT_EQ(world.GetScene("TestSceneA"), nullptr);
    EXPECT_NE(world.GetScene("TestSceneB"), nullptr);
    const auto& j = Journal();
    // Searched with std::find because the order of the two OnDestroy lines is not part of this
    // test.
    EXPECT_NE(std::find(j.begin(), j.end(), "A.OnDestroy"), j.end());
    EXPECT_NE(std::find(j.begin(), j.end(), "AChild.OnDestroy"), j.end());
}

TEST_F(SceneLoading, LoadingTheSameNameTwiceLoadsItTwice) {
    world.LoadSceneAsync("TestSceneB");
    world.LoadSceneAsync("TestSceneB");
    world.Tick(kFrame);
    EXPECT_EQ(LoadedCount("TestSceneB"), 2u);
    // One unload request removes one copy, taking the count from 2 to 1 rather than to 0.
    world.UnloadSceneAsync("TestSceneB");
    world.Tick(kFrame);
    EXPECT_EQ(LoadedCount("TestSceneB"), 1u);
}

TEST_F(SceneLoading, ReloadByBuildIndexLeavesItAloneWithThePersistentObjects) {
    ASSERT_NE(world.LoadSceneNow("TestSceneA"), nullptr);
    world.LoadSceneNow("TestSceneB");
    GameObject* keeper = world.CreateObject("Keeper");
    keeper->AddComponent<Target>();
    world.DontDestroyOnLoad(keeper);
    Handle<GameObject> keeperHandle = keeper;
    Handle<GameObject> oldA = world.Find("A");
    // Drops the lines from the first load and from creating the keeper, so any Keeper line found
    // at the end must come from the reload.
    Journal().clear();

    auto op = world.LoadScene(library.BuildIndexOf("TestSceneA"), LoadMode::Single);
    EXPECT_FALSE(op->isDone);
    world.Tick(kFrame);
    EXPECT_TRUE(op->isDone);
    EXPECT_FALSE(op->failed);

    // The old A is gone although Find returns an A further down, which shows that the scene was
    // really rebuilt and not just kept.
    EXPECT_FALSE(oldA);
    ASSERT_TRUE(keeperHandle);
    EXPECT_EQ(world.Find("Keeper"), keeper);
    EXPECT_EQ(keeper->scene(), &world.persistentScene());
    EXPECT_EQ(world.GetScene("TestSceneB"), nullptr);
    engine::Scene* a = world.GetScene("TestSceneA");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(world.activeScene(), a);
    EXPECT_EQ(world.scenes().size(), 2u);  // the reloaded scene and the persistent one
    EXPECT_NE(world.Find("A"), nullptr);
    // The keeper was neither disabled nor destroyed on the way.
    for (const auto& line : Journal()) EXPECT_EQ(line.rfind("Keeper.", 0), std::string::npos) << line;
}

TEST_F(SceneLoading, UnknownScenesFailTheirOperation) {
    ErrorLog errors;
    auto byName = world.LoadSceneAsync("NoSuchScene");
    auto byIndex = world.LoadScene(99);
    world.Tick(kFrame);
    // A failed operation still becomes done, so code that waits for isDone does not wait forever
    // and must look at failed as well.
    EXPECT_TRUE(byName->isDone && byName->failed);
    EXPECT_TRUE(byIndex->isDone && byIndex->failed);
    EXPECT_TRUE(errors.Contains("NoSuchScene")) << errors.All();
    EXPECT_TRUE(errors.Contains("99")) << errors.All();
}

TEST_F(SceneLoading, ReferencesIntoAnotherLoadedSceneResolveAndSaveBack) {
    // TestSceneA has to be loaded first, because TestSceneC's references are resolved against the
    // scenes present when it loads. The next test covers the other case.
    world.LoadSceneNow("TestSceneA");
    engine::Scene* c = world.LoadSceneNow("TestSceneC");
    ASSERT_NE(c, nullptr);
    auto* holder = c->roots()[0]->GetComponent<Everything>();
    ASSERT_NE(holder, nullptr);
    GameObject* a = world.GetScene("TestSceneA")->Find("A");
    EXPECT_EQ(holder->other.Get(), a->Find("AChild"));
    EXPECT_EQ(holder->target.Get(), a->GetComponent<Target>());
    holder->onTap.Invoke();
    EXPECT_EQ(a->GetComponent<Target>()->pings, 1);
    // Saved, the references still name the other scene.
    const std::string saved = engine::scene::SaveScene(*c);
    // The saved form is the scene's name, a colon, and then the object's path inside that scene.
    EXPECT_NE(saved.find("TestSceneA:A/AChild"), std::string::npos) << saved;
}

TEST_F(SceneLoading, AReferenceIntoASceneThatIsNotLoadedIsLoggedAndLeftEmpty) {
    ErrorLog errors;
    engine::Scene* c = world.LoadSceneNow("TestSceneC");
    // Unresolved references do not stop the load: the scene and its component exist, with just the
    // two fields left empty.
    ASSERT_NE(c, nullptr);
    auto* holder = c->roots()[0]->GetComponent<Everything>();
    EXPECT_FALSE(holder->other);
    EXPECT_FALSE(holder->target);
    EXPECT_FALSE(errors.lines.empty());
}

}  // namespace
}  // namespace scenetest
