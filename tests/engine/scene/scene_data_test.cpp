/*
 * Loads scene JSON into a World through a SceneLibrary, checks the objects, fields, references and
 * bound events that come out, and saves scenes back to text. ExpectTestSceneData holds the
 * expectations for the main test scene and runs both on the scene loaded from the assets and on a
 * copy that was saved and loaded again. The parameterized cases each put one fault into a small
 * scene, then look for its log line and for a sibling that still loaded. A World is given its
 * scene source before it is asked for a scene by name.
 */
#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/scene/scene_data.hpp"
#include "engine/scene/scene_library.hpp"
#include "tests/engine/scene/scene_fixture.hpp"

namespace scenetest {
namespace {

using engine::GameObject;
using engine::World;
using engine::scene::SceneLibrary;

class SceneData : public SceneTest {
  protected:
    SceneData() : library(kTestAssets) { world.SetSceneSource(&library); }
    // Declared before world, so it is destroyed after it, and the pointer handed to SetSceneSource
    // stays valid for the world's whole life.
    SceneLibrary library;
    World world;
};

// Everything TestSceneData.json holds; a reloaded copy of it must pass the same checks.
void ExpectTestSceneData(const engine::Scene& scene) {
    GameObject* root = scene.Find("Root");
    ASSERT_NE(root, nullptr);
    GameObject* panel = scene.Find("Root/Panel");
    GameObject* button = scene.Find("Root/Panel/Button");
    GameObject* hidden = scene.Find("Root/Hidden");
    GameObject* other = scene.Find("Other");
    ASSERT_TRUE(panel && button && hidden && other);
    ASSERT_EQ(root->childCount(), 4u);
    // The two items share a name, so a path cannot tell them apart. They are taken by position
    // instead, after Panel and Hidden.
    GameObject* firstItem = root->GetChild(2);
    GameObject* secondItem = root->GetChild(3);

    auto* e = root->GetComponent<Everything>();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->flag);
    EXPECT_EQ(e->count, 42);
    // EXPECT_EQ compares floats exactly, so the loaded number must be the very float that 0.1f is,
    // not just close to it.
    EXPECT_EQ(e->ratio, 0.1f);
    EXPECT_EQ(e->label, "Hola, niño");
    EXPECT_EQ(e->offset, engine::Vec2(1.5f, -2));
    EXPECT_EQ(e->spin, engine::Vec3(0, 0, 90));
    // The float divisor matters: 128 / 255 in integers would be 0, while 128 / 255.0f is about
    // 0.502.
    EXPECT_EQ(e->tint, engine::Color(1, 128 / 255.0f, 0, 1));
    EXPECT_EQ(e->icon.path, "art/star.png");
    EXPECT_EQ(e->mood, Mood::Angry);
    EXPECT_EQ(e->numbers, (std::vector<int>{3, 1, 2}));
    ASSERT_EQ(e->objects.size(), 4u);
    EXPECT_EQ(e->objects[0].Get(), panel);
    EXPECT_EQ(e->objects[1].Get(), hidden);  // inactive, by id
    // An empty entry keeps its slot in the list, otherwise Sleeping would move from index 3 to
    // index 2.
    EXPECT_FALSE(e->objects[2].WasSet());
    GameObject* sleeping = scene.Find("Root/Panel/Sleeping");
    // Find has to return inactive objects too, as this check and the ones on Hidden rely on it.
    ASSERT_NE(sleeping, nullptr);
    EXPECT_FALSE(sleeping->activeSelf());
    EXPECT_EQ(e->objects[3].Get(), sleeping);  // inactive, by path
    EXPECT_EQ(e->other.Get(), hidden);
    EXPECT_EQ(e->target.Get(), button->GetComponent<Target>());
    EXPECT_EQ(e->tuning.level, 3);
    EXPECT_EQ(e->tuning.speed, 0.25f);
    EXPECT_EQ(e->tuning.tags, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(e->spawn.name, "TestItem");
    EXPECT_FALSE(e->onScore.set);

    ASSERT_EQ(e->onTap.calls.size(), 5u);
    const auto& calls = e->onTap.calls;
    EXPECT_EQ(calls[0].target.Get(), button);
    EXPECT_EQ(calls[0].operation, "Ping");
    EXPECT_FALSE(engine::HasValue(calls[0].argument));
    EXPECT_EQ(calls[1].target.Get(), hidden);
    // std::get throws when the variant holds another type, so these lines check the kind of each
    // argument as well as its value.
    EXPECT_EQ(std::get<int>(calls[1].argument), 5);
    EXPECT_EQ(std::get<engine::Handle<GameObject>>(calls[2].argument).Get(), other);
    // The type is GameObject here, so the call is meant for the object itself and not for one of
    // its components.
    EXPECT_EQ(calls[3].type, "GameObject");
    EXPECT_EQ(std::get<bool>(calls[3].argument), false);
    EXPECT_EQ(std::get<float>(calls[4].argument), 2.0f);  // a whole float stays a float

    // Rect transform, depth, rotation and scale come back exactly as written.
    EXPECT_EQ(root->transform().anchorMin(), engine::Vec2(0, 0));
    EXPECT_EQ(root->transform().anchorMax(), engine::Vec2(1, 1));
    EXPECT_EQ(root->transform().sizeDelta(), engine::Vec2(0, 0));
    EXPECT_EQ(panel->transform().pivot(), engine::Vec2(0, 1));
    EXPECT_EQ(panel->transform().anchoredPosition(), engine::Vec2(10, 20));
    EXPECT_EQ(panel->transform().localPosition().z, -1.5f);
    EXPECT_EQ(panel->transform().localEulerAngles(), engine::Vec3(0, 0, 45));
    EXPECT_EQ(panel->transform().localScale(), engine::Vec3(2, 2, 1));
    // Off-centre anchors in a sized parent: depth must not disturb the anchored position.
    EXPECT_EQ(button->transform().anchoredPosition(), engine::Vec2(0.1f, 0.3f));
    EXPECT_EQ(button->transform().localPosition().z, 2.0f);

    EXPECT_FALSE(hidden->activeSelf());
    // The object's active flag and the component's enabled flag are stored separately, and both
    // must come back as off.
    EXPECT_FALSE(hidden->GetComponent<Target>()->enabled());
    EXPECT_EQ(button->GetComponent<Target>()->word, "uno");

    // A derived type reads its base's fields too; the twin names are told apart by the id.
    auto* first = firstItem->GetComponent<Fancy>();
    auto* second = secondItem->GetComponent<Fancy>();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->word, "first");
    EXPECT_EQ(first->extra, 1);
    EXPECT_EQ(second->word, "second");
    EXPECT_EQ(second->extra, 7);
    auto* o = other->GetComponent<Everything>();
    // Other points at the second twin here and at the first one below, so resolving both by their
    // shared path would fail one of the two checks.
    EXPECT_EQ(o->target.Get(), second);
    EXPECT_EQ(o->other.Get(), firstItem);
}

TEST_F(SceneData, LoadsEveryFieldKindAndReference) {
    // Created before the load, since it collects only what is logged during its lifetime.
    ErrorLog errors;
    engine::Scene* scene = world.LoadSceneNow("TestSceneData");
    ASSERT_NE(scene, nullptr);
    ExpectTestSceneData(*scene);
    EXPECT_TRUE(errors.lines.empty()) << errors.All();
}

TEST_F(SceneData, LoadedBoundEventsCallTheirTargets) {
    engine::Scene* scene = world.LoadSceneNow("TestSceneData");
    ASSERT_NE(scene, nullptr);
    auto* e = scene->Find("Root")->GetComponent<Everything>();
    // Runs the five calls that ExpectTestSceneData inspects, with their stored arguments. The
    // lines below look for what they leave behind on Button, Hidden and Panel.
    e->onTap.Invoke();
    auto* button = scene->Find("Root/Panel/Button")->GetComponent<Target>();
    EXPECT_EQ(button->pings, 1);
    EXPECT_EQ(button->followed.Get(), scene->Find("Other"));
    EXPECT_EQ(button->lastCount, 2);
    // Hidden is inactive and its Target is disabled, yet the bound call still reaches it. The 5 is
    // the argument held in calls[1].
    EXPECT_EQ(scene->Find("Root/Hidden")->GetComponent<Target>()->lastCount, 5);
    EXPECT_FALSE(scene->Find("Root/Panel")->activeSelf());
}

TEST_F(SceneData, SavingALoadedFileWritesItBackByteForByte) {
    engine::Scene* scene = world.LoadSceneNow("TestSceneData");
    ASSERT_NE(scene, nullptr);
    // ReadText opens the file in binary, so key order, indentation, number format and line ends
    // all count. Reformatting the asset by hand breaks this test even when the data stays the
    // same.
    EXPECT_EQ(engine::scene::SaveScene(*scene), ReadText(library.ScenePath("TestSceneData")));
}

// The edits show that current values are saved rather than the text that was loaded. Undoing them
// after the reload then lets the full set of checks run on the copy.
TEST_F(SceneData, ASavedSceneLoadsBackWithTheSameObjectsFieldsAndReferences) {
    engine::Scene* scene = world.LoadSceneNow("TestSceneData");
    ASSERT_NE(scene, nullptr);
    // Changed in memory, as a design-time command would before saving.
    scene->Find("Root")->GetComponent<Everything>()->count = 43;
    scene->Find("Root/Panel/Button")->GetComponent<Target>()->word = "dos";
    const std::string saved = engine::scene::SaveScene(*scene);

    TempFolder folder;
    folder.Write("scenes/build.json", R"({"scenes": ["TestSceneData"]})");
    folder.Write("scenes/TestSceneData.json", saved);
    SceneLibrary reloaded(folder.path());
    // A separate world and library read the saved text, so nothing still alive in the first world
    // can make the checks pass.
    World second;
    second.SetSceneSource(&reloaded);
    ErrorLog errors;
    engine::Scene* again = second.LoadSceneNow("TestSceneData");
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(errors.lines.empty()) << errors.All();
    EXPECT_EQ(again->Find("Root")->GetComponent<Everything>()->count, 43);
    EXPECT_EQ(again->Find("Root/Panel/Button")->GetComponent<Target>()->word, "dos");
    // Back to 42 and uno, the values that ExpectTestSceneData and the original file hold.
    again->Find("Root")->GetComponent<Everything>()->count = 42;
    again->Find("Root/Panel/Button")->GetComponent<Target>()->word = "uno";
    ExpectTestSceneData(*again);
    // After an edit, a save, a load and an undo, the text must equal the original file again, so
    // ids and ordering have to survive the round trip as well.
    EXPECT_EQ(engine::scene::SaveScene(*again), ReadText(library.ScenePath("TestSceneData")));
}

// The path Root/Twin fits both children, so a reference to the second one can be kept only if
// saving gives that object an id.
TEST_F(SceneData, ReferencesToALaterTwinSurviveSavingThroughAnId) {
    engine::Scene& scene = world.CreateScene("Twins");
    GameObject* root = world.CreateObject("Root", nullptr, &scene);
    GameObject* first = world.CreateObject("Twin", root);
    GameObject* second = world.CreateObject("Twin", root);
    second->AddComponent<Target>();
    // Written after the twins, so the id is handed out once the twin is already written.
    auto* e = world.CreateObject("Watcher", nullptr, &scene)->AddComponent<Everything>();
    e->other = second;
    e->target = second->GetComponent<Target>();
    // Holding both twins in one list shows that the first still resolves to itself once the second
    // has an id.
    e->objects = {first, second};

    const std::string saved = engine::scene::SaveScene(scene);
    TempFolder folder;
    folder.Write("scenes/build.json", R"({"scenes": ["Twins"]})");
    folder.Write("scenes/Twins.json", saved);
    SceneLibrary reloaded(folder.path());
    World again;
    again.SetSceneSource(&reloaded);
    engine::Scene* copy = again.LoadSceneNow("Twins");
    ASSERT_NE(copy, nullptr);
    GameObject* copyRoot = copy->Find("Root");
    auto* ce = copy->Find("Watcher")->GetComponent<Everything>();
    // Children are compared by index, because looking up Root/Twin could not say which twin was
    // found.
    EXPECT_EQ(ce->other.Get(), copyRoot->GetChild(1));
    EXPECT_EQ(ce->target.Get(), copyRoot->GetChild(1)->GetComponent<Target>());
    ASSERT_EQ(ce->objects.size(), 2u);
    EXPECT_EQ(ce->objects[0].Get(), copyRoot->GetChild(0));
    EXPECT_EQ(ce->objects[1].Get(), copyRoot->GetChild(1));
    // The id is part of the data now: saving again changes nothing.
    EXPECT_EQ(engine::scene::SaveScene(*copy), saved);
}

TEST_F(SceneData, AReferenceLeavingTheSceneIsSavedEmpty) {
    engine::Scene& a = world.CreateScene("A");
    // B exists only in memory, unlike the loaded TestSceneA, whose references are written with a
    // scene name in scene_library_test.cpp.
    engine::Scene& b = world.CreateScene("B");
    GameObject* holder = world.CreateObject("Holder", nullptr, &a);
    GameObject* elsewhere = world.CreateObject("Elsewhere", nullptr, &b);
    holder->AddComponent<Everything>()->other = elsewhere;
    const std::string saved = engine::scene::SaveScene(a);
    // Searching the whole text for the name covers every form in which the reference could have
    // been written, by path or with a scene name.
    EXPECT_EQ(saved.find("Elsewhere"), std::string::npos) << saved;
}

TEST_F(SceneData, SaveSceneFileWritesTheSavedText) {
    engine::Scene* scene = world.LoadSceneNow("TestSceneData");
    ASSERT_NE(scene, nullptr);
    TempFolder folder;
    const std::string path = folder.path() + "/scenes/Out.json";
    ASSERT_TRUE(engine::scene::SaveSceneFile(*scene, path));
    EXPECT_EQ(ReadText(path), engine::scene::SaveScene(*scene));
    // Nothing is left beside it.
    std::size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder.path() + "/scenes"))
        files += e.is_regular_file();
    // A leftover temporary file would make this 2.
    EXPECT_EQ(files, 1u);

    ErrorLog errors;
    // Write returns the path of an ordinary file, and using that as a folder makes the save fail
    // without touching any permissions.
    const std::string blocked = folder.Write("plain-file", "x") + "/Out.json";
    EXPECT_FALSE(engine::scene::SaveSceneFile(*scene, blocked));
    EXPECT_FALSE(errors.lines.empty());
}

// One broken thing in an otherwise good scene: the problem is logged with the file and the
// object's path, and everything else still loads.
struct BrokenCase {
    // Becomes part of the test's name, so it must be unique among the cases and hold only letters,
    // digits and underscores.
    const char* label;
    const char* child;     // the keys of Root/Child after its name
    const char* expected;  // what follows "Root/Child" in the log line
};

// Takes the registered types and asset folder from SceneTest. It has no library or world of its
// own because each case builds them around a folder written for it.
class BrokenScene : public SceneTest, public testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenScene, IsReportedWithFileAndPathAndTheRestLoads) {
    const BrokenCase& c = GetParam();
    TempFolder folder;
    folder.Write("scenes/build.json", R"({"scenes": ["Bad"]})");
    // The case's keys are pasted in after Child's name, so they must form valid JSON there.
    // Survivor comes after Child, which means it loads only if the reader carries on past the
    // fault.
    folder.Write("scenes/Bad.json", std::string(R"({"name": "Bad", "objects": [{"name": "Root", "children": [
        {"name": "Child", )") + c.child +
                                        R"(},
        {"name": "Survivor", "components": [{"type": "Target", "fields": {"word": "ok"}}]}]}]})");
    SceneLibrary library(folder.path());
    World world;
    world.SetSceneSource(&library);
    ErrorLog errors;
    engine::Scene* scene = world.LoadSceneNow("Bad");
    ASSERT_NE(scene, nullptr);
    // The expected text follows straight on from Root/Child. It usually starts with a colon, but
    // DuplicateId starts with /Inner, because the fault is reported on the nested object at
    // Root/Child/Inner.
    EXPECT_TRUE(errors.Contains(std::string("scenes/Bad.json: Root/Child") + c.expected)) << errors.All();
    // The faulty object itself is kept; a bad component, field or key does not remove it from the
    // scene.
    EXPECT_NE(scene->Find("Root/Child"), nullptr);
    GameObject* survivor = scene->Find("Root/Survivor");
    ASSERT_NE(survivor, nullptr);
    ASSERT_NE(survivor->GetComponent<Target>(), nullptr);
    EXPECT_EQ(survivor->GetComponent<Target>()->word, "ok");
}

// Similar faults are kept apart on purpose. BadPath and UnknownId name nothing at all, while
// NoSuchComponent names an object that exists but lacks the component. In DuplicateId the first
// holder keeps the id and the later one is reported. The lambda at the end names each test after
// its label.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenScene,
    testing::Values(
        BrokenCase{"UnknownType", R"("components": [{"type": "Nope"}, {"type": "Target"}])",
                   ": unknown component type Nope"},
        BrokenCase{"UnknownField", R"("components": [{"type": "Target", "fields": {"wrod": "x"}}])",
                   ": Target has no field wrod"},
        BrokenCase{"BadPath",
                   R"("components": [{"type": "Everything", "fields": {"other": "Root/Missing"}}])",
                   ": Everything.other: reference Root/Missing does not name an object"},
        BrokenCase{"NoSuchComponent",
                   R"("components": [{"type": "Everything", "fields": {"target": "Root"}}])",
                   ": Everything.target: object Root has no component of the referenced type"},
        BrokenCase{"UnknownId",
                   R"("components": [{"type": "Everything", "fields": {"objects": ["#nobody"]}}])",
                   ": Everything.objects: reference #nobody does not name an object"},
        BrokenCase{"BadOperation",
                   R"("components": [{"type": "Everything", "fields": {
                       "onTap": [{"target": "Root/Survivor", "type": "Target", "op": "Pong"}]}}])",
                   ": Everything.onTap: Target has no operation Pong"},
        BrokenCase{"WrongKind", R"("components": [{"type": "Everything", "fields": {"count": "three"}}])",
                   ": Everything.count: expected int"},
        BrokenCase{"UnknownKey", R"("colour": "red")", ": unknown key colour"},
        BrokenCase{"UnknownRectKey", R"("rect": {"anchor": [0, 0]})", ": unknown key rect.anchor"},
        BrokenCase{"BadVector", R"("scale": [1])", ": scale: expected [x, y, z]"},
        BrokenCase{"DuplicateId", R"("id": "x", "children": [{"name": "Inner", "id": "x"}])",
                   "/Inner: the id x is already used by Root/Child"}),
    [](const testing::TestParamInfo<BrokenCase>& p) { return std::string(p.param.label); });

// Four ways to fail: Gone is listed but has no file, Torn stops in the middle of its JSON,
// NotAScene is valid JSON but an array, and NotListed is absent from the build list.
TEST_F(SceneData, AMissingOrMalformedSceneIsNotLoaded) {
    TempFolder folder;
    folder.Write("scenes/build.json", R"({"scenes": ["Gone", "Torn", "NotAScene"]})");
    folder.Write("scenes/Torn.json", R"({"name": "Torn", "objects": [)");
    folder.Write("scenes/NotAScene.json", "[]");
    SceneLibrary broken(folder.path());
    World w;
    w.SetSceneSource(&broken);
    for (const char* name : {"Gone", "Torn", "NotAScene", "NotListed"}) {
        // A new log for each name, so that a line from an earlier failure cannot satisfy the
        // check.
        ErrorLog errors;
        EXPECT_EQ(w.LoadSceneNow(name), nullptr) << name;
        EXPECT_TRUE(errors.Contains(name)) << errors.All();
    }
    // A failed load must not leave a half-built scene behind.
    EXPECT_EQ(w.scenes().size(), 1u);  // only the persistent scene
}

}  // namespace
}  // namespace scenetest
