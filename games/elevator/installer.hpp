#pragma once
// The container wiring of the elevator scene.
#include "engine/di/installer.hpp"

namespace Zumbalo::ElevatorOfPipo {

// Binds every contract of each single component of the scene (inactive objects included) to
// it, then the contracts of the skins, sliding objects and fruits to all of them in scene order.
class ElevatorOfPipoInstaller : public engine::di::MonoInstaller {
  public:
    void InstallBindings(engine::di::Container& container) override;
};

}  // namespace Zumbalo::ElevatorOfPipo
