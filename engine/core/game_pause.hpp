#pragma once
// A game's own pause, as the app sees it when it is sent to the background.
namespace engine {

// Implemented by the component that owns a game's pause (a pause button, a pause panel). The
// app calls it when it is sent to the background, so the child comes back to the game's own
// paused screen and resumes the usual way. Games without one are held at a time scale of 0.
class GamePause {
  public:
    virtual ~GamePause() = default;
    // Pauses as the game's pause does; true when the game is paused now, by this call or before.
    // Asked only of active components.
    virtual bool PauseForBackground() = 0;
};

}  // namespace engine
