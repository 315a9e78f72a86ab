// How cost grows: routines, tweens, scene loading and component refresh at 1k, 10k and 100k
// items, each reporting items per second (flat when the cost per item stays flat). The match-3
// board's figures are in match3_bench.cpp.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/di/installer.hpp"
#include "engine/meta/value_codec.hpp"
#include "engine/scene/object_io.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/widgets.hpp"

namespace {

using engine::GameObject;

// One frame at 60 per second, as the step for the tween updates below.
constexpr double kStep = 1.0 / 60.0;

// Keeps messages below errors from being written, since their output would otherwise be timed with
// the work.
void Quiet() {
    engine::log::SetMinimumLevel(engine::log::Level::Error);
}

// Applied to each benchmark here, so all of them run at the same three sizes and print in the same
// unit. The size reaches them as state.range(0).
void Series(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
}

// --- routines -------------------------------------------------------------------------------

class Spinner : public engine::Component {
  public:
    // Never finishes by itself: it suspends again each time it is resumed, so the number of
    // running routines stays the same however many steps are timed.
    engine::Routine Spin() {
        for (;;) co_await engine::NextFrame{};
    }
};

// Empty on purpose, which leaves only the engine's own work per component to measure.
class Leaf : public engine::Component {};

// One world whose spinners each own a routine (once started).
struct Spinners {
    engine::World world;
    std::vector<Spinner*> spinners;
    std::vector<engine::RoutineId> ids;

    explicit Spinners(std::size_t count) {
        Quiet();
        GameObject* holder = world.CreateObject("Spinners");
        spinners.reserve(count);
        for (std::size_t i = 0; i < count; ++i) spinners.push_back(holder->AddComponent<Spinner>());
    }
    // Call once per instance: ids[i] has to be the routine of spinners[i], which the stop
    // benchmark relies on. The reserve keeps regrowth of the id list out of the timed part.
    void StartAll() {
        ids.reserve(spinners.size());
        for (Spinner* s : spinners) ids.push_back(s->StartRoutine(s->Spin(), "Spin"));
    }
    // Drives the routines without the rest of a world's frame. The frame count moves first, so the
    // tick runs under a new frame number.
    void Step() {
        ++world.time().frameCount;
        world.routines().Tick();
    }
};

// Every iteration needs a fresh world, because starting again in the old one would add to the
// routines already running. Building and destroying it both happen with the timer paused.
void BM_RoutinesStart(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<Spinners>(n);
        state.ResumeTiming();
        w->StartAll();
        state.PauseTiming();
        w.reset();
        // The timer has to be running again when an iteration ends.
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// The size is appended to the name, as in BM_Routines/Start/1000.
BENCHMARK(BM_RoutinesStart)->Name("BM_Routines/Start")->Apply(Series);

// Stepping leaves every routine running, so one world serves the whole run and the loop needs no
// pauses.
void BM_RoutinesStep(benchmark::State& state) {
    Spinners w(static_cast<std::size_t>(state.range(0)));
    w.StartAll();
    for (auto _ : state) w.Step();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RoutinesStep)->Name("BM_Routines/Step")->Apply(Series);

void BM_RoutinesStop(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<Spinners>(n);
        w->StartAll();
        // One step first, so that the routines stopped below have already been through a tick.
        w->Step();
        state.ResumeTiming();
        // Each routine is stopped singly through the component that started it, in the order they
        // were started.
        for (std::size_t i = 0; i < n; ++i) w->spinners[i]->StopRoutine(w->ids[i]);
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RoutinesStop)->Name("BM_Routines/Stop")->Apply(Series);

// --- tweens ---------------------------------------------------------------------------------

struct Target : engine::Object {
    float value = 0;
};

// The least a driver can do, a single float written, so the time measured is that of the tween
// system. Its range is fixed from 0 to 1, which leaves Capture nothing to record.
class Nudge final : public engine::tween::Driver {
  public:
    explicit Nudge(Target& t) : target_(t) {}
    void Capture(bool) override {}
    void Apply(float e) override { target_.value = e; }
    // Writes the end values outright, without passing through the eased value.
    void ApplyExact(bool atEnd) override { target_.value = atEnd ? 1.0f : 0.0f; }
    void Rewind() override { target_.value = 0; }

  private:
    Target& target_;
};

// A world with one target per tween; the tweens last far longer than any run.
struct Tweening {
    engine::World world;
    // Must stay below world: members are set up in the order they are declared, and this reference
    // comes from a call on world.
    engine::tween::Tweens& tweens;
    // Held by pointer, so each target keeps its address, which is also the key its tween is killed
    // by.
    std::vector<std::unique_ptr<Target>> targets;

    explicit Tweening(std::size_t count) : tweens(world.AddSystem<engine::tween::Tweens>(world)) {
        Quiet();
        targets.reserve(count);
        for (std::size_t i = 0; i < count; ++i) targets.push_back(std::make_unique<Target>());
    }
    void StartAll() {
        // At 1/60 s a step, a million seconds take 60 million updates, so no tween ends during a
        // measurement. The last argument ties the tween to its target, which is what Kill looks
        // for.
        for (auto& t : targets) tweens.Start(std::make_unique<Nudge>(*t), 1e6f, t.get());
    }
};

void BM_TweensStart(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<Tweening>(n);
        state.ResumeTiming();
        w->StartAll();
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweensStart)->Name("BM_Tweens/Start")->Apply(Series);

void BM_TweensStep(benchmark::State& state) {
    Tweening w(static_cast<std::size_t>(state.range(0)));
    w.StartAll();
    // Updates the tween system directly, so no other part of a frame is counted.
    for (auto _ : state) w.tweens.Update(static_cast<float>(kStep));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweensStep)->Name("BM_Tweens/Step")->Apply(Series);

// Every target's tweens killed, one target at a time.
void BM_KillTweensOf(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    int killed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<Tweening>(n);
        w->StartAll();
        w->tweens.Update(static_cast<float>(kStep));
        state.ResumeTiming();
        // Kill returns how many tweens it ended. With one tween per target the sum grows by n each
        // iteration, and the counter below reads 1.
        for (auto& t : w->targets) killed += w->tweens.Kill(t.get());
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // Guards the measurement: every kill found its tween.
    state.counters["killed"] =
        static_cast<double>(killed) / static_cast<double>(state.iterations() * state.range(0));
}
BENCHMARK(BM_KillTweensOf)->Name("BM_KillTweensOf")->Apply(Series);

// --- scene load -----------------------------------------------------------------------------

// A panel whose children sit side by side, each referring to itself by path.
std::string SideBySideScene(std::size_t count) {
    // For a count of 1 the text describes scene Bench holding Panel, which holds Item0 with a
    // ScrollRect whose content is the path Panel/Item0.
    std::string text = R"({"name": "Bench", "objects": [{"name": "Panel", "children": [)";
    for (std::size_t i = 0; i < count; ++i) {
        const std::string name = "Item" + std::to_string(i);
        // A comma goes before every item but the first, as JSON allows none after the last.
        if (i) text += ",";
        text += R"({"name": ")" + name +
                R"(", "components": [{"type": "ScrollRect", "fields": {"content": "Panel/)" + name +
                R"("}}]})";
    }
    // Closes the children, the panel, the object list and the scene, in that order.
    return text + "]}]}";
}

// Parses the text once, in the constructor, and builds each scene from the result. A timed load
// therefore includes building the objects and resolving their references but no parsing. The text
// must be valid JSON, as the parsed result is used unchecked.
class ParsedScene : public engine::SceneSource {
  public:
    explicit ParsedScene(const std::string& text) {
        std::string error;
        json_ = *engine::scene::detail::ParseText(text, error);
    }
    // Name and index have to agree across this, NameOf and the scene made in Create: Bench is 0
    // everywhere, and -1 marks an unknown name.
    int BuildIndexOf(const std::string& name) const override { return name == "Bench" ? 0 : -1; }
    std::string NameOf(int index) const override { return index == 0 ? "Bench" : ""; }
    std::unique_ptr<engine::Scene> Create(engine::World& world, const std::string& name) override {
        auto scene = std::make_unique<engine::Scene>(name, 0);
        engine::meta::LoadContext ctx;
        ctx.source = "bench";
        ctx.world = &world;
        engine::scene::detail::BuildScene(world, *scene, json_, ctx);
        return scene;
    }

  private:
    // Kept for the life of the source, since every iteration's new world builds from it again.
    engine::scene::detail::ojson json_;
};

void BM_SceneLoad(benchmark::State& state) {
    Quiet();
    // The scene text refers to ScrollRect by its type name, so the UI types are registered before
    // the first load.
    engine::ui::RegisterUiTypes();
    const auto n = static_cast<std::size_t>(state.range(0));
    ParsedScene source(SideBySideScene(n));
    bool resolved = true;
    for (auto _ : state) {
        state.PauseTiming();
        // A new world for each load, so that objects from earlier iterations cannot add to the
        // cost.
        auto world = std::make_unique<engine::World>();
        world->SetSceneSource(&source);
        state.ResumeTiming();
        engine::Scene* scene = world->LoadSceneNow("Bench");
        state.PauseTiming();
        // Guards the measurement: the last child's reference found it.
        const GameObject* last = scene ? scene->roots().front()->GetChild(n - 1) : nullptr;
        const auto* scroll = last ? last->GetComponent<engine::ui::ScrollRect>() : nullptr;
        // One failed load keeps this false for the rest of the run. It is checked before the world
        // is destroyed, because last and scroll point into it.
        resolved = resolved && scroll && scroll->content.Get() == last;
        world.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["resolved"] = resolved ? 1 : 0;
}
BENCHMARK(BM_SceneLoad)->Name("BM_SceneLoad")->Apply(Series);

// --- component refresh ----------------------------------------------------------------------

// A panel of `objects` objects with a component each, hidden while `routines` routines run
// elsewhere.
struct PanelWorld {
    // Owns the world that the panel is created in as well.
    Spinners spinners;
    GameObject* panel = nullptr;
    // The routines belong to components on the Spinners object, not on the panel, so hiding the
    // panel leaves them running.
    PanelWorld(std::size_t objects, std::size_t routines) : spinners(routines) {
        spinners.StartAll();
        panel = spinners.world.CreateObject("Panel");
        for (std::size_t i = 0; i < objects; ++i)
            spinners.world.CreateObject("Item", panel)->AddComponent<Leaf>();
    }
};

// Only the hiding is timed; showing the panel again for the next round is done with the timer
// paused. Items are the panel's objects and never the routines, so the rate shows the cost per
// hidden object in both series.
void HidePanel(benchmark::State& state, std::size_t objects, std::size_t routines) {
    PanelWorld w(objects, routines);
    for (auto _ : state) {
        w.panel->SetActive(false);
        state.PauseTiming();
        w.panel->SetActive(true);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(objects));
    // Counted after the last round, to show that the intended number of routines was still
    // running.
    state.counters["running"] = static_cast<double>(w.spinners.world.routines().Count());
}

// Hiding a panel of N objects while 10,000 routines run.
void BM_ComponentRefreshObjects(benchmark::State& state) {
    HidePanel(state, static_cast<std::size_t>(state.range(0)), 10000);
}
BENCHMARK(BM_ComponentRefreshObjects)->Name("BM_ComponentRefresh/Objects")->Apply(Series);

// Hiding a 1,000-object panel while N routines run: the time per hide must not grow with N.
void BM_ComponentRefreshRoutines(benchmark::State& state) {
    HidePanel(state, 1000, static_cast<std::size_t>(state.range(0)));
}
BENCHMARK(BM_ComponentRefreshRoutines)->Name("BM_ComponentRefresh/Routines")->Apply(Series);

}  // namespace
