#pragma once
// The app's life on the device. Sent to the background (a phone's home key, a minimised window,
// a full-screen window that lost the focus) the game pauses as its own pause does, or is held
// at a time scale of 0 where it has none; videos pause and sounds stop. What holds unsaved state
// saves it on the device's background change. Back in front everything stays paused until the
// child taps: a held game shows a dimmed screen with a play sign, and that first tap only
// resumes it; a game paused by its own pause is resumed by its own button.
#include <functional>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/input.hpp"
#include "engine/core/object.hpp"

namespace engine::audio {
class AudioSource;
}
namespace engine::platform {
class Platform;
}

namespace host {

class AppLife : public engine::Component {
  public:
    void OnEnable() override;
    void OnDisable() override;

    bool inBackground() const;
    // Back in front and still paused: the next tap or key resumes.
    bool waitingForTap() const { return waiting_; }
    // The game is held at a time scale of 0 by the app (not by its own pause).
    bool holdsGame() const { return holdsTimeScale_; }
    float timeScale() const;
    int soundsHeld() const { return static_cast<int>(heldSounds_.size()); }

  private:
    void OnBackgroundChanged(bool inBackground);
    void Pause();
    void Resume();
    bool PauseGame();
    bool FilterPointer(const engine::PointerInput& p);
    bool FilterKey(int code);
    void DrawHeld(engine::platform::Platform& platform) const;

    engine::Event<bool>::Token token_ = 0;
    std::function<bool(const engine::PointerInput&)> previousPointerFilter_;
    std::function<bool(int)> previousKeyFilter_;
    std::vector<engine::Handle<engine::audio::AudioSource>> heldSounds_;
    // From the background until the child's tap.
    bool paused_ = false;
    bool waiting_ = false;
    bool holdsTimeScale_ = false;
    float heldTimeScale_ = 1;
    // The finger whose tap resumed a held game: the game never sees that gesture.
    int resumingPointer_ = -1;
    int drawLayer_ = 0;
};

}  // namespace host
