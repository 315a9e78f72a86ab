/*
 * Short component callbacks: Awake does the one-time set-up, OnEnable repeats its work on every
 * show, and Update polls the back key. Bound events run only when set. SingletonObject alone
 * shares state between instances, through a static handle.
 */
#include "app/shared_behaviours.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/widgets.hpp"

engine::Handle<SingletonObject> SingletonObject::_instance;

void SingletonObject::Awake() {
    if (!_instance) {
        _instance = this;
        world().DontDestroyOnLoad(&gameObject());
        return;
    }
    // Only the component goes; its object stays in its scene and is not kept.
    world().Destroy(this);
}

void DontDestroyScene::Awake() { world().DontDestroyOnLoad(&gameObject()); }

void BackButton::Update() {
    if (world().input().KeyDown(engine::Key::Escape) && BackButtonEvent.set) BackButtonEvent.Invoke();
}

void CheckScreenSize::Awake() {
    auto* scroll = gameObject().GetComponent<engine::ui::ScrollRect>();
    if (!scroll) {
        engine::log::Warning("CheckScreenSize on {} has no scroll view beside it", gameObject().name);
        return;
    }
    const auto& screen = world().screen();
    // Both numbers must match exactly, so 2732 x 2048 disables the scroll view too. The size is
    // read once, and a later change has no effect.
    scroll->SetEnabled(screen.width() == 2048 && screen.height() == 2732);
}

void DoActionAfterTime::Awake() {
    // The length is taken once: later changes of timeDelay do not reach the wait.
    delay = engine::WaitSeconds{timeDelay};
}

// Started by its registered name on every show, not just the first.
void DoActionAfterTime::OnEnable() { StartRoutine(std::string("ActionAfterTime")); }

engine::Routine DoActionAfterTime::ActionAfterTime() {
    co_await delay;
    if (myAction.set) myAction.Invoke();
}

void EventInitializer::OnEnable() { Interaction(); }

void EventInitializer::Interaction() {
    if (MyEvent.set) MyEvent.Invoke();
}

namespace Zumbalo::Ovilo::Detail {

void EventTrigger::Interaction() {
    if (MyEvent.set) MyEvent.Invoke();
}

void ScreenOrientationSwitcher::SwitchToLandscape() {
    auto& screen = world().screen();
    // The rotation permissions are replaced first, both portrait ones off and both landscape ones
    // on; the orientation is set last.
    screen.autorotateToPortrait = false;
    screen.autorotateToPortraitUpsideDown = false;
    screen.autorotateToLandscapeLeft = true;
    screen.autorotateToLandscapeRight = true;
    screen.SetOrientation(engine::ScreenOrientation::LandscapeLeft);
}

void ScreenOrientationSwitcher::SwitchToPortrait() {
    auto& screen = world().screen();
    // The reverse of SwitchToLandscape: all four flags are written, so nothing of the other mode
    // remains.
    screen.autorotateToPortrait = true;
    screen.autorotateToPortraitUpsideDown = true;
    screen.autorotateToLandscapeLeft = false;
    screen.autorotateToLandscapeRight = false;
    screen.SetOrientation(engine::ScreenOrientation::Portrait);
}

}  // namespace Zumbalo::Ovilo::Detail
