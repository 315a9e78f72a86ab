/*
 * Checks that finding a child by name gives the same answer as a plain walk over the siblings,
 * whatever was done to the children before. One test changes a parent's children at random and
 * compares the two answers after each step. The others look names up from inside a destroy hook
 * and follow slash-separated paths from an object, a scene and the world. Every test builds a
 * World of its own and creates a scene in it before any object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/core/world.hpp"

using engine::GameObject;
using engine::World;

namespace {

// The first child of that name in sibling order, skipping children being destroyed.
GameObject* FirstByScan(const GameObject& parent, const std::string& name) {
    // Walks up from index 0, so of two children with the same name the one placed earlier wins. No
    // match, or only matches being destroyed, gives nullptr.
    for (std::size_t i = 0; i < parent.childCount(); ++i) {
        GameObject* c = parent.GetChild(i);
        if (c->name == name && !c->destroyRequested()) return c;
    }
    return nullptr;
}

// So few names make duplicates certain in the larger cases: 200 children over 7 names leave at
// least one name held by 29 of them. With 3 children some names are absent, so misses are compared
// too.
const std::vector<std::string> kNames = {"A", "B", "C", "D", "E", "Item", "Label"};

// Renames, moves, destroys, adds and reorders children at random, under a parent with few
// children (scanned) and one with many (indexed); after every change each name must find the
// first child of that name and every child must report its place.
void CheckAgainstScan(std::size_t startCount, std::uint64_t seed) {
    World world;
    world.CreateScene("Test");
    engine::Random random(seed);
    GameObject* parent = world.CreateObject("Parent");
    GameObject* elsewhere = world.CreateObject("Elsewhere");
    // The upper bound must be exclusive: Range(0, 7) may give 0 to 6, as 7 would index past the
    // list.
    auto pickName = [&] { return kNames[static_cast<std::size_t>(random.Range(0, static_cast<int>(kNames.size())))]; };
    for (std::size_t i = 0; i < startCount; ++i) world.CreateObject(pickName(), parent);

    for (int step = 0; step < 400; ++step) {
        const int n = static_cast<int>(parent->childCount());
        // Moves and destroys can empty the parent. The steps that need a child then do nothing,
        // but the comparison below still runs.
        GameObject* some = n ? parent->GetChild(static_cast<std::size_t>(random.Range(0, n))) : nullptr;
        std::string what;
        switch (random.Range(0, 8)) {
            case 0:
                what = "rename";
                // The name is written straight on the child, with no call on the parent, yet the
                // parent's next Find must go by the new name.
                if (some) some->name = pickName();
                break;
            case 1:
                what = "append to the name";
                // Appends can pile up, "A" to "Ax" to "Axx". The probes below look for the first
                // two forms; the third must simply not be taken for either.
                if (some) some->name += "x";
                break;
            case 2:
                what = "add";
                world.CreateObject(pickName(), parent);
                break;
            case 3:
                what = "move out";
                if (some) some->SetParent(elsewhere);
                break;
            case 4:
                what = "move in";
                if (elsewhere->childCount()) elsewhere->GetChild(0)->SetParent(parent);
                break;
            case 5:
                what = "destroy";
                if (some) world.Destroy(some);
                // Completes the destroy before the comparison, so the child is gone and not just
                // marked.
                world.FlushEndOfFrame();
                break;
            case 6:
                what = "reorder";
                // Reached only with n at least 1, so the target lies between 0 and n - 1, a place
                // that exists.
                if (some) some->SetSiblingIndex(random.Range(0, n));
                break;
            case 7:
                what = "rename while elsewhere, then move in";
                if (elsewhere->childCount()) {
                    GameObject* o = elsewhere->GetChild(0);
                    // Renamed while under the other parent, so the child arrives with a name that
                    // it did not have when it left.
                    o->name = pickName();
                    o->SetParent(parent);
                }
                break;
        }
        // Makes 14 probes a step: each name plain and with one "x" added, to match what the append
        // step produces.
        for (std::string name : kNames)
            for (const std::string& probe : {name, name + "x"})
                ASSERT_EQ(parent->Find(probe), FirstByScan(*parent, probe))
                    << "step " << step << " after " << what << ", looking for " << probe;
        for (std::size_t i = 0; i < parent->childCount(); ++i)
            ASSERT_EQ(parent->GetChild(i)->GetSiblingIndex(), static_cast<int>(i)) << "step " << step << " after " << what;
    }
}

TEST(ChildLookup, FindsTheFirstOfItsNameThroughEveryChange) {
    struct Case {
        std::size_t children;
        std::uint64_t seed;
    };
    // An ASSERT that fails in the helper ends only that call, so the remaining cases still run;
    // the trace tells which size and seed failed. The size of 40 runs with two seeds to get two
    // different sequences of changes.
    for (const Case c : {Case{3, 1}, Case{40, 2}, Case{40, 3}, Case{200, 4}}) {
        SCOPED_TRACE("children " + std::to_string(c.children) + ", seed " + std::to_string(c.seed));
        CheckAgainstScan(c.children, c.seed);
    }
}

// A hook of a child being destroyed looks its siblings up by name. What it found is kept
// outside the component, which is gone once the destroy is through.
struct Sighting {
    GameObject* found = nullptr;
    // Tells a hook that ran and found nothing from a hook that never ran, as found is null in both
    // cases.
    bool looked = false;
};
class Looker : public engine::Component {
public:
    std::string name;
    // Must be set before the object is destroyed: OnDestroy writes through it without a check.
    Sighting* seen = nullptr;
    void OnDestroy() override {
        seen->found = gameObject().parent()->Find(name);
        seen->looked = true;
    }
};

TEST(ChildLookup, ChildrenBeingDestroyedAreNotFound) {
    // With the two twins added below, the parent has 6 or 32 children.
    for (const std::size_t count : {4u, 30u}) {
        World world;
        world.CreateScene("Test");
        GameObject* parent = world.CreateObject("Parent");
        for (std::size_t i = 0; i < count; ++i) world.CreateObject("Filler" + std::to_string(i), parent);
        GameObject* first = world.CreateObject("Twin", parent);
        GameObject* second = world.CreateObject("Twin", parent);
        Sighting seen;
        auto* looker = first->AddComponent<Looker>();
        looker->name = "Twin";
        looker->seen = &seen;
        // Before the destroy the earlier twin hides the later one; afterwards the later one must
        // take its place.
        ASSERT_EQ(parent->Find("Twin"), first);
        world.Destroy(first);
        world.FlushEndOfFrame();
        EXPECT_TRUE(seen.looked);
        EXPECT_EQ(seen.found, second) << count << " children";
        EXPECT_EQ(parent->Find("Twin"), second) << count << " children";
    }
}

TEST(ChildLookup, PathsWalkThroughManyChildrenAndScenesFindTheirRoots) {
    World world;
    engine::Scene& scene = world.CreateScene("Test");
    GameObject* panel = world.CreateObject("Panel");
    // The inner call makes a new Row for each item, so the panel gets 50 children of the same
    // name, and the Row at index i holds just the item numbered i.
    for (int i = 0; i < 50; ++i) world.CreateObject("Item" + std::to_string(i), world.CreateObject("Row", panel));
    GameObject* row = panel->GetChild(20);
    row->name = "Special";
    GameObject* label = world.CreateObject("Label", row->GetChild(0));
    EXPECT_EQ(scene.Find("Panel/Special/Item20/Label"), label);
    EXPECT_EQ(panel->Find("Row/Item0"), panel->GetChild(0)->GetChild(0));
    EXPECT_EQ(panel->Find("Special//Item20/"), row->GetChild(0)) << "empty parts are skipped";
    EXPECT_EQ(panel->Find("Row/Item20"), nullptr) << "the first Row holds Item0 only";
    // With the name changed back, the same path must stop matching although the label has not
    // moved.
    row->name = "Row";
    EXPECT_EQ(scene.Find("Panel/Special/Item20/Label"), nullptr);
    EXPECT_EQ(world.Find("Panel/Row/Item0"), panel->GetChild(0)->GetChild(0));
}

}  // namespace
