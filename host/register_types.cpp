#include "host/register_types.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/di/installer.hpp"
#include "engine/fx/register.hpp"
#include "engine/meta/codec.hpp"
#include "engine/physics/types.hpp"
#include "engine/ui/widgets.hpp"
#include "host/showcase/showcase.hpp"

namespace host {

void RegisterAllTypes() {
    engine::meta::RegisterCoreTypes();
    engine::ui::RegisterUiTypes();
    engine::fx::RegisterFxTypes();
    engine::audio::RegisterAudioTypes();
    engine::physics::RegisterPhysicsTypes();
    engine::di::RegisterDiTypes();
    showcase::RegisterShowcaseTypes();
}

}  // namespace host
