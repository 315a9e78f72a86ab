/*
 * Runs a world of scenes, game objects and components frame by frame. Tick advances the clocks,
 * then goes through input, starts, fixed steps, updates, routines, animation, layout and rendering
 * in a fixed order. Destroy and the async scene calls queue work that FlushEndOfFrame carries out
 * once rendering is over, so a hook can ask for the end of the very object it runs on.
 * RefreshComponent turns the active, enabled and destroy flags into lifecycle hooks. Scenes own
 * the root objects, while components_ is a flat list of raw pointers that Unlist and
 * CompactComponents keep in step.
 */
#include "engine/core/world.hpp"

#include <algorithm>

#include "engine/core/errors.hpp"
#include "engine/core/log.hpp"
#include "engine/core/paths.hpp"
#include "engine/meta/registry.hpp"

namespace engine {
namespace {

// Runs one lifecycle hook and reports whatever it throws, naming the hook, the component type and
// the object, so a failing component does not stop the loop that called it.
template <typename Fn>
void CallHook(Component& c, const char* hook, Fn&& fn) {
    try {
        fn();
    } catch (...) {
        const meta::Type* t = c.type();
        ReportUnhandled(std::current_exception(),
                        std::string(hook) + " of " + (t ? t->name : std::string("a component")) + " on " + c.gameObject().name);
    }
}

// Lists a parent before its children, in child order. DestroyNow also walks the result backwards
// to reach children before parents.
void CollectPreOrder(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (std::size_t i = 0; i < o.childCount(); ++i) CollectPreOrder(*o.GetChild(i), out);
}
}  // namespace

// The persistent scene exists from the start and sits first in scenes_, which owns it; persistent_
// is a plain pointer to it. No scene is active yet.
World::World() : wallClock_(std::make_unique<SystemWallClock>()), routines_(time_) {
    auto persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    persistent->loaded_ = true;
    persistent_ = persistent.get();
    scenes_.push_back(std::move(persistent));
}

World::~World() {
    // Free objects before the scheduler and systems they may refer to.
    for (auto& s : scenes_) {
        // Routines are stopped directly, without calling OnDisable or OnDestroy from here.
        for (auto& root : s->roots_) {
            std::vector<GameObject*> all;
            CollectPreOrder(*root, all);
            for (GameObject* o : all)
                for (auto& c : o->components_) routines_.StopAll(c.get());
        }
    }
    scenes_.clear();
    refused_.clear();
    systems_.clear();
}

// The store is opened on first use, so calling UseSettingsFile before that keeps the default file
// from being read.
StoredSettings& World::settings() {
    if (!settings_)
        settings_ = std::make_unique<StoredSettings>(paths::Join(paths::DataFolder(), "settings.json"));
    return *settings_;
}

void World::UseSettingsFile(std::string filePath) {
    // The old store is freed here, so references obtained earlier from settings() must not be used
    // afterwards.
    settings_ = std::make_unique<StoredSettings>(std::move(filePath));
}

void World::SetWallClock(std::unique_ptr<WallClock> clock) {
    // Null keeps the current clock, so wallClock_ stays set.
    if (clock) wallClock_ = std::move(clock);
}

// --- lifecycle ------------------------------------------------------------------------------

void World::RegisterComponent(Component& c) {
    // The slot is the component's index in components_; Unlist finds it by this and
    // CompactComponents rewrites it.
    c.slot_ = components_.size();
    components_.push_back(&c);
}

// Compares the flags with the state already reached and runs just the hooks that are due, so
// calling it again with nothing changed runs none. Objects that are not born yet are left alone,
// which lets a tree be built completely before its first Awake.
void World::RefreshComponent(Component& c) {
    GameObject& go = *c.gameObject_;
    if (!go.born_ || c.destroyed_) return;
    if (go.activeInHierarchy_ && !c.awoken_ && !c.destroyRequested_) {
        // Set before the hook, so a refresh triggered from inside Awake does not run it twice.
        c.awoken_ = true;
        CallHook(c, "Awake", [&] { c.Awake(); });
    }
    // Worked out after Awake, because that hook may have disabled the component or deactivated its
    // object.
    const bool want = go.activeInHierarchy_ && c.enabled_ && !c.destroyRequested_ && c.awoken_;
    if (want && !c.enabledState_) {
        c.enabledState_ = true;
        // startQueued_ prevents a second entry when the component is switched off and on again
        // before its Start has run.
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            pendingStarts_.emplace_back(&c);
        }
        CallHook(c, "OnEnable", [&] { c.OnEnable(); });
    } else if (!want && c.enabledState_) {
        // Disabling just the component leaves its routines running; they end when the object goes
        // inactive or the component is being destroyed.
        if (!go.activeInHierarchy_ || c.destroyRequested_) routines_.StopAll(&c);
        c.enabledState_ = false;
        CallHook(c, "OnDisable", [&] { c.OnDisable(); });
    }
    // Also reaches a component that was already disabled when its object went inactive, which the
    // branch above passes by.
    if (!go.activeInHierarchy_) routines_.StopAll(&c);
}

void World::RefreshSubtree(GameObject& root) {
    std::vector<GameObject*> objects;
    CollectPreOrder(root, objects);
    // Hooks run during the walk and may free objects further down the list; a handle then gives
    // null where a raw pointer would dangle.
    std::vector<Handle<GameObject>> handles(objects.begin(), objects.end());
    for (auto& h : handles) {
        GameObject* o = h.Get();
        if (!o) continue;
        // By index with the size read anew, so a component added by a hook is still reached and a
        // grown vector does no harm.
        for (std::size_t i = 0; i < o->components_.size(); ++i) RefreshComponent(*o->components_[i]);
    }
}

void World::Birth(GameObject& root) {
    std::vector<GameObject*> objects;
    CollectPreOrder(root, objects);
    // The whole subtree is marked before any hook runs, so an Awake that activates or enables a
    // relative finds it ready to be refreshed.
    for (GameObject* o : objects) o->born_ = true;
    root.RecomputeActive(root.parent_ ? root.parent_->activeInHierarchy_ : true);
    RefreshSubtree(root);
}

// Returns an object even when creation is refused. A parent decides the place before a scene does;
// without either, the active scene is used, then the persistent one. A refused object is marked as
// being destroyed, joins no tree and stays allocated until the end-of-frame flush, so the returned
// pointer is usable for the rest of the frame.
GameObject* World::CreateObject(std::string name, GameObject* parent, Scene* scene, bool birth) {
    Scene* target = parent ? nullptr : (scene ? scene : (active_ ? active_ : persistent_));
    const bool refused = (parent && parent->closing()) || (target && target->unloading());
    if (parent && parent->closing())
        log::Error("cannot create {} under {}: {}", name, parent->Path(), parent->ClosingReason());
    else if (refused)
        log::Error("cannot create {} in scene {}: it is being unloaded", name, target->name());
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = owned.get();
    if (refused) {
        raw->destroyRequested_ = true;
        KeepRefused(std::move(owned));
        return raw;
    }
    if (parent) {
        parent->AdoptChild(std::move(owned));
    } else {
        raw->scene_ = target;
        target->roots_.push_back(std::move(owned));
    }
    raw->RecomputeActive(parent ? parent->activeInHierarchy_ : true);
    const bool parentBorn = parent ? parent->born_ : true;
    // An object under an unborn parent stays unborn too; the later Birth of its root covers it, as
    // CompleteLoad does for a new scene.
    if (birth && parentBorn) Birth(*raw);
    return raw;
}

void World::Destroy(GameObject* object) {
    // Queued as a handle: if the object is freed first, for instance along with its parent, the
    // entry resolves to null and is skipped.
    if (object) pendingDestroys_.emplace_back(object);
}

void World::Destroy(Component* component) {
    if (component) pendingDestroys_.emplace_back(component);
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Scenes own whole trees, so the root moves with everything under it, even when a child was
    // passed.
    GameObject* root = object;
    while (root->parent_) root = root->parent_;
    if (root->closing()) {
        log::Error("cannot keep {} across scene loads: {}", object->Path(), root->ClosingReason());
        return;
    }
    Scene* from = root->scene_;
    if (from == persistent_ || !from) return;
    auto& roots = from->roots_;
    auto it = std::find_if(roots.begin(), roots.end(), [root](const auto& p) { return p.get() == root; });
    if (it == roots.end()) return;
    // Ownership is taken out before the erase, which would otherwise free the tree.
    auto owned = std::move(*it);
    roots.erase(it);
    owned->scene_ = persistent_;
    persistent_->roots_.push_back(std::move(owned));
}

// --- finding ------------------------------------------------------------------------------

void World::ForEachUntil(const std::function<bool(GameObject&)>& fn) const {
    // Depth-first walk with its own stack. Pushing in reverse makes the pops come out in order:
    // roots A and D, with B and C under A, are visited as A, B, C, D. The callback must not free
    // the object it is given or add or remove scenes, since both are still being read.
    std::vector<GameObject*> stack;
    for (const auto& s : scenes_) {
        if (!s->loaded_) continue;
        for (auto r = s->roots_.rbegin(); r != s->roots_.rend(); ++r) stack.push_back(r->get());
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            // Skips the whole subtree too, as its children are never pushed.
            if (o->destroyRequested_) continue;
            if (fn(*o)) return;
            for (std::size_t i = o->children_.size(); i-- > 0;) stack.push_back(o->children_[i].get());
        }
    }
}

void World::ForEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive) const {
    ForEachUntil([&](GameObject& o) {
        if (includeInactive || o.activeInHierarchy_) fn(o);
        return false;
    });
}

// A name containing a slash is treated as a path and looked up scene by scene; a plain name is
// compared with each active object in tree order, and the first match wins. Null means nothing
// active matched.
GameObject* World::Find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        std::string_view p = nameOrPath;
        // "/Menu/Play" is searched as "Menu/Play".
        if (!p.empty() && p.front() == '/') p.remove_prefix(1);
        for (const auto& s : scenes_) {
            if (!s->loaded_) continue;
            GameObject* o = s->Find(std::string(p));
            // An inactive hit does not end the search; the next scene is tried.
            if (o && o->activeInHierarchy_) return o;
        }
        return nullptr;
    }
    GameObject* found = nullptr;
    ForEachUntil([&](GameObject& o) {
        if (o.activeInHierarchy_ && o.name == nameOrPath) {
            found = &o;
            return true;
        }
        return false;
    });
    return found;
}

// --- frame --------------------------------------------------------------------------------

// By index: a system may be added while the others run (a sound played from a tween callback
// brings its world a silent mixer); it joins the phase after those already there.
template <typename Fn>
void World::ForEachSystem(const char* where, Fn&& fn) {
    for (std::size_t i = 0; i < systems_.size(); ++i) {
        WorldSystem& s = *systems_[i].second;
        Guarded(where, [&] { fn(s); });
    }
}

void World::Advance(double seconds, double step) {
    if (step <= 0) return;
    // Rounds to the nearest whole frame, so a quotient just under 60 still gives 60. One second at
    // a step of 0.3 is 3.33, which gives 3 frames.
    const long long frames = static_cast<long long>(seconds / step + 0.5);
    for (long long i = 0; i < frames; ++i) Tick(step);
}

void World::Tick(double realDelta) {
    // What the workers logged since the last frame reaches the log's listeners here.
    log::DeliverQueued();
    // A negative delta counts as zero, and with the default limit a stall of 2 seconds counts as a
    // third of a second.
    const double unscaled = std::clamp(realDelta, 0.0, static_cast<double>(time_.maximumDeltaTime));
    const double scaled = unscaled * time_.timeScale;
    time_.frameCount += 1;
    time_.unscaledDeltaTime = static_cast<float>(unscaled);
    time_.deltaTime = static_cast<float>(scaled);
    time_.unscaledTime += unscaled;
    time_.time += scaled;
    // Fed with scaled time, so a timeScale of 0 adds nothing and fixed steps pause with the world.
    accumulator_ += scaled;

    ForEachSystem("input", [&](WorldSystem& s) { s.OnInput(); });
    Guarded("input", [&] { input_.Update(); });
    RunStarts();
    RunFixedSteps();
    // Again, so components enabled during the fixed steps get their Start before the first Update.
    RunStarts();
    RunUpdates(&Component::Update, "Update");
    routines_.Tick();
    ForEachSystem("animation", [&](WorldSystem& s) { s.OnAnimate(); });
    RunUpdates(&Component::LateUpdate, "LateUpdate");
    ForEachSystem("layout", [&](WorldSystem& s) { s.OnLayout(); });
    ForEachSystem("render", [&](WorldSystem& s) { s.OnRender(); });
    FlushEndOfFrame();
    ForEachSystem("end of frame", [&](WorldSystem& s) { s.OnEndOfFrame(); });
}

// Start may enable further components, so batches are taken until none are left; those late ones
// start within the same call.
void World::RunStarts() {
    while (!pendingStarts_.empty()) {
        auto batch = std::move(pendingStarts_);
        pendingStarts_.clear();
        for (auto& h : batch) {
            Component* c = h.Get();
            if (!c || c->destroyed_) continue;
            // Cleared even if Start is skipped below, so a component disabled in the meantime can
            // be queued again when it is next enabled.
            c->startQueued_ = false;
            if (c->started_ || !c->enabledState_) continue;
            c->started_ = true;
            CallHook(*c, "Start", [&] { c->Start(); });
        }
    }
}

// Spends the accumulated time in whole steps and carries the rest over: with 0.05 seconds gathered
// and a step of 0.02, two steps run and 0.01 remains for the next frame.
void World::RunFixedSteps() {
    const double step = time_.fixedDeltaTime;
    if (step <= 0) return;
    const float frameDelta = time_.deltaTime;
    // The small tolerance keeps rounding error from pushing a step that is due into the next
    // frame.
    while (accumulator_ + 1e-9 >= step) {
        accumulator_ -= step;
        time_.fixedTime += step;
        time_.inFixedStep = true;
        // Hooks inside the step read the fixed delta; the frame's own delta is put back after each
        // step for Update.
        time_.deltaTime = time_.fixedDeltaTime;
        RunUpdates(&Component::FixedUpdate, "FixedUpdate");
        for (auto& s : scenes_)
            if (s->loaded_ && !s->unloadRequested_)
                for (std::size_t i = 0; i < s->attachments_.size(); ++i)
                    Guarded("fixed tick", [&] { s->attachments_[i]->FixedTick(); });
        ForEachSystem("fixed step", [&](WorldSystem& s) { s.OnFixedStep(); });
        time_.inFixedStep = false;
        time_.deltaTime = frameDelta;
    }
}

void World::RunUpdates(void (Component::*hook)(), const char* where) {
    // The count is taken once, so components registered by a hook wait for the next pass. Null
    // entries are holes left by Unlist; indices do not shift during the pass while compaction is
    // left to the end of the frame.
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (!c || !c->started_ || !c->enabledState_) continue;
        CallHook(*c, where, [&] { (c->*hook)(); });
    }
}

// --- end of frame -------------------------------------------------------------------------

void World::FlushEndOfFrame() {
    ProcessDestroys();
    ProcessSceneOperations();
    ProcessDestroys();
    // Runs after the destroys and scene operations, which leave the holes it closes.
    CompactComponents();
    // What closing objects refused during their hooks goes with them. A refused object's
    // destructor may refuse nothing more (it has no components), so one pass frees them all.
    auto refused = std::move(refused_);
    refused_.clear();
    refused.clear();
}

// Hooks may queue more destroys; they are handled in further batches before this returns.
void World::ProcessDestroys() {
    while (!pendingDestroys_.empty()) {
        auto batch = std::move(pendingDestroys_);
        pendingDestroys_.clear();
        for (auto& h : batch) {
            Object* o = h.Get();
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                DestroyNow(*go);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyComponentNow(*c);
        }
    }
}

void World::DestroyComponentNow(Component& c) {
    // A component of an object on its way out goes with the object's own transaction.
    if (c.destroyed_ || c.destroyRequested_ || c.gameObject_->destroyRequested_) return;
    // With this flag set the refresh sees an unwanted component, so OnDisable runs before
    // OnDestroy if it was enabled.
    c.destroyRequested_ = true;
    RefreshComponent(c);
    if (c.awoken_) CallHook(c, "OnDestroy", [&] { c.OnDestroy(); });
    auto& list = c.gameObject_->components_;
    // Searched for after the hooks, which may have changed the list.
    auto it = std::find_if(list.begin(), list.end(), [&c](const auto& p) { return p.get() == &c; });
    if (it == list.end()) return;
    std::unique_ptr<Component> owned = std::move(*it);
    list.erase(it);
    Release(std::move(owned));
}

// Ends a whole subtree in stages: mark it, disable from the parent down, call OnDestroy from the
// deepest children up, then take the root from its owner and free everything at once. The
// reference is dead when this returns.
void World::DestroyNow(GameObject& object) {
    if (object.destroyRequested_) return;
    std::vector<GameObject*> objects;
    CollectPreOrder(object, objects);
    // The subtree closes before any hook runs, so no hook can add to it or take from it: the
    // snapshot stays the whole of it until it is freed.
    for (GameObject* o : objects) {
        o->destroyRequested_ = true;
        for (auto& c : o->components_) c->destroyRequested_ = true;
    }
    std::vector<Handle<GameObject>> handles(objects.begin(), objects.end());
    // Disable parent first.
    for (auto& h : handles)
        if (GameObject* o = h.Get())
            for (std::size_t i = 0; i < o->components_.size(); ++i) RefreshComponent(*o->components_[i]);
    // Destroy children first.
    for (auto it = handles.rbegin(); it != handles.rend(); ++it)
        if (GameObject* o = it->Get())
            for (std::size_t i = 0; i < o->components_.size(); ++i) {
                Component& c = *o->components_[i];
                if (c.destroyed_) continue;
                // A component that never woke gets no OnDestroy.
                if (c.awoken_) CallHook(c, "OnDestroy", [&] { c.OnDestroy(); });
                // Leaves the update list now, although its memory goes with the subtree below.
                Unlist(c);
            }
    // Free the subtree.
    std::unique_ptr<GameObject> owned;
    if (object.parent_) {
        owned = object.parent_->DetachChild(&object);
    } else if (object.scene_) {
        auto& roots = object.scene_->roots_;
        auto it = std::find_if(roots.begin(), roots.end(), [&object](const auto& p) { return p.get() == &object; });
        if (it != roots.end()) {
            owned = std::move(*it);
            roots.erase(it);
        }
    }
    owned.reset();
}

// Empties the slot instead of erasing it, so a RunUpdates loop in progress keeps its indices. The
// pointer comparison makes sure the slot still belongs to this component.
void World::Unlist(Component& c) {
    routines_.StopAll(&c);
    c.destroyed_ = true;
    if (c.slot_ < components_.size() && components_[c.slot_] == &c) {
        components_[c.slot_] = nullptr;
        componentsHaveHoles_ = true;
    }
}

void World::KeepRefused(std::unique_ptr<Object> refused) {
    if (refused) refused_.push_back(std::move(refused));
}

void World::Release(std::unique_ptr<Component> c) {
    if (!c) return;
    // Skipped if the component was already unlisted.
    if (!c->destroyed_) Unlist(*c);
    c.reset();
}

// Closes the holes in place and keeps the update order: A, null, B, C becomes A, B, C, with B's
// slot going from 2 to 1 and C's from 3 to 2.
void World::CompactComponents() {
    if (!componentsHaveHoles_) return;
    std::size_t w = 0;
    for (std::size_t r = 0; r < components_.size(); ++r)
        if (Component* c = components_[r]) {
            c->slot_ = w;
            components_[w++] = c;
        }
    components_.resize(w);
    componentsHaveHoles_ = false;
}

// --- scenes -------------------------------------------------------------------------------

Scene& World::CreateScene(const std::string& name, int buildIndex) {
    auto scene = std::make_unique<Scene>(name, buildIndex);
    scene->loaded_ = true;
    Scene& ref = *scene;
    scenes_.push_back(std::move(scene));
    // The first scene created becomes active; later ones leave the choice alone.
    if (!active_) active_ = &ref;
    return ref;
}

Scene* World::GetScene(const std::string& name) const {
    // A scene being unloaded is not found, and of several with the same name the earliest added is
    // returned.
    for (const auto& s : scenes_)
        if (s->name_ == name && s->loaded_ && !s->unloadRequested_) return s.get();
    return nullptr;
}

// Does no loading yet: the request waits for the end-of-frame flush, which leaves the caller time
// to add completion callbacks to the returned operation.
std::shared_ptr<SceneOperation> World::LoadSceneAsync(const std::string& name, LoadMode mode) {
    auto op = std::make_shared<SceneOperation>();
    op->sceneName = name;
    pendingSceneOps_.push_back({PendingSceneOp::Load, name, mode, op});
    return op;
}

std::shared_ptr<SceneOperation> World::LoadScene(int buildIndex, LoadMode mode) {
    const std::string name = source_ ? source_->NameOf(buildIndex) : std::string();
    if (name.empty()) {
        log::Error("scene with build index {} is not in the build list", buildIndex);
        auto op = std::make_shared<SceneOperation>();
        // Nothing is queued for an unknown index; the operation comes back already finished and
        // failed.
        op->isDone = op->failed = true;
        return op;
    }
    return LoadSceneAsync(name, mode);
}

std::shared_ptr<SceneOperation> World::UnloadSceneAsync(const std::string& name) {
    auto op = std::make_shared<SceneOperation>();
    op->sceneName = name;
    // The mode is a filler here, as an unload does not read it.
    pendingSceneOps_.push_back({PendingSceneOp::Unload, name, LoadMode::Additive, op});
    return op;
}

// Loads without waiting for the end of the frame. In Single mode the old scenes' objects are freed
// before it returns, so the caller must not hold on to them.
Scene* World::LoadSceneNow(const std::string& name, LoadMode mode) { return CompleteLoad(name, mode); }

// Requests made by completion callbacks form another batch, handled in the same call.
void World::ProcessSceneOperations() {
    while (!pendingSceneOps_.empty()) {
        auto batch = std::move(pendingSceneOps_);
        pendingSceneOps_.clear();
        for (auto& p : batch) {
            if (p.kind == PendingSceneOp::Load) {
                p.op->failed = CompleteLoad(p.name, p.mode) == nullptr;
            } else {
                Scene* s = GetScene(p.name);
                if (!s) {
                    log::Error("cannot unload scene {}: it is not loaded", p.name);
                    p.op->failed = true;
                } else {
                    UnloadNow(*s);
                }
            }
            // Set before the callbacks, so they see the finished state and the result.
            p.op->isDone = true;
            for (auto& cb : p.op->completed) Guarded("scene operation callback", cb);
        }
        ProcessDestroys();
    }
}

void World::UnloadNow(Scene& scene) {
    if (&scene == persistent_) return;
    // From here GetScene no longer returns the scene and its attachments get no fixed ticks.
    scene.unloadRequested_ = true;
    // Systems are told while the scene's objects still exist.
    ForEachSystem("scene unload", [&](WorldSystem& s) { s.OnSceneUnloading(scene); });
    while (!scene.roots_.empty()) DestroyNow(*scene.roots_.back());
    ProcessDestroys();
    // Looked up after the hooks above, which may have changed scenes_.
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&scene](const auto& p) { return p.get() == &scene; });
    if (active_ == &scene) active_ = nullptr;
    // Logged before the erase, which frees the scene and its name.
    log::Info("scene {} unloaded", scene.name_);
    if (it != scenes_.end()) scenes_.erase(it);
    // The first remaining scene other than the persistent one takes over; if there is none,
    // CreateObject falls back to the persistent scene.
    if (!active_)
        for (auto& s : scenes_)
            if (s.get() != persistent_) {
                active_ = s.get();
                break;
            }
}

Scene* World::CompleteLoad(const std::string& name, LoadMode mode) {
    if (!source_) {
        log::Error("cannot load scene {}: no scene source", name);
        return nullptr;
    }
    // Checked before anything is unloaded, so a wrong name leaves the current scenes in place.
    if (source_->BuildIndexOf(name) < 0) {
        log::Error("scene {} could not be loaded because it is not in the build list", name);
        return nullptr;
    }
    if (mode == LoadMode::Single) {
        // Collected first, because UnloadNow erases from scenes_ and would break a loop over it.
        std::vector<Scene*> old;
        for (auto& s : scenes_)
            if (s.get() != persistent_) old.push_back(s.get());
        for (Scene* s : old) UnloadNow(*s);
    }
    std::unique_ptr<Scene> scene = source_->Create(*this, name);
    if (!scene) return nullptr;
    Scene& ref = *scene;
    ref.loaded_ = true;
    // Listed before any object is born, so Find can already see the new scene from an Awake.
    scenes_.push_back(std::move(scene));
    if (!active_ || mode == LoadMode::Single) active_ = &ref;
    ForEachSystem("scene created", [&](WorldSystem& s) { s.OnSceneCreated(ref); });
    // Births run hooks that may change the root list, so the walk uses a snapshot of handles.
    std::vector<Handle<GameObject>> roots;
    for (auto& r : ref.roots_) roots.emplace_back(r.get());
    for (auto& h : roots)
        if (GameObject* r = h.Get()) Birth(*r);
    // Attachments are initialized after the roots have been born, so Awake and OnEnable have run
    // for their active objects, while Start waits for RunStarts.
    for (std::size_t i = 0; i < ref.attachments_.size(); ++i)
        Guarded("scene initialize", [&] { ref.attachments_[i]->Initialize(); });
    log::Info("scene {} loaded", name);
    return &ref;
}

}  // namespace engine
