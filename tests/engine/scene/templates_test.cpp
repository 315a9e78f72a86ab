/*
 * Builds objects from named templates and clones live ones, checking that references inside a copy
 * land on the copy's own objects while outward ones keep their target. Each test makes copies in a
 * fresh world, then reads back the hierarchy, the component fields and the shared hook journal.
 * The journal shows when a copy came to life: inside the call under a born parent, or later
 * together with an unborn one. The second fixture loads a scene first, so the test that compares
 * the journal after a clone empties it beforehand.
 */
#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/scene/scene_library.hpp"
#include "engine/scene/templates.hpp"
#include "tests/engine/scene/scene_fixture.hpp"

namespace scenetest {
namespace {

using engine::GameObject;
using engine::ObjectTemplate;
using engine::World;
using engine::scene::Clone;
using engine::scene::Instantiate;

class Templates : public SceneTest {
  protected:
    Templates() : scene(world.CreateScene("Play")) {}
    // Declared before scene because members are built in declaration order, and scene is bound to
    // what world returns.
    World world;
    engine::Scene& scene;
};

using Lines = std::vector<std::string>;

TEST_F(Templates, InstantiateUnderABornParentBirthsInsideTheCall) {
    GameObject* holder = world.CreateObject("Holder");
    GameObject* item = Instantiate(world, ObjectTemplate{"TestItem"}, holder);
    ASSERT_NE(item, nullptr);
    // One object finishes Awake and OnEnable before its child gets either. Everything writes no
    // journal lines, so the Item pair comes from a Target on the item itself.
    EXPECT_EQ(Journal(), (Lines{"Item.Awake", "Item.OnEnable", "Icon.Awake", "Icon.OnEnable"}));
    EXPECT_EQ(item->parent(), holder);
    EXPECT_EQ(item->name, "Item");

    // References inside the template point into this copy.
    GameObject* icon = item->Find("Icon");
    ASSERT_NE(icon, nullptr);
    auto* e = item->GetComponent<Everything>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->other.Get(), icon);
    EXPECT_EQ(e->target.Get(), icon->GetComponent<Target>());
    ASSERT_EQ(e->objects.size(), 1u);
    EXPECT_EQ(e->objects[0].Get(), item);
    EXPECT_EQ(icon->GetComponent<Target>()->word, "icon");
    // The event's call names Ping on the icon, so a count of 1 on this copy's icon shows that the
    // call's target was resolved as well as the plain fields.
    e->onTap.Invoke();
    EXPECT_EQ(icon->GetComponent<Target>()->pings, 1);
}

TEST_F(Templates, EveryInstanceRefersToItsOwnObjects) {
    GameObject* holder = world.CreateObject("Holder");
    GameObject* first = Instantiate(world, ObjectTemplate{"TestItem"}, holder);
    GameObject* second = Instantiate(world, ObjectTemplate{"TestItem"}, holder);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(holder->childCount(), 2u);
    EXPECT_EQ(second->GetComponent<Everything>()->other.Get(), second->Find("Icon"));
    EXPECT_EQ(first->GetComponent<Everything>()->other.Get(), first->Find("Icon"));
    // Only the second copy's event fires. A call still bound to the first copy would give 1 and 0
    // below instead of 0 and 1.
    second->GetComponent<Everything>()->onTap.Invoke();
    EXPECT_EQ(first->Find("Icon")->GetComponent<Target>()->pings, 0);
    EXPECT_EQ(second->Find("Icon")->GetComponent<Target>()->pings, 1);
}

TEST_F(Templates, UnderAnUnbornParentTheCopyIsBornWithIt) {
    // The last argument leaves the parent unborn, so anything put under it has to wait as well.
    GameObject* parent = world.CreateObject("Unborn", nullptr, &scene, false);
    GameObject* item = Instantiate(world, ObjectTemplate{"TestItem"}, parent);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(Journal().empty());
    EXPECT_FALSE(item->born());
    // Birth runs down the subtree: the same four lines appear as for a born parent, just later.
    world.Birth(*parent);
    EXPECT_EQ(Journal(), (Lines{"Item.Awake", "Item.OnEnable", "Icon.Awake", "Icon.OnEnable"}));
}

TEST_F(Templates, WithoutAParentTheCopyIsARootOfTheActiveSceneAtItsPosition) {
    GameObject* item = Instantiate(world, ObjectTemplate{"TestItem"}, nullptr, {3, -4, 0}, {0, 0, 30});
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->scene(), &scene);
    EXPECT_EQ(item->parent(), nullptr);
    EXPECT_EQ(item->transform().position(), engine::Vec3(3, -4, 0));
    EXPECT_EQ(item->transform().eulerAngles(), engine::Vec3(0, 0, 30));
    EXPECT_TRUE(item->born());
}

TEST_F(Templates, AMissingTemplateGivesNothing) {
    ErrorLog errors;
    EXPECT_EQ(Instantiate(world, ObjectTemplate{"NoSuchTemplate"}), nullptr);
    EXPECT_TRUE(errors.Contains("NoSuchTemplate")) << errors.All();
    EXPECT_EQ(Instantiate(world, ObjectTemplate{}), nullptr);
    // Neither failed call may leave a half-built object behind in the scene.
    EXPECT_TRUE(scene.roots().empty());
}

TEST_F(Templates, ParsedTemplatesAreKeptUntilTheCacheIsCleared) {
    TempFolder folder;
    // Points template lookup at a temporary folder, so the same file can be rewritten during the
    // test.
    engine::paths::SetAssetsFolder(folder.path());
    folder.Write("templates/Temp.json", R"({"name": "Before"})");
    EXPECT_EQ(Instantiate(world, ObjectTemplate{"Temp"})->name, "Before");
    folder.Write("templates/Temp.json", R"({"name": "After"})");
    // The file already says "After"; the old name shows that the parsed template was used and the
    // file not read again.
    EXPECT_EQ(Instantiate(world, ObjectTemplate{"Temp"})->name, "Before");
    engine::scene::ClearTemplateCache();
    EXPECT_EQ(Instantiate(world, ObjectTemplate{"Temp"})->name, "After");
}

class Clones : public SceneTest {
  protected:
    // The world keeps a pointer to library, which is why library is declared before world:
    // destruction runs in reverse, so the source outlives its user.
    Clones() : library(kTestAssets) {
        world.SetSceneSource(&library);
        loaded = world.LoadSceneNow("TestSceneData");
    }
    engine::scene::SceneLibrary library;
    World world;
    // Stays null if the scene does not load, so tests that use it assert it first.
    engine::Scene* loaded = nullptr;
};

TEST_F(Clones, ReferencesInsideFollowTheCopyAndThoseOutsideStay) {
    ASSERT_NE(loaded, nullptr);
    GameObject* root = loaded->Find("Root");
    GameObject* other = loaded->Find("Other");
    // The journal is shared and may hold the hooks of the scene load; after this it holds just
    // those of the clone.
    Journal().clear();

    GameObject* copy = Clone(*root, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, root);
    EXPECT_EQ(copy->scene(), loaded);
    // Born inside the call; the inactive child stays asleep, as in the original.
    EXPECT_EQ(Journal(), (Lines{"Button.Awake", "Button.OnEnable", "Item.Awake", "Item.OnEnable",
                                "Item.Awake", "Item.OnEnable"}));

    GameObject* hidden = copy->Find("Hidden");
    GameObject* button = copy->Find("Panel/Button");
    ASSERT_TRUE(hidden && button);
    EXPECT_FALSE(hidden->activeSelf());
    // The component's own enabled flag is copied separately from the object's active flag.
    EXPECT_FALSE(hidden->GetComponent<Target>()->enabled());
    auto* e = copy->GetComponent<Everything>();
    EXPECT_EQ(e->count, 42);
    EXPECT_EQ(e->label, "Hola, niño");
    EXPECT_EQ(e->other.Get(), hidden);
    EXPECT_EQ(e->target.Get(), button->GetComponent<Target>());
    EXPECT_EQ(e->objects[0].Get(), copy->Find("Panel"));
    // The targets of event calls are remapped by the same rule as handle fields: this one was
    // inside the subtree, so it moves to the new button.
    EXPECT_EQ(e->onTap.calls[0].target.Get(), button);
    // The call's object argument lies outside the copied subtree: it keeps its target.
    EXPECT_EQ(std::get<engine::Handle<GameObject>>(e->onTap.calls[2].argument).Get(), other);
    EXPECT_EQ(copy->transform().anchorMax(), engine::Vec2(1, 1));
    EXPECT_EQ(copy->Find("Panel")->transform().anchoredPosition(), engine::Vec2(10, 20));

    // The original is untouched.
    EXPECT_EQ(root->GetComponent<Everything>()->other.Get(), loaded->Find("Root/Hidden"));
}

TEST_F(Clones, TwinNamesInsideTheCopyAreToldApart) {
    GameObject* parent = world.CreateObject("Pair");
    world.CreateObject("Twin", parent);
    GameObject* second = world.CreateObject("Twin", parent);
    // Only the second Twin has a Target. Matching by name alone could settle on the first, which
    // would leave target null in the copy.
    second->AddComponent<Target>()->word = "second";
    auto* e = parent->AddComponent<Everything>();
    e->target = second->GetComponent<Target>();
    e->other = second;

    GameObject* holder = world.CreateObject("Holder");
    GameObject* copy = Clone(*parent, holder);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), holder);
    auto* ce = copy->GetComponent<Everything>();
    EXPECT_EQ(ce->other.Get(), copy->GetChild(1));
    ASSERT_NE(ce->target.Get(), nullptr);
    EXPECT_EQ(ce->target->word, "second");
    // The word alone proves little, since the original's Target says "second" too; the owner shows
    // that the handle points into the copy.
    EXPECT_EQ(&ce->target->gameObject(), copy->GetChild(1));
}

TEST_F(Clones, ACopyOfAChildReachesBackOutsideItself) {
    ASSERT_NE(loaded, nullptr);
    // Other refers to the second Item under Root; a copy of Other still does.
    GameObject* other = loaded->Find("Other");
    // The new parent lies inside the subtree that Other refers to. That changes nothing: what
    // counts is whether a target belongs to the copied object, not where the copy is put.
    GameObject* copy = Clone(*other, loaded->Find("Root/Panel"));
    ASSERT_NE(copy, nullptr);
    auto* ce = copy->GetComponent<Everything>();
    EXPECT_EQ(ce->target.Get(), other->GetComponent<Everything>()->target.Get());
    // Taken by index because two children of Root are named Item, and a name could not tell which
    // one is meant.
    EXPECT_EQ(ce->other.Get(), loaded->Find("Root")->GetChild(2));
}

}  // namespace
}  // namespace scenetest
