// A subtree on its way out (destroyed, or unloaded with its scene) is closed while its hooks
// run: whatever a hook tries to add to it, move in or out of it, or start on it is refused with
// an error line naming the object, and the whole subtree is freed once, off every list.
// Every hook that can run during the destroy is tried against every change; the ASan build of
// this suite is what catches a component freed while still listed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/routine/routine.hpp"
#include "engine/tween/shortcuts.hpp"
#include "engine/tween/tweens.hpp"

namespace engine::tween {
namespace {

std::vector<std::string>* gJournal = nullptr;

class Hooked : public Component {
  public:
    std::string tag;
    std::function<void()> onAwake, onEnable, onDisable, onDestroy, onStep;

    void Awake() override { Run(onAwake); }
    void OnEnable() override { Run(onEnable); }
    void OnDisable() override { Run(onDisable); }
    void OnDestroy() override {
        if (gJournal) gJournal->push_back(tag + ".OnDestroy");
        Run(onDestroy);
    }
    Routine Step() {
        Run(onStep);
        co_await NextFrame{};
        if (gJournal) gJournal->push_back(tag + ".after");
    }

  private:
    static void Run(const std::function<void()>& fn) {
        if (fn) fn();
    }
};

enum class Hook { Awake, Enable, Disable, Destroy, RoutineStep, TweenCallback };
enum class Change { CreateChild, ParentIn, ParentOut, AddComponent, StartRoutine, StartTween, DestroyAgain };
enum class Way { Destroy, Unload };

const char* Name(Hook h) {
    switch (h) {
        case Hook::Awake: return "Awake";
        case Hook::Enable: return "OnEnable";
        case Hook::Disable: return "OnDisable";
        case Hook::Destroy: return "OnDestroy";
        case Hook::RoutineStep: return "RoutineStep";
        case Hook::TweenCallback: return "TweenCallback";
    }
    return "?";
}
const char* Name(Change c) {
    switch (c) {
        case Change::CreateChild: return "CreateChild";
        case Change::ParentIn: return "ParentIn";
        case Change::ParentOut: return "ParentOut";
        case Change::AddComponent: return "AddComponent";
        case Change::StartRoutine: return "StartRoutine";
        case Change::StartTween: return "StartTween";
        case Change::DestroyAgain: return "DestroyAgain";
    }
    return "?";
}

struct Case {
    Way way;
    Hook hook;
    Change change;
};

class DestroyTransaction : public ::testing::TestWithParam<Case> {
  protected:
    DestroyTransaction() {
        gJournal = &journal;
        listener = log::AddListener([this](log::Level level, std::string_view line) {
            if (level == log::Level::Error) errors.emplace_back(line);
        });
        world.CreateScene("live");
        doomedScene = &world.CreateScene("doomed");
        dying = world.CreateObject("Dying", nullptr, doomedScene);
        kid = world.CreateObject("Kid", dying.Get());
        trigger = dying->AddComponent<Hooked>();
        trigger->tag = "trigger";
        marker = kid->AddComponent<Hooked>();
        marker->tag = "marker";
        live = world.CreateObject("Live", nullptr, &world.persistentScene());
        helper = live->AddComponent<Hooked>();
        helper->tag = "helper";
        wanderer = world.CreateObject("Wanderer", nullptr, &world.persistentScene());
        world.Tick(0.02);
    }
    ~DestroyTransaction() override {
        log::RemoveListener(listener);
        gJournal = nullptr;
    }

    // The change, made on the closing subtree from inside a hook.
    void Make(Change change) {
        switch (change) {
            case Change::CreateChild: {
                GameObject* child = world.CreateObject("Child", kid.Get());
                // The refused object is still safe to use for the rest of the hook.
                child->AddComponent<Hooked>()->tag = "refused";
                refusedChild = child;
                break;
            }
            case Change::ParentIn: wanderer->SetParent(kid.Get()); break;
            case Change::ParentOut: kid->SetParent(wanderer.Get()); break;
            case Change::AddComponent: refusedComponent = kid->AddComponent<Hooked>(); break;
            case Change::StartRoutine: EXPECT_FALSE(marker->StartRoutine(marker->Step(), "late")); break;
            case Change::StartTween: {
                const Tween t = DoFloat([] { return 0.0f; }, [](float) {}, 1, 1, kid.Get());
                EXPECT_FALSE(t.IsActive());
                break;
            }
            case Change::DestroyAgain:
                world.Destroy(dying.Get());
                world.Destroy(marker.Get());
                break;
        }
    }

    // Arranges for `hook` to make the change once the subtree starts closing.
    void Arm(Hook hook, Change change) {
        auto make = [this, change] { Make(change); };
        switch (hook) {
            case Hook::Awake:
            case Hook::Enable:
                // A newcomer born during the destroy reaches into the closing subtree.
                trigger->onDisable = [this, hook, make] {
                    GameObject* newcomer = world.CreateObject("Newcomer", nullptr, &world.persistentScene());
                    newcomer->SetActive(false);
                    auto* probe = newcomer->AddComponent<Hooked>();
                    probe->tag = "probe";
                    (hook == Hook::Awake ? probe->onAwake : probe->onEnable) = make;
                    newcomer->SetActive(true);
                };
                break;
            case Hook::Disable: trigger->onDisable = make; break;
            case Hook::Destroy: trigger->onDestroy = make; break;
            case Hook::RoutineStep:
                // A live component's routine, started by the dying one, runs its first step at once.
                trigger->onDisable = [this, make] {
                    helper->onStep = make;
                    helper->StartRoutine(helper->Step(), "step");
                };
                break;
            case Hook::TweenCallback: {
                // The dying object completes its own tween on the way out.
                Tween t = DoFloat([] { return 0.0f; }, [](float) {}, 1, 10, dying.Get());
                t.OnComplete(make);
                trigger->onDisable = [this] { tweens.Kill(dying.Get(), true); };
                break;
            }
        }
    }

    void Close(Way way) {
        if (way == Way::Destroy)
            world.Destroy(dying.Get());
        else
            world.UnloadSceneAsync("doomed");
    }

    int Count(const std::string& line) const {
        int n = 0;
        for (const auto& l : journal) n += l == line;
        return n;
    }
    bool AnErrorNames(const std::string& what) const {
        for (const auto& e : errors)
            if (e.find(what) != std::string::npos) return true;
        return false;
    }

    World world;
    Tweens& tweens = world.AddSystem<Tweens>(world);
    std::vector<std::string> journal;
    std::vector<std::string> errors;
    int listener = 0;
    Scene* doomedScene = nullptr;
    Handle<GameObject> dying, kid, live, wanderer, refusedChild;
    Handle<Hooked> trigger, marker, helper, refusedComponent;
};

TEST_P(DestroyTransaction, TheClosingSubtreeRefusesTheChangeAndIsFreedOnce) {
    const Case c = GetParam();
    Arm(c.hook, c.change);
    Close(c.way);
    world.Tick(0.02);
    world.Tick(0.02);
    world.Tick(0.02);

    EXPECT_FALSE(dying) << "the subtree is freed";
    EXPECT_FALSE(kid);
    EXPECT_FALSE(refusedChild) << "a refused child goes at the end of the frame";
    EXPECT_FALSE(refusedComponent);
    EXPECT_EQ(Count("trigger.OnDestroy"), 1);
    EXPECT_EQ(Count("marker.OnDestroy"), 1);
    EXPECT_EQ(Count("refused.OnDestroy"), 0) << "a refused component gets no hook";
    EXPECT_EQ(Count("marker.after"), 0) << "no routine runs on the freed subtree";
    EXPECT_TRUE(world.FindObjectsOfType<Hooked>(true).size() == (c.hook == Hook::Awake || c.hook == Hook::Enable ? 2u : 1u))
        << "only the live components are left in the world";

    ASSERT_TRUE(wanderer) << "an object refused as a child stays alive";
    EXPECT_EQ(wanderer->parent(), nullptr);
    EXPECT_EQ(wanderer->childCount(), 0u) << "a closing object cannot be moved out";

    if (c.change == Change::DestroyAgain) {
        EXPECT_TRUE(errors.empty()) << errors.front();
    } else {
        // Destroyed or unloaded, the line names the object that refused.
        EXPECT_TRUE(AnErrorNames("Dying/Kid is being " + std::string(c.way == Way::Destroy ? "destroyed" : "unloaded")))
            << (errors.empty() ? std::string("no error line") : errors.front());
    }
}

std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (Way w : {Way::Destroy, Way::Unload})
        for (Hook h : {Hook::Awake, Hook::Enable, Hook::Disable, Hook::Destroy, Hook::RoutineStep, Hook::TweenCallback})
            for (Change ch : {Change::CreateChild, Change::ParentIn, Change::ParentOut, Change::AddComponent,
                              Change::StartRoutine, Change::StartTween, Change::DestroyAgain})
                cases.push_back({w, h, ch});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryHookAndChange, DestroyTransaction, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<Case>& p) {
                             return std::string(p.param.way == Way::Destroy ? "Destroy_" : "Unload_") +
                                    Name(p.param.hook) + "_" + Name(p.param.change);
                         });

// The fault this guards: a dying object's OnDisable made a child with a component; the child
// was freed with the subtree but its component stayed listed, and the next frames read it.
TEST(DestroyTransactionProbe, AChildMadeInOnDisableLeavesNothingListed) {
    World world;
    world.CreateScene("s");
    GameObject* parent = world.CreateObject("Parent");
    auto* c = parent->AddComponent<Hooked>();
    c->onDisable = [&world, parent] { world.CreateObject("Late", parent)->AddComponent<Hooked>(); };
    world.Tick(0.02);
    world.Destroy(parent);
    world.Tick(0.02);
    world.Tick(0.02);
    world.Tick(0.02);
    EXPECT_TRUE(world.FindObjectsOfType<Hooked>(true).empty());
}

// A component destroyed on its own closes too: its last hooks cannot start work on it.
TEST(DestroyTransactionProbe, AComponentBeingDestroyedStartsNoRoutineOrTween) {
    World world;
    auto& tweens = world.AddSystem<Tweens>(world);
    world.CreateScene("s");
    GameObject* box = world.CreateObject("Box");
    auto* c = box->AddComponent<Hooked>();
    bool routineStarted = true, tweenStarted = true;
    c->onDisable = [&] {
        routineStarted = static_cast<bool>(c->StartRoutine(c->Step(), "late"));
        tweenStarted = DoFloat([] { return 0.0f; }, [](float) {}, 1, 1, c).IsActive();
    };
    world.Tick(0.02);
    world.Destroy(c);
    world.Tick(0.02);
    EXPECT_FALSE(routineStarted);
    EXPECT_FALSE(tweenStarted);
    EXPECT_EQ(tweens.Count(), 0u);
    EXPECT_TRUE(box->components().empty());
    // The object itself is not closing: it still takes new components.
    EXPECT_FALSE(box->closing());
    EXPECT_NE(box->AddComponent<Hooked>(), nullptr);
    EXPECT_EQ(box->components().size(), 1u);
}

}  // namespace
}  // namespace engine::tween
