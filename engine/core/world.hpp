#pragma once
// The world: every loaded scene, the frame loop and the lifecycle of components.
//
// Hook order
// ----------
// Birth (an active object is loaded or instantiated, or an inactive one is first activated):
//   objects are visited parent first, each object's components in attach order; each gets
//   Awake, then OnEnable when it is enabled. Scene loads create every object and run the
//   scene's dependency injection before the first Awake of the scene.
// Start: once per component, before its first FixedUpdate or Update, at the next start pass
//   of the frame (a component enabled inside a hook is started in that frame's next pass).
//   A component that is disabled when its turn comes is started when next enabled.
// Frame: input -> start pass -> fixed steps (FixedUpdate hooks, scene fixed ticks, physics and
//   contact hooks) -> start pass -> Update hooks -> routines -> tweens and animators ->
//   LateUpdate hooks and layout -> render -> end of frame (destroys take effect, scene
//   unloads and loads complete; loaded scenes run their births here).
// Deactivation (SetActive(false) on the object or an ancestor): parent first, each component
//   that was enabled stops its routines, then gets OnDisable.
// Destroy (takes effect at the end of the frame): first OnDisable parent first as for a
//   deactivation, then OnDestroy children first for every component that got Awake; then the
//   objects are freed and every handle to them reads as empty. A destroy is a transaction: from
//   its start the subtree (or the scene being unloaded) is closing, and its hooks cannot create
//   objects in it, move objects into or out of it, add components to it or start routines or
//   tweens on it (each refused with an error line naming the object).
// Hooks may activate, deactivate, add or destroy anything: every step re-reads the current
// state, so a component deactivated by an earlier hook of the same pass is not enabled.
// Frame hooks run in the order components were created.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/calendar.hpp"
#include "engine/core/device.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/input.hpp"
#include "engine/core/object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/stored_settings.hpp"
#include "engine/core/time.hpp"
#include "engine/routine/scheduler.hpp"

namespace engine {

// Engine layers that take part in the frame (tweens, physics, rendering, input) are systems.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    // Queues the frame's events into the world's input; the world applies them right after.
    virtual void OnInput() {}
    virtual void OnFixedStep() {}
    virtual void OnAnimate() {}
    virtual void OnLayout() {}
    virtual void OnRender() {}
    virtual void OnEndOfFrame() {}
    // A loaded scene's objects exist but none has been born yet: installers run here.
    virtual void OnSceneCreated(Scene&) {}
    virtual void OnSceneUnloading(Scene&) {}
};

// Builds scenes by name; the scene data layer implements it.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    // -1 when the name is unknown.
    virtual int BuildIndexOf(const std::string& name) const = 0;
    virtual std::string NameOf(int buildIndex) const = 0;
    // Creates the scene's objects without birthing them; null (with a log line) on failure.
    virtual std::unique_ptr<Scene> Create(World& world, const std::string& name) = 0;
};

struct SceneOperation {
    bool isDone = false;
    bool failed = false;
    std::string sceneName;
    std::vector<std::function<void()>> completed;
};

enum class LoadMode { Single, Additive };

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- time --------------------------------------------------------------------------
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    // Runs one frame with the given real seconds since the last one.
    void Tick(double realDelta);
    // Runs frames on a stepped clock until `seconds` of real time have passed.
    void Advance(double seconds, double step);
    // The world's one generator: seeded, every draw of a run repeats.
    Random& random() { return random_; }
    const Random& random() const { return random_; }
    // The world's stored settings: "settings.json" in the data folder, opened on first use,
    // unless UseSettingsFile named another file first.
    StoredSettings& settings();
    void UseSettingsFile(std::string filePath);
    // Keys and pointers, applied once a frame after the systems' input phase.
    Input& input() { return input_; }
    // The frame's size and orientation as the app sees them.
    Screen& screen() { return screen_; }
    const Screen& screen() const { return screen_; }
    // Network reachability and the vibrator.
    Device& device() { return device_; }
    // The local date and time of day: the device's clock unless one was set (tests, --date).
    const WallClock& wallClock() const { return *wallClock_; }
    void SetWallClock(std::unique_ptr<WallClock> clock);

    // --- objects -----------------------------------------------------------------------
    // A new object under parent, or a root of `scene` (default: the active scene).
    // It is born at once when its parent is; loaders create unborn objects and birth them later.
    // When the parent or the scene is closing the creation is refused with an error line: what
    // comes back is a stillborn object, in no scene, closing itself, freed at the end of the frame.
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr, Scene* scene = nullptr,
                             bool birth = true);
    // Runs Awake/OnEnable for an unborn subtree.
    void Birth(GameObject& root);
    // Deferred to the end of the frame.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Moves the object's root into the scene that survives scene loads.
    void DontDestroyOnLoad(GameObject* object);

    // --- finding ------------------------------------------------------------------------
    // By name, or by slash path from a root; active objects only.
    GameObject* Find(std::string_view nameOrPath) const;
    void ForEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive) const;
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        ForEachUntil([&](GameObject& o) {
            if (!includeInactive && !o.activeInHierarchy()) return false;
            for (const auto& c : o.components())
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    found = t;
                    return true;
                }
            return false;
        });
        return found;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachObject(
            [&](GameObject& o) {
                for (const auto& c : o.components())
                    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
            },
            includeInactive);
        return out;
    }

    // --- scenes -------------------------------------------------------------------------
    void SetSceneSource(SceneSource* source) { source_ = source; }
    SceneSource* sceneSource() const { return source_; }
    // Completes at the end of the frame.
    std::shared_ptr<SceneOperation> LoadSceneAsync(const std::string& name, LoadMode mode = LoadMode::Additive);
    std::shared_ptr<SceneOperation> LoadScene(int buildIndex, LoadMode mode = LoadMode::Single);
    std::shared_ptr<SceneOperation> UnloadSceneAsync(const std::string& name);
    // Loads at once (tests and the host's first scene).
    Scene* LoadSceneNow(const std::string& name, LoadMode mode = LoadMode::Additive);
    // A scene made in code, already loaded (tests).
    Scene& CreateScene(const std::string& name, int buildIndex = -1);
    Scene* GetScene(const std::string& name) const;
    Scene* activeScene() const { return active_; }
    void SetActiveScene(Scene* scene) { active_ = scene; }
    Scene& persistentScene() { return *persistent_; }
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    // Ends every pending operation now: destroys, unloads, loads.
    void FlushEndOfFrame();

    // --- routines and systems -----------------------------------------------------------
    RoutineScheduler& routines() { return routines_; }
    template <typename S, typename... Args>
    S& AddSystem(Args&&... args) {
        auto s = std::make_unique<S>(std::forward<Args>(args)...);
        S& ref = *s;
        systems_.push_back({std::type_index(typeid(S)), std::move(s)});
        return ref;
    }
    template <typename S>
    S* GetSystem() const {
        for (const auto& [t, s] : systems_)
            if (t == std::type_index(typeid(S))) return static_cast<S*>(s.get());
        return nullptr;
    }

    // Internal: lifecycle entry points used by GameObject and Component.
    void RegisterComponent(Component& c);
    void RefreshComponent(Component& c);
    void RefreshSubtree(GameObject& root);
    // The one way a component is freed: it leaves the world's lists first, if still on them.
    void Release(std::unique_ptr<Component> c);
    // Keeps what a closing object refused (a child, a component) until the end of the frame, so
    // the caller's pointer stays good through its hook; it is on no list and gets no hook.
    void KeepRefused(std::unique_ptr<Object> refused);

private:
    void ForEachUntil(const std::function<bool(GameObject&)>& fn) const;
    template <typename Fn>
    void ForEachSystem(const char* where, Fn&& fn);
    void RunStarts();
    void RunFixedSteps();
    void RunUpdates(void (Component::*hook)(), const char* where);
    void ProcessDestroys();
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& c);
    // The component leaves the world: its routines stop and the frame loops skip its slot.
    void Unlist(Component& c);
    void ProcessSceneOperations();
    void UnloadNow(Scene& scene);
    Scene* CompleteLoad(const std::string& name, LoadMode mode);
    void CompactComponents();

    struct PendingSceneOp {
        enum Kind { Load, Unload } kind;
        std::string name;
        LoadMode mode;
        std::shared_ptr<SceneOperation> op;
    };

    Time time_;
    Random random_;
    std::unique_ptr<StoredSettings> settings_;
    Input input_;
    Screen screen_;
    Device device_;
    double accumulator_ = 0;
    std::unique_ptr<WallClock> wallClock_;
    RoutineScheduler routines_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* persistent_ = nullptr;
    Scene* active_ = nullptr;
    SceneSource* source_ = nullptr;
    std::vector<Component*> components_;
    bool componentsHaveHoles_ = false;
    std::vector<Handle<Component>> pendingStarts_;
    std::vector<Handle<Object>> pendingDestroys_;
    std::vector<std::unique_ptr<Object>> refused_;
    std::vector<PendingSceneOp> pendingSceneOps_;
    std::vector<std::pair<std::type_index, std::unique_ptr<WorldSystem>>> systems_;
};

}  // namespace engine
