#pragma once
// The whole app in one object: the world with every engine system, the scenes of the build and
// the automation backend. main() makes one; tests make one headless.
#include <memory>
#include <string>

#include "host/automation/driver.hpp"
#include "host/options.hpp"

namespace engine {
class World;
namespace audio {
class AudioSystem;
}
namespace platform {
class Platform;
}
namespace scene {
class SceneLibrary;
}
namespace tween {
class Tweens;
}
}  // namespace engine

namespace host {

class App final : public DriverBackend {
public:
    explicit App(const Options& options);
    ~App() override;

    engine::World& world() { return *world_; }
    engine::platform::Platform& platform() { return *platform_; }
    bool ok() const;

    // Loads the scene of the options (default: build index 0) as the only scene.
    bool LoadFirstScene();
    // Runs a script on the stepped clock; returns the number of failed lines.
    int RunScript(const std::string& path);
    // The window's loop on the real clock until it is closed or a signal asks the app to end.
    void RunWindow();
    // A termination signal arrived (the loops end at their next frame).
    bool stopRequested() const override;
    // What the app does before it ends on a signal: pauses and saves as for the background.
    void SaveAndStop();

    // DriverBackend.
    void Frame(double seconds) override;
    void PointerDown(engine::Vec2 canvas) override;
    void PointerMove(engine::Vec2 canvas) override;
    void PointerUp(engine::Vec2 canvas) override;
    bool Key(const std::string& name) override;
    bool Screenshot(const std::string& path) override;
    bool TextOf(engine::GameObject& object, std::string& out) override;
    void SetNetwork(bool reachable) override;
    void Push(const std::string& sender, const std::string& text) override;
    void Link(const std::string& url) override;
    bool DrawList(const std::string& folder) override;

private:
    void UseAssetsFolder();
    // How long a window showing a still frame may sleep before the next frame.
    double IdleWait() const;

    Options options_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::scene::SceneLibrary> scenes_;
    engine::platform::Platform* platform_ = nullptr;
    engine::audio::AudioSystem* audio_ = nullptr;
    engine::tween::Tweens* tweens_ = nullptr;
    // Loopback frames the stepped clock has run but the mixer has not yet rendered.
    double audioFramesOwed_ = 0;
};

}  // namespace host
