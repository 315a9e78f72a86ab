// Headless rendering: the showcase scene at 1080 x 1920, and one frame of 500 images.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/world.hpp"
#include "engine/platform/platform.hpp"
#include "engine/ui/ui.hpp"
#include "host/app.hpp"

namespace {

void BM_ShowcaseFrameHeadless1080x1920(benchmark::State& state) {
    host::Options o;
    o.headless = true;
    o.width = 1080;
    o.height = 1920;
    // A folder under the system's temporary directory, apart from any data the real app keeps.
    o.dataDir = (std::filesystem::temp_directory_path() / "zb-bench").string();
    host::App app(o);
    app.world().LoadSceneNow("Showcase", engine::LoadMode::Single);
    // Ten frames run untimed, so that what the first frames do once is not measured.
    for (int i = 0; i < 10; ++i) app.Frame(1.0 / 60.0);
    for (auto _ : state) app.Frame(1.0 / 60.0);
    // A rate counter is divided by the measured time: 250 frames in one second read as 250.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ShowcaseFrameHeadless1080x1920)->Unit(benchmark::kMillisecond);

// Builds a world with just the systems that UI drawing needs and times whole ticks of it. The
// angle is the only difference between the two benchmarks below.
void FrameOf500Images(benchmark::State& state, float degreesPerImage) {
    engine::World world;
    engine::platform::PlatformOptions po;
    po.mode = engine::platform::DisplayMode::Headless;
    // Created before the renderer, which takes it by reference.
    auto& platform = world.AddSystem<engine::platform::Platform>(world, po);
    world.AddSystem<engine::ui::EventSystem>(world);
    world.AddSystem<engine::ui::UiRenderer>(world, platform);
    world.CreateScene("Bench");
    engine::GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    const char* pictures[] = {"art/showcase/star.svg", "art/showcase/piece_blue.svg", "art/showcase/piece_green.svg"};
    for (int i = 0; i < 500; ++i) {
        engine::GameObject* o = world.CreateObject("Image", canvas);
        o->transform().SetSizeDelta({96, 96});
        // Twenty columns and 25 rows, running from (-480, -860) to (470, 820). The steps of 50 and
        // 70 are smaller than the 96-unit pictures, so neighbours overlap.
        o->transform().SetAnchoredPosition({static_cast<float>((i % 20) * 50 - 480), static_cast<float>((i / 20) * 70 - 860)});
        // With 10 degrees the images cycle through 0, 10, 20 and 30; with 0 they all stay upright.
        o->transform().SetLocalEulerAngles({0, 0, static_cast<float>(i % 4) * degreesPerImage});
        o->AddComponent<engine::ui::Image>()->sprite.path = pictures[i % 3];
    }
    // The first frame, with its one-time work, is left untimed.
    world.Tick(1.0 / 60.0);
    for (auto _ : state) world.Tick(1.0 / 60.0);
}
// Upright pictures, as most of a menu is.
void BM_FrameOf500Images(benchmark::State& state) { FrameOf500Images(state, 0); }
BENCHMARK(BM_FrameOf500Images)->Unit(benchmark::kMillisecond);
// Three in four turned: turned quads take the software renderer's slow geometry path.
void BM_FrameOf500TurnedImages(benchmark::State& state) { FrameOf500Images(state, 10); }
BENCHMARK(BM_FrameOf500TurnedImages)->Unit(benchmark::kMillisecond);

}  // namespace
