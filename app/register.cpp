#include "app/register.hpp"

#include "app/mini_game_icon.hpp"
#include "app/mini_game_settings.hpp"
#include "app/scene_manger.hpp"
#include "app/shared_behaviours.hpp"
#include "engine/meta/codec.hpp"

namespace {

void RegisterSceneSwitching() {
    using engine::meta::Register;
    Register<MiniGameSettings, engine::Component>("MiniGameSettings")
        .Field("display", &MiniGameSettings::display)
        .Field("miniGameIconButton", &MiniGameSettings::miniGameIconButton)
        .Field("appMainMenu", &MiniGameSettings::appMainMenu)
        .Field("UIModernMenu", &MiniGameSettings::UIModernMenu)
        .Field("UIGamesMenu", &MiniGameSettings::UIGamesMenu)
        .Field("UIGamesMenuPanel", &MiniGameSettings::UIGamesMenuPanel)
        .Op("SetupMiniGame", &MiniGameSettings::SetupMiniGame)
        .Op("EnableParents", &MiniGameSettings::EnableParents)
        .Op("CallEventUIModernMenu", &MiniGameSettings::CallEventUIModernMenu);
    Register<TwoPairSettings, MiniGameSettings>("TwoPairSettings");
    Register<RainingEggsSettings, MiniGameSettings>("RainingEggsSettings");
    Register<ElevatorSettings, MiniGameSettings>("ElevatorSettings");
    Register<AvoidTheSpikesSettings, MiniGameSettings>("AvoidTheSpikesSettings");
    Register<IceSettings, MiniGameSettings>("IceSettings");

    Register<MiniGameIcon, engine::Component>("MiniGameIcon")
        .Field("uiModernMenu", &MiniGameIcon::uiModernMenu)
        .Field("uiGamesMenuPanel", &MiniGameIcon::uiGamesMenuPanel)
        .Field("appMainMenu", &MiniGameIcon::appMainMenu)
        .Field("canvasGroup", &MiniGameIcon::canvasGroup)
        .Op("DisableParent", &MiniGameIcon::DisableParent);

    Register<SceneManger, engine::Component>("SceneManger")
        .Field("uiGameMenu", &SceneManger::uiGameMenu)
        .Op("OpenNewScene", &SceneManger::OpenNewScene)
        .Op("CloseNewScene", &SceneManger::CloseNewScene)
        .Op("ReloadScene", &SceneManger::ReloadScene)
        .Op("EnableGameMenu", &SceneManger::EnableGameMenu);
}

void RegisterSharedBehaviours() {
    using engine::meta::Register;
    using namespace Zumbalo::Ovilo::Detail;
    Register<SingletonObject, engine::Component>("SingletonObject");
    Register<DontDestroyScene, engine::Component>("DontDestroyScene");
    Register<BackButton, engine::Component>("BackButton").Field("BackButtonEvent", &BackButton::BackButtonEvent);
    Register<CheckScreenSize, engine::Component>("CheckScreenSize");
    Register<DoActionAfterTime, engine::Component>("DoActionAfterTime")
        .Field("timeDelay", &DoActionAfterTime::timeDelay)
        .Field("myAction", &DoActionAfterTime::myAction)
        .Routine("ActionAfterTime", &DoActionAfterTime::ActionAfterTime);
    Register<EventInitializer, engine::Component>("EventInitializer")
        .Field("MyEvent", &EventInitializer::MyEvent)
        .Op("Interaction", &EventInitializer::Interaction);
    Register<EventTrigger, engine::Component>("Zumbalo.Ovilo.Detail.EventTrigger")
        .Field("MyEvent", &EventTrigger::MyEvent)
        .Op("Interaction", &EventTrigger::Interaction);
    Register<ScreenOrientationSwitcher, engine::Component>("Zumbalo.Ovilo.Detail.ScreenOrientationSwitcher")
        .Op("SwitchToLandscape", &ScreenOrientationSwitcher::SwitchToLandscape)
        .Op("SwitchToPortrait", &ScreenOrientationSwitcher::SwitchToPortrait);
}

}  // namespace

void RegisterAppTypes() {
    RegisterSceneSwitching();
    RegisterSharedBehaviours();
}
