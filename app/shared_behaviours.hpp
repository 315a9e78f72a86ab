#pragma once
// Small behaviours scene data attaches to objects of any scene: keeping objects across scene
// loads, the back key, delayed and on-show events, orientation switching and one scroll view
// that only scrolls on one screen size.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/meta/bound_event.hpp"
#include "engine/routine/routine.hpp"

// The first one created lives for the whole app; a later one gives up its component.
class SingletonObject : public engine::Component {
public:
    void Awake() override;
    static SingletonObject* Instance() { return _instance.Get(); }

private:
    static engine::Handle<SingletonObject> _instance;
};

class DontDestroyScene : public engine::Component {
public:
    void Awake() override;
};

// The device's back key (escape on the desktop) runs the event once per press.
class BackButton : public engine::Component {
public:
    engine::BoundEvent BackButtonEvent;
    void Update() override;
};

// The scroll view on this object scrolls only on a 2048 x 2732 screen.
class CheckScreenSize : public engine::Component {
public:
    void Awake() override;
};

class DoActionAfterTime : public engine::Component {
public:
    float timeDelay = 3;
    engine::BoundEvent myAction;
    engine::WaitSeconds delay;

    void Awake() override;
    void OnEnable() override;
    engine::Routine ActionAfterTime();
};

// Runs its event every time its object is shown, and from buttons.
class EventInitializer : public engine::Component {
public:
    engine::BoundEvent MyEvent;
    void OnEnable() override;
    void Interaction();
};

namespace Zumbalo::Ovilo::Detail {

class EventTrigger : public engine::Component {
public:
    engine::BoundEvent MyEvent;
    void Interaction();
};

class ScreenOrientationSwitcher : public engine::Component {
public:
    void SwitchToLandscape();
    void SwitchToPortrait();
};

}  // namespace Zumbalo::Ovilo::Detail
