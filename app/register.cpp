/*
 * Describes the app's component and settings types to the engine's type registry: for each type a
 * name, its base where one is given, and the fields, operations and routines listed by string.
 * RegisterAppTypes is the only function visible outside and runs four private groups, one for each
 * area of the app. The strings stand apart from the C++ names, so renaming a member in code does
 * not change its string. Subscription tokens and the switches found in Awake are left out, since
 * the components obtain them again at run time.
 */
#include "app/register.hpp"

#include "app/mini_game_icon.hpp"
#include "app/mini_game_settings.hpp"
#include "app/scene_manger.hpp"
#include "app/shared_behaviours.hpp"
#include "engine/meta/codec.hpp"
#include "app/aplication_setup.hpp"
#include "app/track_video.hpp"
#include "app/video_commands.hpp"

namespace {

void RegisterSceneSwitching() {
    using engine::meta::Register;
    // Abstract through its pure destructor, so no object is of exactly this type; the entry
    // describes the members that the kinds below inherit.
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
    // The five kinds name MiniGameSettings as their base and list nothing, since they declare no
    // members of their own. A new kind needs its own line here.
    Register<TwoPairSettings, MiniGameSettings>("TwoPairSettings");
    Register<RainingEggsSettings, MiniGameSettings>("RainingEggsSettings");
    Register<ElevatorSettings, MiniGameSettings>("ElevatorSettings");
    Register<AvoidTheSpikesSettings, MiniGameSettings>("AvoidTheSpikesSettings");
    Register<IceSettings, MiniGameSettings>("IceSettings");

    // Only DisableParent is listed as an operation: OnEnable overrides a component callback, and
    // the getters and setters merely wrap the listed fields.
    Register<MiniGameIcon, engine::Component>("MiniGameIcon")
        .Field("uiModernMenu", &MiniGameIcon::uiModernMenu)
        .Field("uiGamesMenuPanel", &MiniGameIcon::uiGamesMenuPanel)
        .Field("appMainMenu", &MiniGameIcon::appMainMenu)
        .Field("canvasGroup", &MiniGameIcon::canvasGroup)
        .Op("DisableParent", &MiniGameIcon::DisableParent);

    // uiGameMenu is the handle of one instance. The static _uiGameMenu shared by all instances is
    // left out, as OnEnable fills it from this field.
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
    // Nothing to list here or for DontDestroyScene: both do their whole work in Awake.
    Register<SingletonObject, engine::Component>("SingletonObject");
    Register<DontDestroyScene, engine::Component>("DontDestroyScene");
    Register<BackButton, engine::Component>("BackButton").Field("BackButtonEvent", &BackButton::BackButtonEvent);
    // No fields, because the screen size it compares with is written into Awake.
    Register<CheckScreenSize, engine::Component>("CheckScreenSize");
    // ActionAfterTime is listed under the same string that OnEnable passes to StartRoutine, so the
    // two have to change together. The delay member is not listed: Awake derives it from
    // timeDelay, 3 seconds by default.
    Register<DoActionAfterTime, engine::Component>("DoActionAfterTime")
        .Field("timeDelay", &DoActionAfterTime::timeDelay)
        .Field("myAction", &DoActionAfterTime::myAction)
        .Routine("ActionAfterTime", &DoActionAfterTime::ActionAfterTime);
    Register<EventInitializer, engine::Component>("EventInitializer")
        .Field("MyEvent", &EventInitializer::MyEvent)
        .Op("Interaction", &EventInitializer::Interaction);
    // This type and the next live in Zumbalo::Ovilo::Detail and are registered under their full
    // dotted names, whereas the types above use the bare class name.
    Register<EventTrigger, engine::Component>("Zumbalo.Ovilo.Detail.EventTrigger")
        .Field("MyEvent", &EventTrigger::MyEvent)
        .Op("Interaction", &EventTrigger::Interaction);
    Register<ScreenOrientationSwitcher, engine::Component>("Zumbalo.Ovilo.Detail.ScreenOrientationSwitcher")
        .Op("SwitchToLandscape", &ScreenOrientationSwitcher::SwitchToLandscape)
        .Op("SwitchToPortrait", &ScreenOrientationSwitcher::SwitchToPortrait);
}

void RegisterMenuSetup() {
    using engine::meta::Register;
    // A plain struct without a component base, which AplicationSetup refers to through an
    // AssetRef. The bundle version code is an int for Android but a string for iOS, so the two
    // fields cannot be handled alike.
    Register<ProjectSettings>("ProjectSettings")
        .Field("companyName", &ProjectSettings::companyName)
        .Field("productName", &ProjectSettings::productName)
        .Field("scenesPathName", &ProjectSettings::scenesPathName)
        .Field("legacyIcon", &ProjectSettings::legacyIcon)
        .Field("adaptativeBackground", &ProjectSettings::adaptativeBackground)
        .Field("adaptativeForeground", &ProjectSettings::adaptativeForeground)
        .Field("versionAndroid", &ProjectSettings::versionAndroid)
        .Field("bundleVersionCodeAndroid", &ProjectSettings::bundleVersionCodeAndroid)
        .Field("androidPackageName", &ProjectSettings::androidPackageName)
        .Field("versioniOS", &ProjectSettings::versioniOS)
        .Field("bundleVersionCodeiOS", &ProjectSettings::bundleVersionCodeiOS)
        .Field("iOSPackageName", &ProjectSettings::iOSPackageName)
        .Field("keyAlias", &ProjectSettings::keyAlias)
        .Field("keyPassword", &ProjectSettings::keyPassword);
    Register<VideoFilesSources>("VideoFilesSources").Field("videosPathName", &VideoFilesSources::videosPathName);
    Register<PlayListSettings, engine::Component>("PlayListSettings");

    // The widget handles are listed beside the values written through them, although SearchObjects
    // overwrites those handles on each run. ChangeGraphic and ForwardSlashes are not listed: they
    // are static helpers that UpdateMainMenu calls.
    Register<AplicationSetup, engine::Component>("AplicationSetup")
        .Field("displayProjectSettings", &AplicationSetup::displayProjectSettings)
        .Field("projectSettings", &AplicationSetup::projectSettings)
        .Field("videoFilesSources", &AplicationSetup::videoFilesSources)
        .Field("AppMainMenu", &AplicationSetup::AppMainMenu)
        .Field("UIMenu", &AplicationSetup::UIMenu)
        .Field("UIModernMenu", &AplicationSetup::UIModernMenu)
        .Field("UIVideo", &AplicationSetup::UIVideo)
        .Field("menuBackground", &AplicationSetup::menuBackground)
        .Field("videoButton", &AplicationSetup::videoButton)
        .Field("gameButton", &AplicationSetup::gameButton)
        .Field("mainCharacter", &AplicationSetup::mainCharacter)
        .Field("menuBackgroundS", &AplicationSetup::menuBackgroundS)
        .Field("videoButtonS", &AplicationSetup::videoButtonS)
        .Field("gameButtonS", &AplicationSetup::gameButtonS)
        .Field("characterS", &AplicationSetup::characterS)
        .Field("header", &AplicationSetup::header)
        .Field("thumbnailVideo", &AplicationSetup::thumbnailVideo)
        .Field("tittleVideo", &AplicationSetup::tittleVideo)
        .Field("videoButtons", &AplicationSetup::videoButtons)
        .Field("headerS", &AplicationSetup::headerS)
        .Field("thumbnailVideoS", &AplicationSetup::thumbnailVideoS)
        .Field("tittleVideoS", &AplicationSetup::tittleVideoS)
        .Field("urlsVideoS", &AplicationSetup::urlsVideoS)
        .Field("displayAdsSettings", &AplicationSetup::displayAdsSettings)
        .Field("adsSettings", &AplicationSetup::adsSettings)
        .Field("adsController", &AplicationSetup::adsController)
        .Field("miniGamesPrefabs", &AplicationSetup::miniGamesPrefabs)
        .Field("miniGames", &AplicationSetup::miniGames)
        .Op("UpdateMainMenu", &AplicationSetup::UpdateMainMenu)
        .Op("SearchObjects", &AplicationSetup::SearchObjects)
        .Op("SearchThumbnailsVideo", &AplicationSetup::SearchThumbnailsVideo)
        .Op("SearchVideoButtons", &AplicationSetup::SearchVideoButtons)
        .Op("SearchTittlesVideo", &AplicationSetup::SearchTittlesVideo)
        .Op("SearchMiniGames", &AplicationSetup::SearchMiniGames)
        .Op("DisableMiniGames", &AplicationSetup::DisableMiniGames);
}

void RegisterVideoCommands() {
    using engine::meta::Register;
    // Both switches appear as fields and through their setters, so they can be given in data or
    // changed by name. The entries waiting for a start are passing state and are not listed.
    Register<VideoPlayerCommands, engine::Component>("VideoPlayerCommands")
        .Field("videoPlayer", &VideoPlayerCommands::videoPlayer)
        .Field("universalMediaPlayer", &VideoPlayerCommands::universalMediaPlayer)
        .Field("useUniversal", &VideoPlayerCommands::useUniversal)
        .Field("useStreamingAssetPath", &VideoPlayerCommands::useStreamingAssetPath)
        .Op("Play", &VideoPlayerCommands::Play)
        .Op("Pause", &VideoPlayerCommands::Pause)
        .Op("Stop", &VideoPlayerCommands::Stop)
        .Op("SetUseUniversal", &VideoPlayerCommands::SetUseUniversal)
        .Op("SetUseStreamingAssetPath", &VideoPlayerCommands::SetUseStreamingAssetPath);
    // The two player handles are used as they were given, since Awake looks up only the switches
    // and the commands.
    Register<SetVideo, engine::Component>("SetVideo")
        .Field("videoPlayer", &SetVideo::videoPlayer)
        .Field("universalMediaPlayer", &SetVideo::universalMediaPlayer)
        .Field("url", &SetVideo::url)
        .Field("clip", &SetVideo::clip)
        .Field("onVideoStarted", &SetVideo::onVideoStarted)
        .Op("SetVideoURL", &SetVideo::SetVideoURL)
        .Op("SetUrl", &SetVideo::SetUrl);
    // Start replaces videoPlayer with the player found in the world. There are no operations, as
    // the event runs from the player's own signal.
    Register<VideoEnded, engine::Component>("VideoEnded")
        .Field("videoPlayer", &VideoEnded::videoPlayer)
        .Field("eventTrigger", &VideoEnded::eventTrigger);
    // Only the engine player is a field; Start looks up the media player itself and keeps it in
    // mediaSubscribed_.
    Register<VideoOpenFailed, engine::Component>("VideoOpenFailed")
        .Field("videoPlayer", &VideoOpenFailed::videoPlayer)
        .Field("onFailed", &VideoOpenFailed::onFailed);
    // slide and frame are working values of a drag, yet they are listed too. Start replaces all
    // three handles.
    Register<TrackVideo, engine::Component>("TrackVideo")
        .Field("universalMediaPlayer", &TrackVideo::universalMediaPlayer)
        .Field("videoPlayer", &TrackVideo::videoPlayer)
        .Field("slider", &TrackVideo::slider)
        .Field("slide", &TrackVideo::slide)
        .Field("frame", &TrackVideo::frame);
}

}  // namespace

// The groups share no type, so none repeats another's registration; a new type belongs in just one
// of them.
void RegisterAppTypes() {
    RegisterSceneSwitching();
    RegisterSharedBehaviours();
    RegisterMenuSetup();
    RegisterVideoCommands();
}
