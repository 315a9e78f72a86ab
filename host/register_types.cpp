#include "host/register_types.hpp"

// The app's layers register what they have built so far.
#if __has_include("app/register.hpp")
#include "app/register.hpp"
#define ZB_HAS_APP 1
#endif
#if __has_include("services/register.hpp")
#include "services/register.hpp"
#define ZB_HAS_SERVICES 1
#endif
#if __has_include("engine/video/video_player.hpp") && __has_include("engine/video/CMakeLists.txt")
#define ZB_HAS_VIDEO 1
#endif
#if __has_include("games/cards/register.hpp")
#include "games/cards/register.hpp"
#define ZB_HAS_CARDS 1
#endif
#if __has_include("games/match3/register.hpp")
#include "games/match3/register.hpp"
#define ZB_HAS_MATCH3 1
#endif
#if __has_include("games/eggs/register.hpp")
#include "games/eggs/register.hpp"
#define ZB_HAS_EGGS 1
#endif

#include "engine/audio/audio_source.hpp"
#include "engine/di/installer.hpp"
#include "engine/fx/register.hpp"
#include "engine/meta/codec.hpp"
#include "engine/physics/types.hpp"
#include "engine/ui/widgets.hpp"
#include "host/showcase/showcase.hpp"
#ifdef ZB_HAS_VIDEO
#include "engine/video/video_player.hpp"
#endif

namespace host {

void RegisterAllTypes() {
    engine::meta::RegisterCoreTypes();
    engine::ui::RegisterUiTypes();
    engine::fx::RegisterFxTypes();
    engine::audio::RegisterAudioTypes();
    engine::physics::RegisterPhysicsTypes();
    engine::di::RegisterDiTypes();
    showcase::RegisterShowcaseTypes();
#ifdef ZB_HAS_VIDEO
    engine::video::RegisterVideoTypes();
#endif
#ifdef ZB_HAS_SERVICES
    RegisterServicesTypes();
#endif
#ifdef ZB_HAS_APP
    RegisterAppTypes();
#endif
#ifdef ZB_HAS_CARDS
    RegisterCardsTypes();
#endif
#ifdef ZB_HAS_MATCH3
    RegisterMatch3Types();
#endif
#ifdef ZB_HAS_EGGS
    RegisterEggsTypes();
#endif
}

}  // namespace host
