#include "host/app.hpp"

#include <algorithm>
#include <cctype>
#include <chrono>

#include "engine/audio/audio_system.hpp"
#include "engine/core/atomic_file.hpp"
#include "engine/core/log.hpp"
#include "engine/core/paths.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/di/installer.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/system.hpp"
#include "engine/scene/scene_library.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/ui.hpp"
#include "host/app_life.hpp"
#include "host/register_types.hpp"
#include "services/register.hpp"

namespace host {

App::App(const Options& options) : options_(options) {
    // --data-dir wins, and keeps the cache and the log in it too (a test, the demo tour); folders
    // a tool or test has set stand; the platform's defaults fill the rest, each where the
    // desktop expects it.
    if (!options_.dataDir.empty()) {
        engine::paths::SetDataFolder(options_.dataDir);
        engine::paths::SetCacheFolder({});
        engine::paths::SetLogFolder({});
    } else if (engine::paths::DataFolder().empty()) {
        engine::paths::SetDataFolder(engine::platform::DefaultDataFolder());
        engine::paths::SetCacheFolder(engine::platform::DefaultCacheFolder());
        engine::paths::SetLogFolder(engine::platform::DefaultStateFolder());
    }
    const std::string logFolder = engine::paths::LogFolder();
    if (logFolder != engine::paths::DataFolder()) engine::MakeDirectories(logFolder);
    engine::log::OpenFile(engine::paths::Join(logFolder, "zumbalo.log"));
    UseAssetsFolder();
    RegisterAllTypes();
    InstallCrashReporting(engine::paths::DataFolder());

    if (options_.headless) {
        // OpenAL has no silent fallback of its own: a run without a display has no speakers either.
        engine::platform::SetEnvironmentDefault("ALSOFT_DRIVERS", "null");
        engine::platform::SetEnvironmentDefault("SDL_AUDIODRIVER", "dummy");
    }

    world_ = std::make_unique<engine::World>();
    const std::uint64_t seed = options_.seedGiven ? options_.seed : engine::Random::EntropySeed();
    world_->random().Seed(seed);
    world_->UseSettingsFile(engine::paths::Join(engine::paths::DataFolder(), "settings.json"));
    engine::log::Info("seed {} (run with --seed {} to replay)", seed, seed);
    if (const auto start = engine::LocalTime::Parse(options_.date)) {
        world_->SetWallClock(std::make_unique<engine::PresetWallClock>(world_->time(), *start));
        engine::log::Info("the wall clock starts at {} {:02}:{:02}", start->date.ToString(),
                          static_cast<int>(start->secondsOfDay) / 3600, static_cast<int>(start->secondsOfDay) / 60 % 60);
    }
    scenes_ = std::make_unique<engine::scene::SceneLibrary>(engine::paths::AssetsFolder());
    world_->SetSceneSource(scenes_.get());

    engine::platform::PlatformOptions po;
    po.mode = options_.headless ? engine::platform::DisplayMode::Headless : engine::platform::DisplayMode::Window;
    po.width = options_.width;
    po.height = options_.height;
    po.clearColor = {0.99f, 0.93f, 0.80f, 1};
    po.iconPath = "art/app/icon.svg";
    po.appId = "com.zumbalo.app";
    // Order matters: the platform pumps input first, the event system routes it, the renderer
    // draws after everything has moved.
    platform_ = &world_->AddSystem<engine::platform::Platform>(*world_, po);
    world_->AddSystem<engine::ui::EventSystem>(*world_);
    world_->AddSystem<engine::di::InjectionSystem>(*world_);
    world_->AddSystem<engine::physics::PhysicsSystem>(*world_);
    tweens_ = &world_->AddSystem<engine::tween::Tweens>(*world_);
    // Headless, sound is mixed into memory as the stepped clock runs, not by a device in real
    // time: a clip's position and its end then depend on the frames run only, so a seeded run
    // repeats exactly.
    audio_ = &world_->AddSystem<engine::audio::AudioSystem>(
        options_.headless ? engine::audio::AudioOutput::Loopback : engine::audio::AudioOutput::Device);
    world_->AddSystem<engine::ui::UiRenderer>(*world_, *platform_);
    // After the UI renderer, so ads draw over the app.
    InstallServices(*world_);
    // After the services, so its dimmed screen draws over an ad too and it wraps the ad's input
    // filters; in the scene that outlives every load.
    world_->CreateObject("AppLife", nullptr, &world_->persistentScene())->AddComponent<AppLife>();
}

void App::UseAssetsFolder() {
    std::string source = "set before start";
    if (engine::paths::AssetsFolder().empty()) {
        const engine::paths::AssetsChoice choice = engine::platform::DefaultAssetsFolder();
        engine::paths::SetAssetsFolder(choice.folder);
        source = engine::paths::NameOf(choice.source);
    }
    const std::string& folder = engine::paths::AssetsFolder();
    // A missing or wrong folder is logged and construction goes on, so the failure shows later,
    // when a scene is asked for.
    if (engine::paths::HoldsAssets(folder))
        engine::log::Info("assets: {} ({})", folder, source);
    else if (folder.empty())
        engine::log::Error("no assets beside the program or in ../share/zumbalo; ZUMBALO_ASSETS can name them");
    else
        engine::log::Error("no scenes in the assets folder {} ({}); ZUMBALO_ASSETS can name the right one", folder,
                           source);
}

App::~App() {
    // The world goes first by hand. Left to the members' own order, scenes_ would be destroyed
    // before it, being declared later, and the log would be closed before the systems shut down.
    world_.reset();
    engine::log::CloseFile();
}

bool App::ok() const { return platform_ && platform_->ok(); }

bool App::LoadFirstScene() {
    const std::string name = options_.scene.empty() ? scenes_->NameOf(0) : options_.scene;
    if (name.empty()) {
        engine::log::Error("the build list has no scenes");
        return false;
    }
    return world_->LoadSceneNow(name, engine::LoadMode::Single) != nullptr;
}

int App::RunScript(const std::string& path) {
    // A new driver for this call means the returned count covers this script and nothing run
    // earlier.
    AutomationDriver driver(*world_, *this, options_.dt);
    return driver.RunFile(path);
}

void App::RunWindow() {
    using Seconds = std::chrono::duration<double>;
    using Steady = std::chrono::steady_clock;
    engine::RealClock clock;
    Steady::time_point next = Steady::now();
    while (!platform_->quitRequested() && !stopRequested()) {
        world_->Tick(clock.NextDelta());
        const Steady::time_point now = Steady::now();
        double wait = 0;
        if (world_->device().inBackground()) {
            // Paused in the background, a few frames a second keep the app's own work going.
            wait = 0.1;
            next = now;
        } else if (platform_->lastFrameStill()) {
            wait = IdleWait();
            next = now;
        } else {
            // One frame a refresh, whether or not the driver waits for it.
            next += std::chrono::duration_cast<Steady::duration>(Seconds(platform_->refreshInterval()));
            if (next < now) next = now;  // behind: start again from here
            wait = Seconds(next - now).count();
        }
        platform_->WaitForEvents(wait);
    }
}

double App::IdleWait() const {
    // Nothing changed on screen: sleep until a timed routine is due, a tween may move something,
    // or an event comes. Every-frame hooks are still run now and then, well within the longest
    // frame the world takes whole, so what they change shows soon after.
    constexpr double kLongestIdle = 0.25;
    const engine::Time& time = world_->time();
    // Tweens run on scaled time: a game held at a time scale of 0 (paused, or back from the
    // background and waiting for a tap) moves none of them.
    if (tweens_ && tweens_->Count() > 0 && time.timeScale > 0) return platform_->refreshInterval();
    double wait = kLongestIdle;
    if (time.timeScale > 0) {
        const double due = (world_->routines().NextDeadline() - time.time) / time.timeScale;
        wait = std::min(wait, std::max(due, 0.0));
    }
    return wait;
}

bool App::stopRequested() const { return engine::platform::TerminationSignal() != 0; }

void App::SaveAndStop() {
    engine::log::Info("{}: saving, then ending", engine::platform::SignalName(engine::platform::TerminationSignal()));
    // Ending is leaving for good: everything pauses and saves as it does for the background.
    world_->device().SetInBackground(true);
}

void App::Frame(double seconds) {
    world_->Tick(seconds);
    if (!audio_->isLoopback()) return;
    // The tick comes first, then its length is paid out in whole audio frames and the fraction is
    // carried over. Steps worth 700.5 frames render 700, 701, 700, 701, so sound does not drift
    // from the stepped clock.
    audioFramesOwed_ += seconds * engine::audio::AudioSystem::kLoopbackRate;
    const int frames = static_cast<int>(audioFramesOwed_);
    audioFramesOwed_ -= frames;
    audio_->Render(frames);
}

void App::PointerDown(engine::Vec2 canvas) {
    world_->input().InjectPointerDown(canvas);
}
void App::PointerMove(engine::Vec2 canvas) {
    world_->input().InjectPointerMove(canvas);
}
void App::PointerUp(engine::Vec2 canvas) {
    world_->input().InjectPointerUp(canvas);
}

bool App::Key(const std::string& name) {
    auto& input = world_->input();
    using engine::Key;
    // Names are matched in lower case, so "Escape" falls through to false; a single letter may be
    // in either case.
    if (name == "escape" || name == "back") {
        input.InjectKey(Key::Escape);
    } else if (name == "return" || name == "enter") {
        input.InjectKey(Key::Return);
    } else if (name == "space") {
        input.InjectKey(Key::Space);
    } else if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
        // The casts matter: the cctype functions are undefined for a negative char.
        input.InjectKey(static_cast<char>(std::tolower(static_cast<unsigned char>(name[0]))));
    } else {
        return false;
    }
    return true;
}

bool App::Screenshot(const std::string& path) {
    // Drawing afresh lets the picture take in what commands changed since the last tick.
    platform_->RenderFrame();
    return platform_->Screenshot(path);
}

bool App::TextOf(engine::GameObject& object, std::string& out) {
    auto* text = object.GetComponentInChildren<engine::ui::Text>(true);
    if (!text) return false;
    out = text->text;
    return true;
}

void App::SetNetwork(bool reachable) {
    world_->device().SetNetworkReachable(reachable);
}

void App::Push(const std::string& sender, const std::string& text) { DeliverPushMessage(sender, text); }

void App::Link(const std::string& url) { DeliverIncomingLink(url); }

bool App::DrawList(const std::string& folder) { return platform_->DumpDrawList(folder); }

}  // namespace host
