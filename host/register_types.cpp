/*
 * Fills the engine's type registry in one pass, by calling the registration function of the engine
 * modules, the showcase, the services, the app shell and the games in turn. AppLife is then
 * registered by hand, the one type described here property by property. The calls share the
 * registry and nothing else, so their order is the only thing to keep when a module is added.
 */
#include "host/register_types.hpp"

#include "app/register.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/di/installer.hpp"
#include "engine/fx/register.hpp"
#include "engine/meta/codec.hpp"
#include "engine/physics/types.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/video/video_player.hpp"
#include "games/bird/register.hpp"
#include "games/cards/register.hpp"
#include "games/eggs/register.hpp"
#include "games/elevator/register.hpp"
#include "games/match3/register.hpp"
#include "games/runner/register.hpp"
#include "host/app_life.hpp"
#include "host/showcase/showcase.hpp"
#include "services/register.hpp"

namespace host {

void RegisterAllTypes() {
    // Bases before the types that derive from them: engine, then services, app shell, games.
    engine::meta::RegisterCoreTypes();
    engine::ui::RegisterUiTypes();
    engine::fx::RegisterFxTypes();
    engine::audio::RegisterAudioTypes();
    engine::physics::RegisterPhysicsTypes();
    engine::di::RegisterDiTypes();
    engine::video::RegisterVideoTypes();
    showcase::RegisterShowcaseTypes();
    RegisterServicesTypes();
    RegisterAppTypes();
    RegisterCardsTypes();
    RegisterMatch3Types();
    RegisterEggsTypes();
    RegisterElevatorTypes();
    RegisterBirdTypes();
    RegisterRunnerTypes();
    using engine::meta::Register;
    // AppLife names engine::Component as its base, so this must stay after the engine's
    // registrations. Its properties read through a const AppLife and pass nullptr in place of a
    // second accessor.
    Register<AppLife, engine::Component>("AppLife")
        .Property<bool>("inBackground", [](const AppLife& a) { return a.inBackground(); }, nullptr)
        .Property<bool>("waitingForTap", [](const AppLife& a) { return a.waitingForTap(); }, nullptr)
        .Property<bool>("holdsGame", [](const AppLife& a) { return a.holdsGame(); }, nullptr)
        .Property<float>("timeScale", [](const AppLife& a) { return a.timeScale(); }, nullptr)
        .Property<int>("soundsHeld", [](const AppLife& a) { return a.soundsHeld(); }, nullptr);
}

}  // namespace host
