/*
 * Collects key and pointer events in one queue and applies them in order in Update. Update
 * rebuilds the lists of keys that went down or up this frame, carries the held lists over between
 * frames, and raises the pointer event for samples that pass the checks. Queries read these lists,
 * so an injected event has no effect until the next Update.
 */
#include "engine/core/input.hpp"

#include <algorithm>

namespace engine {

int Input::Code(char c) {
    // 'Q' and 'q' both give 113. Character codes stay below 256, where the named keys begin.
    if (c >= 'A' && c <= 'Z') return c - 'A' + 'a';
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return c;
    return -1;
}

bool Input::Has(const std::vector<int>& v, int code) {
    return code >= 0 && std::find(v.begin(), v.end(), code) != v.end();
}

void Input::InjectPointerDown(Vec2 p, int id) {
    QueuePointer({PointerPhase::Down, id, p});
}
void Input::InjectPointerMove(Vec2 p, int id) {
    QueuePointer({PointerPhase::Move, id, p});
}
void Input::InjectPointerUp(Vec2 p, int id) {
    QueuePointer({PointerPhase::Up, id, p});
}

// Both events are applied in the same Update, so KeyDown and KeyUp are true for that frame while
// KeyHeld is false.
void Input::InjectKey(Key key) {
    InjectKeyDown(key);
    InjectKeyUp(key);
}

void Input::InjectKey(char c) {
    InjectKeyDown(c);
    InjectKeyUp(c);
}

void Input::QueueKey(int code, bool down) {
    // Code gives -1 for characters that are not tracked, and those are dropped here.
    if (code < 0) return;
    Queue({down ? RawEvent::KeyDown : RawEvent::KeyUp, code, {}});
}

void Input::QueuePointer(const PointerInput& p) {
    Queue({RawEvent::Pointer, 0, p});
}

void Input::Update() {
    keysDown_.clear();
    keysUp_.clear();
    // Listeners may inject while we raise (a tap that synthesises another): those wait a frame.
    std::vector<RawEvent> events;
    events.swap(queue_);
    for (const RawEvent& e : events) {
        switch (e.kind) {
            case RawEvent::KeyDown:
                if (keyFilter && keyFilter(e.code)) break;
                // A repeated press of a held key is ignored, so KeyDown is not true again until
                // the key is released.
                if (!Has(keysHeld_, e.code)) {
                    keysHeld_.push_back(e.code);
                    if (!Has(keysDown_, e.code)) keysDown_.push_back(e.code);
                }
                break;
            case RawEvent::KeyUp:
                if (Has(keysHeld_, e.code)) {
                    keysHeld_.erase(std::find(keysHeld_.begin(), keysHeld_.end(), e.code));
                    if (!Has(keysUp_, e.code)) keysUp_.push_back(e.code);
                }
                break;
            case RawEvent::Pointer: {
                const PointerInput& p = e.pointer;
                // Updated before any check, so hovering and filtered samples still move the
                // reported position.
                pointerPosition_ = p.position;
                auto held = std::find(pointersHeld_.begin(), pointersHeld_.end(), p.pointerId);
                if (p.phase == PointerPhase::Down) {
                    if (held != pointersHeld_.end()) break;  // a second down without an up is noise
                    pointersHeld_.push_back(p.pointerId);
                } else if (p.phase == PointerPhase::Up) {
                    if (held == pointersHeld_.end()) break;
                    pointersHeld_.erase(held);
                } else if (held == pointersHeld_.end()) {
                    break;  // hovering moves are not pointer events for widgets
                }
                // Asked after the held list is updated, so a release that the filter keeps still
                // frees its pointer.
                if (pointerFilter && pointerFilter(p)) break;
                pointer.Invoke(p);
                break;
            }
        }
    }
}

}  // namespace engine
