// The match-3 board's heaviest moments, each as time per call: the repair of a dead board that
// runs out of attempts and fills a row, and one tap resolved from the tap to the refilled board.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/di/installer.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/widgets.hpp"
#include "games/match3/installer.hpp"
#include "games/match3/match3.hpp"

namespace {

namespace di = engine::di;
namespace m3 = Zumbalo::Match3;
using engine::GameObject;
using m3::Detail::MatchGrid;
using m3::Detail::MatchItem;

GameObject* MakeTile(GameObject* parent) {
    GameObject* o = parent->world().CreateObject("Tile", parent);
    o->AddComponent<engine::ui::Image>();
    o->AddComponent<engine::ui::Button>();
    o->AddComponent<MatchItem>();
    return o;
}
GameObject* MakeBurst(GameObject* parent) {
    GameObject* o = parent->world().CreateObject("Burst", parent);
    o->AddComponent<m3::UI::UIPoolableParticle>();
    return o;
}
GameObject* MakeLabel(GameObject* parent) {
    GameObject* o = parent->world().CreateObject("Label", parent);
    o->AddComponent<UIPoolableScore>()->scoreTextTransform = o->AddComponent<engine::ui::Text>();
    return o;
}

class BenchInstaller : public di::MonoInstaller {
public:
    m3::Match3Settings settings;
    void InstallBindings(di::Container& c) override {
        m3::Installer::InstallMatch3<m3::Installer::Match3InstallerScene::MatchItemPool,
                                     m3::Installer::Match3InstallerScene::UIPoolableParticlePool,
                                     m3::Installer::Match3InstallerScene::UIPoolableScorePool>(
            c, settings, {MakeTile, MakeBurst, MakeLabel});
    }
};

class BoardScene : public engine::SceneSource {
public:
    int BuildIndexOf(const std::string& name) const override { return name == "Match3" ? 0 : -1; }
    std::string NameOf(int index) const override { return index == 0 ? "Match3" : ""; }
    std::unique_ptr<engine::Scene> Create(engine::World& w, const std::string& name) override {
        auto scene = std::make_unique<engine::Scene>(name, 0);
        GameObject* context = w.CreateObject("SceneContext", nullptr, scene.get(), false);
        context->AddComponent<di::SceneContext>();
        auto* installer = context->AddComponent<BenchInstaller>();
        for (int i = 0; i < 6; ++i) installer->settings.items.push_back({"tile" + std::to_string(i)});
        installer->settings.timeBonusProbability = 0;
        GameObject* canvas = w.CreateObject("Canvas", nullptr, scene.get(), false);
        w.CreateObject("Grid", w.CreateObject("Board", canvas, nullptr, false), nullptr, false)
            ->AddComponent<MatchGrid>();
        return scene;
    }
};

struct Board {
    BoardScene source;
    engine::World world;
    MatchGrid* grid = nullptr;
    Board() {
        engine::log::SetMinimumLevel(engine::log::Level::Error);
        world.random().Seed(3);
        world.SetSceneSource(&source);
        world.AddSystem<di::InjectionSystem>(world);
        world.AddSystem<engine::tween::Tweens>(world);
        world.LoadSceneNow("Match3");
        world.Advance(3, 1.0 / 60.0);
        grid = world.FindObjectOfType<MatchGrid>();
        // The clock must never run out while the benchmark taps.
        di::Container* c = di::ContainerOf(*world.GetScene("Match3"));
        if (auto* game = dynamic_cast<m3::Detail::Match3*>(c ? c->Resolve<m3::IMatch3ForUI>() : nullptr))
            game->currentTime = 1e9f;
    }
    // Rows top first, a digit per cell.
    void Lay(const std::vector<std::string>& rows) {
        const int n = grid->GridSize();
        for (int r = 0; r < n; ++r)
            for (int x = 0; x < n; ++x) grid->At(x, n - 1 - r)->SetItem(rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(x)] - '0');
    }
};

// Vertical pairs everywhere a repair may look: no single change makes a play, so every attempt
// is spent and the row fill ends it.
const std::vector<std::string> kDeadBoard = {"0120120", "2012012", "2012012", "1201201",
                                             "1201201", "0120120", "0120120"};

void BM_FindAvailablePlaysOnADeadBoard(benchmark::State& state) {
    Board board;
    for (auto _ : state) {
        state.PauseTiming();
        board.Lay(kDeadBoard);
        board.grid->forcedPlayTry = 0;
        state.ResumeTiming();
        board.grid->FindAvailablePlays();
    }
}
BENCHMARK(BM_FindAvailablePlaysOnADeadBoard)->Unit(benchmark::kMicrosecond);

// One tap on a play of three, resolved to the refilled board: every frame of it, summed.
void BM_OneResolvedPlay(benchmark::State& state) {
    Board board;
    const std::vector<std::string> live = {"1212121", "2121212", "1212121", "2121212",
                                           "0212121", "0121212", "0212121"};
    int plays = 0;
    board.grid->OnMatched.Subscribe([&plays](int, int, engine::Vec3) { ++plays; });
    for (auto _ : state) {
        state.PauseTiming();
        board.Lay(live);
        state.ResumeTiming();
        board.grid->CheckPlay(0, 0, false);
        while (board.grid->isTransitioning) board.world.Tick(1.0 / 60.0);
    }
    // Guards the measurement: every iteration must have cleared its play.
    state.counters["plays"] = static_cast<double>(plays) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OneResolvedPlay)->Unit(benchmark::kMillisecond);

}  // namespace
