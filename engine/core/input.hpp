#pragma once
// Keys and pointers of a world. Real events (SDL mouse, touch and keys, queued by the platform)
// and injected ones (the automation driver, tests) enter the same queue; the world applies the
// queue once per frame in its input phase, so "went down this frame" means the same thing
// whichever way the event came in.
#include <functional>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/math.hpp"

namespace engine {

// Named keys. Letters and digits are asked for by their character: KeyDown('a').
enum class Key : int {
    Escape = 256,  // the device's back key
    Return,
    Space,
    Backspace,
    Tab,
    Left,
    Right,
    Up,
    Down,
};

enum class PointerPhase { Down, Move, Up };

// One pointer sample in canvas coordinates (origin at the centre, y up).
struct PointerInput {
    PointerPhase phase = PointerPhase::Down;
    int pointerId = 0;  // the mouse is 0; fingers count from 1
    Vec2 position;
};

class Input {
  public:
    // --- queries, valid for the frame whose input phase applied the events -------------------
    bool KeyDown(Key key) const { return Has(keysDown_, Code(key)); }
    bool KeyDown(char c) const { return Has(keysDown_, Code(c)); }
    bool KeyUp(Key key) const { return Has(keysUp_, Code(key)); }
    bool KeyUp(char c) const { return Has(keysUp_, Code(c)); }
    bool KeyHeld(Key key) const { return Has(keysHeld_, Code(key)); }
    bool KeyHeld(char c) const { return Has(keysHeld_, Code(c)); }
    // The last pointer position seen, in canvas coordinates.
    Vec2 pointerPosition() const { return pointerPosition_; }
    bool pointerHeld() const { return !pointersHeld_.empty(); }

    // --- injection: queued like real events, applied at the next input phase ------------------
    void InjectPointerDown(Vec2 canvasPosition, int pointerId = 0);
    void InjectPointerMove(Vec2 canvasPosition, int pointerId = 0);
    void InjectPointerUp(Vec2 canvasPosition, int pointerId = 0);
    void InjectKeyDown(Key key) { Queue({RawEvent::KeyDown, Code(key), {}}); }
    void InjectKeyDown(char c) { Queue({RawEvent::KeyDown, Code(c), {}}); }
    void InjectKeyUp(Key key) { Queue({RawEvent::KeyUp, Code(key), {}}); }
    void InjectKeyUp(char c) { Queue({RawEvent::KeyUp, Code(c), {}}); }
    // A press and release: KeyDown holds for one frame.
    void InjectKey(Key key);
    void InjectKey(char c);

    // --- used by the world and the platform layer --------------------------------------------
    // Applies the queue: the world calls it once a frame, after its systems' input phase.
    void Update();
    // Key codes: letters lower-cased, named keys from 256. Negative for keys we do not track.
    static int Code(Key key) { return static_cast<int>(key); }
    static int Code(char c);
    void QueueKey(int code, bool down);
    void QueuePointer(const PointerInput& p);

    // Pointer samples in the order they happened, raised while the queue is applied.
    Event<const PointerInput&> pointer;
    // Asked first for every pointer sample; returning true keeps it from `pointer` (a
    // full-screen ad over the app takes every touch while it shows).
    std::function<bool(const PointerInput&)> pointerFilter;
    // Asked first for every key press (by its code); returning true keeps the press from the
    // key state, so nothing under a full-screen ad sees the back key. Releases always pass: a
    // release of a press that was kept is ignored anyway.
    std::function<bool(int code)> keyFilter;

  private:
    struct RawEvent {
        enum Kind { KeyDown, KeyUp, Pointer } kind;
        int code;
        PointerInput pointer;
    };
    void Queue(const RawEvent& e) { queue_.push_back(e); }
    static bool Has(const std::vector<int>& v, int code);

    std::vector<RawEvent> queue_;
    std::vector<int> keysDown_, keysUp_, keysHeld_;
    std::vector<int> pointersHeld_;
    Vec2 pointerPosition_;
};

}  // namespace engine
