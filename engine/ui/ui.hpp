#pragma once
// The UI layer and how a host drives it.
//
//   engine::World world;
//   engine::ui::RegisterUiTypes();
//   auto& platform = world.AddSystem<engine::platform::Platform>(world, options);  // window or headless
//   world.AddSystem<engine::ui::EventSystem>(world);                  // pointers to widgets, layout
//   world.AddSystem<engine::ui::UiRenderer>(world, platform);          // draws every loaded scene
//   while (!platform.quitRequested()) world.Tick(clock.NextDelta());
//
// Each Tick runs input (SDL events and injected ones become pointer and key events, widgets get
// their pointer calls) -> fixed steps -> updates -> routines -> tweens -> late updates -> layout
// -> render and present. The platform queues its events in the input phase and the world applies
// them once every system has, so they reach the widgets in the same frame whatever the order.
// platform.Screenshot(path) writes the current frame as PNG. Automation injects through
// world.input(): InjectPointerDown/Move/Up at canvas coordinates (aim with
// CanvasPositionOf(object)) and InjectKey; they are applied at the next frame's input phase,
// exactly like real events.
#include "engine/ui/event_system.hpp"
#include "engine/ui/pointer.hpp"
#include "engine/ui/renderer.hpp"
#include "engine/ui/widgets.hpp"
