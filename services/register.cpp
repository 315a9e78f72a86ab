/*
 * Enters the ad, analytics and parents' corner classes in the engine's type registry and passes a
 * few host calls on to the SDK layer. A registration ties a string to a C++ class, then further
 * strings to its fields, read-only properties and callable ops. Scene data and scripts know only
 * those strings, so a C++ member can be renamed freely while its string has to stay. The type
 * registration runs the SDK's own types first, then three local groups. The host calls at the end
 * keep no state here: they hand their arguments straight on.
 */
#include "services/register.hpp"

#include "engine/core/log.hpp"
#include "engine/meta/codec.hpp"
#include "engine/sdk/firebase.hpp"
#include "engine/sdk/main_loop.hpp"
#include "engine/sdk/register.hpp"
#include "services/ads/ads_controller.hpp"
#include "services/ads/ads_settings.hpp"
#include "services/ads/banner_visualizer.hpp"
#include "services/analytics/data_collection_toggle_script.hpp"
#include "services/analytics/fire_base_analytics_setup.hpp"
#include "services/analytics/fire_base_event.hpp"
#include "services/analytics/firebase_cloud_message.hpp"
#include "services/analytics/report_score_from_text.hpp"
#include "services/analytics/report_title_from_text.hpp"
#include "services/analytics/statistics_toggle_script.hpp"
#include "services/parents/about_page.hpp"
#include "services/parents/between_rounds.hpp"
#include "services/parents/hold_to_open.hpp"
#include "services/parents/parental_gate.hpp"
#include "services/parents/parents_corner.hpp"
#include "services/parents/screen_time.hpp"
#include "services/parents/sound_switches.hpp"
#include "services/parents/wide_arrangement.hpp"

// The numbers scene data may give this field.
ZB_ENUM_MEMBERS(engine::sdk::DependencyStatus, engine::sdk::DependencyStatus::Available,
                engine::sdk::DependencyStatus::UnavailableDisabled,
                engine::sdk::DependencyStatus::UnavailableInvalid,
                engine::sdk::DependencyStatus::UnavailableMissing,
                engine::sdk::DependencyStatus::UnavailablePermission,
                engine::sdk::DependencyStatus::UnavailableUpdating,
                engine::sdk::DependencyStatus::UnavailableUpdaterequired,
                engine::sdk::DependencyStatus::UnavailableOther)

namespace {

// A field is given as a member pointer, so data can both fill it and be written from it. A
// property is given as a getter and a setter, and here the setter is null throughout, so it can be
// read but not assigned. An op names a method to be called.
void RegisterAds() {
    using engine::meta::Register;
    // Registered without a component base: this is a plain record of values, not something to
    // attach to an object. Apart from testAds, the values come in Android and iOS pairs. The keys
    // are matched as spelled, so the uneven pair bannersAndroid and banneriOS must stay uneven, or
    // stored data would no longer find its field.
    Register<AdsSettings>("AdsSettings")
        .Field("testAds", &AdsSettings::testAds)
        .Field("AndroidId", &AdsSettings::AndroidId)
        .Field("iOSId", &AdsSettings::iOSId)
        .Field("bannersAndroid", &AdsSettings::bannersAndroid)
        .Field("banneriOS", &AdsSettings::banneriOS)
        .Field("interstitialsAndroid", &AdsSettings::interstitialsAndroid)
        .Field("interstitialsiOS", &AdsSettings::interstitialsiOS)
        .Field("chartBoostAndroidId", &AdsSettings::chartBoostAndroidId)
        .Field("chartBoostAndroidAppSignature", &AdsSettings::chartBoostAndroidAppSignature)
        .Field("chartBoostiOSId", &AdsSettings::chartBoostiOSId)
        .Field("chartBoostiOSAppSignature", &AdsSettings::chartBoostiOSAppSignature);

    // The ad events come in two sets of five, told apart by the last letter, P or L, and a handler
    // belongs to one set only. Most ops carry their method's own name, but BannerFixedPosition is
    // bound to BannerFixedPositionIndex; look there when tracing a call that scene data or a
    // script makes by that name.
    Register<AdsController, engine::Component>("AdsController")
        .Field("adsCodes", &AdsController::adsCodes)
        .Field("OnAdLoadedP", &AdsController::OnAdLoadedP)
        .Field("OnAdClosedP", &AdsController::OnAdClosedP)
        .Field("OnAdOpeningP", &AdsController::OnAdOpeningP)
        .Field("OnAdFailedToLoadP", &AdsController::OnAdFailedToLoadP)
        .Field("OnAdLeavingApplicationP", &AdsController::OnAdLeavingApplicationP)
        .Field("OnAdLoadedL", &AdsController::OnAdLoadedL)
        .Field("OnAdClosedL", &AdsController::OnAdClosedL)
        .Field("OnAdOpeningL", &AdsController::OnAdOpeningL)
        .Field("OnAdFailedToLoadL", &AdsController::OnAdFailedToLoadL)
        .Field("OnAdLeavingApplicationL", &AdsController::OnAdLeavingApplicationL)
        .Field("appId", &AdsController::appId)
        .Field("adUnitIdBanner", &AdsController::adUnitIdBanner)
        .Field("initializeBanner", &AdsController::initializeBanner)
        // Read-only views of the SDK's state, for automation scripts.
        .Property<bool>(
            "bannerShown", [](const AdsController& c) { return c.bannerShown(); }, nullptr)
        .Property<bool>(
            "interstitialShowing", [](const AdsController& c) { return c.interstitialShowing(); }, nullptr)
        .Property<std::string>(
            "interstitialUnitId",
            [](const AdsController& c) {
                // With no interstitialP there is nothing to ask, so the property reads as an empty
                // string and a script may look at it at any moment. The check also keeps a null
                // pointer from being followed. Only interstitialP is consulted, so an empty result
                // says nothing about the landscape ad.
                return c.interstitialP ? c.interstitialP->unitId() : std::string();
            },
            nullptr)
        .Op("RequestBanner", &AdsController::RequestBanner)
        .Op("RequestInterstitialPortrait", &AdsController::RequestInterstitialPortrait)
        .Op("RequestInterstitialLandscape", &AdsController::RequestInterstitialLandscape)
        .Op("ShowInterstitialPortrait", &AdsController::ShowInterstitialPortrait)
        .Op("ShowInterstitialLandscape", &AdsController::ShowInterstitialLandscape)
        .Op("ShowBanner", &AdsController::ShowBanner)
        .Op("HideBanner", &AdsController::HideBanner)
        .Op("DestroyBanner", &AdsController::DestroyBanner)
        .Op("BannerFixedPosition", &AdsController::BannerFixedPositionIndex);

    // Names belong to the type they are registered on, so ShowBanner, HideBanner and
    // BannerFixedPosition here are separate entries from the ones on AdsController, even though
    // the strings match. BannerFixedPosition is bound to the method of the same name here, not to
    // an index version. The adsController field is what links this component to a controller in
    // the scene.
    Register<BannerVisualizer, engine::Component>("BannerVisualizer")
        .Field("adsController", &BannerVisualizer::adsController)
        .Field("adPosition", &BannerVisualizer::adPosition)
        .Field("customPosition", &BannerVisualizer::customPosition)
        .Field("bannerEvent", &BannerVisualizer::bannerEvent)
        .Field("disableEvent", &BannerVisualizer::disableEvent)
        .Op("ShowBanner", &BannerVisualizer::ShowBanner)
        .Op("HideBanner", &BannerVisualizer::HideBanner)
        .Op("BannerFixedPosition", &BannerVisualizer::BannerFixedPosition)
        .Op("BannerCustomPosition", &BannerVisualizer::BannerCustomPosition);
}

// The using directive only lets the class names be written short in C++. It has no effect on the
// registered strings, which is why two of them spell out their namespace with dots while the rest
// are bare names. Dropping the prefix from those two would break any scene that holds them.
void RegisterAnalytics() {
    using engine::meta::Register;
    using namespace Zumbalo::Ovilo::Detail;
    // The three link ops keep longer names than the methods behind them: CreateAndDisplayLongLink
    // runs LongLinkOp, and the short and unguessable ones likewise end in their own Op methods.
    // The values dependencyStatus may take are the ones listed at the top of the file, so a new
    // status has to be added there as well.
    Register<FireBaseAnalyticsSetup, engine::Component>("Zumbalo.Ovilo.Detail.FireBaseAnalyticsSetup")
        .Field("logText", &FireBaseAnalyticsSetup::logText)
        .Field("dependencyStatus", &FireBaseAnalyticsSetup::dependencyStatus)
        .Field("firebaseInitialized", &FireBaseAnalyticsSetup::firebaseInitialized)
        .Field("kDynamicLinksDomain", &FireBaseAnalyticsSetup::kDynamicLinksDomain)
        .Property<std::string>(
            "lastLogLine", [](const FireBaseAnalyticsSetup& s) { return s.LastLogLine(); }, nullptr)
        .Op("DebugLog", &FireBaseAnalyticsSetup::DebugLog)
        .Op("ResetAnalyticsData", &FireBaseAnalyticsSetup::ResetAnalyticsData)
        .Op("ThrowUncaughtException", &FireBaseAnalyticsSetup::ThrowUncaughtException)
        .Op("LogCaughtException", &FireBaseAnalyticsSetup::LogCaughtException)
        .Op("WriteCustomLog", &FireBaseAnalyticsSetup::WriteCustomLog)
        .Op("SetUserID", &FireBaseAnalyticsSetup::SetUserID)
        .Op("CreateAndDisplayLongLink", &FireBaseAnalyticsSetup::LongLinkOp)
        .Op("CreateAndDisplayShortLinkAsync", &FireBaseAnalyticsSetup::ShortLinkOp)
        .Op("CreateAndDisplayUnguessableShortLinkAsync", &FireBaseAnalyticsSetup::UnguessableShortLinkOp);
    // String and int events are separate ops, so the caller picks the kind by the op's name.
    // reportedCount goes through a getter with no setter, which lets a script check what was
    // reported without being able to change the count.
    Register<FireBaseEvent, engine::Component>("Zumbalo.Ovilo.Detail.FireBaseEvent")
        .Field("setup", &FireBaseEvent::setup)
        .Field("eventName", &FireBaseEvent::eventName)
        .Field("eventParameter", &FireBaseEvent::eventParameter)
        .Property<int>(
            "reportedCount", [](const FireBaseEvent& e) { return e.reportedCount(); }, nullptr)
        .Op("LogFireBaseStringEvent", &FireBaseEvent::LogFireBaseStringEvent)
        .Op("LogFireBaseIntEvent", &FireBaseEvent::LogFireBaseIntEvent);
    // Nothing is exposed, but the entry is still needed: without it the name in a scene would
    // match no known type.
    Register<FirebaseCloudMessage, engine::Component>("FirebaseCloudMessage");
    // The field's key starts with a capital, unlike statisticsToggle in the next registration.
    // Both are keys in scene data and keep their spelling.
    Register<DataCollectionToggleScript, engine::Component>("DataCollectionToggleScript")
        .Field("DataCollectionToggle", &DataCollectionToggleScript::DataCollectionToggle)
        .Op("ToggleValueChanged", &DataCollectionToggleScript::ToggleValueChanged);
    Register<StatisticsToggleScript, engine::Component>("StatisticsToggleScript")
        .Field("statisticsToggle", &StatisticsToggleScript::statisticsToggle)
        .Op("ToggleValueChanged", &StatisticsToggleScript::ToggleValueChanged);
    // This and the title reporter have the same shape: a FireBaseEvent to report through, a text
    // to read from, and one Report op. Their text fields have different keys, so data for one does
    // not fit the other.
    Register<ReportScoreFromText, engine::Component>("ReportScoreFromText")
        .Field("fireBaseEvent", &ReportScoreFromText::fireBaseEvent)
        .Field("scoreText", &ReportScoreFromText::scoreText)
        .Op("Report", &ReportScoreFromText::Report);
    Register<ReportTitleFromText, engine::Component>("ReportTitleFromText")
        .Field("fireBaseEvent", &ReportTitleFromText::fireBaseEvent)
        .Field("titleText", &ReportTitleFromText::titleText)
        .Op("Report", &ReportTitleFromText::Report);
}

// Settings a scene may tune are fields here, while values that change as the app runs are mostly
// read-only properties. A script therefore has to go through the ops to change them, and the
// checks, saving and screen updates inside those methods are not bypassed.
void RegisterParents() {
    using engine::meta::Register;
    Register<HoldToOpen, engine::Component>("HoldToOpen")
        .Field("holdSeconds", &HoldToOpen::holdSeconds)
        .Field("progress", &HoldToOpen::progress)
        .Field("onHeld", &HoldToOpen::onHeld)
        .Op("Release", &HoldToOpen::Release);
    // The limits wrongAnswersToLock and lockSeconds are fields, so they can be tuned in scene
    // data. The running counts and the lock itself are properties, so they are neither stored with
    // the scene nor settable from outside. Type, Erase and Close are ops that the keypad and a
    // script can share, which makes both follow the same path.
    Register<ParentalGate, engine::Component>("ParentalGate")
        .Field("question", &ParentalGate::question)
        .Field("entryText", &ParentalGate::entryText)
        .Field("entryBox", &ParentalGate::entryBox)
        .Field("keypad", &ParentalGate::keypad)
        .Field("lockedNote", &ParentalGate::lockedNote)
        .Field("lockedText", &ParentalGate::lockedText)
        .Field("wrongAnswersToLock", &ParentalGate::wrongAnswersToLock)
        .Field("lockSeconds", &ParentalGate::lockSeconds)
        .Field("answerPause", &ParentalGate::answerPause)
        .Field("onPassed", &ParentalGate::onPassed)
        // Read-only views for automation scripts.
        .Property<int>(
            "wrongInARow", [](const ParentalGate& g) { return g.wrongInARow(); }, nullptr)
        .Property<int>(
            "locksInARow", [](const ParentalGate& g) { return g.locksInARow(); }, nullptr)
        .Property<bool>(
            "locked", [](const ParentalGate& g) { return g.locked(); }, nullptr)
        .Property<float>(
            "lockedFor", [](const ParentalGate& g) { return g.lockedFor(); }, nullptr)
        .Property<int>(
            "rightAnswer", [](const ParentalGate& g) { return g.rightAnswer(); }, nullptr)
        .Property<std::string>(
            "typed", [](const ParentalGate& g) { return g.typed(); }, nullptr)
        .Op("Open", &ParentalGate::Open)
        .Op("Close", &ParentalGate::Close)
        .Op("Type", &ParentalGate::Type)
        .Op("Erase", &ParentalGate::Erase)
        .Op("TypeRightAnswer", &ParentalGate::TypeRightAnswer);
    // The state and the day are given as text, so a script need not know the enum's numbers or the
    // date type. The three limit properties each pick one value out of the record that limit()
    // returns. They have no setter because a change must go through SetLimitMinutes,
    // AddQuarterHour or LiftLimitToday, which save it and apply it at once.
    Register<ScreenTime, engine::Component>("ScreenTime")
        .Field("restScreen", &ScreenTime::restScreen)
        .Field("activities", &ScreenTime::activities)
        .Field("parentsScreens", &ScreenTime::parentsScreens)
        .Field("finishedGameGrace", &ScreenTime::finishedGameGrace)
        .Field("saveEvery", &ScreenTime::saveEvery)
        .Field("onRest", &ScreenTime::onRest)
        .Field("onRestEnded", &ScreenTime::onRestEnded)
        .Property<std::string>(
            "state", [](const ScreenTime& s) { return s.stateName(); }, nullptr)
        .Property<std::string>(
            "today", [](const ScreenTime& s) { return s.today().ToString(); }, nullptr)
        .Property<double>(
            "playedToday", [](const ScreenTime& s) { return s.playedToday(); }, nullptr)
        .Property<double>(
            "playedThisWeek", [](const ScreenTime& s) { return s.playedThisWeek(); }, nullptr)
        .Property<int>(
            "limitMinutes", [](const ScreenTime& s) { return s.limit().minutes; }, nullptr)
        .Property<int>(
            "extraMinutes", [](const ScreenTime& s) { return s.limit().extraMinutes; }, nullptr)
        .Property<bool>(
            "liftedToday", [](const ScreenTime& s) { return s.limit().lifted; }, nullptr)
        .Op("SetLimitMinutes", &ScreenTime::SetLimitMinutes)
        .Op("AddQuarterHour", &ScreenTime::AddQuarterHour)
        .Op("LiftLimitToday", &ScreenTime::LiftLimitToday);
    // There are no fields because the switches come from the stored settings, not from the scene;
    // a field would let scene data hold a second value for the same switch. Having both counts
    // lets a script tell a silenced sound, which still plays, from one that has stopped.
    Register<SoundSwitches, engine::Component>("SoundSwitches")
        .Property<bool>(
            "music", [](const SoundSwitches& s) { return s.music(); }, nullptr)
        .Property<bool>(
            "effects", [](const SoundSwitches& s) { return s.effects(); }, nullptr)
        .Property<int>(
            "playingSounds", [](const SoundSwitches& s) { return s.playingSounds(); }, nullptr)
        .Property<int>(
            "audibleSounds", [](const SoundSwitches& s) { return s.audibleSounds(); }, nullptr)
        .Op("SetMusic", &SoundSwitches::SetMusic)
        .Op("SetEffects", &SoundSwitches::SetEffects);
    // The screenTime and sound fields connect this screen to the two components registered above.
    // AddQuarterHour and LiftLimitToday appear both here and on ScreenTime; these entries run the
    // corner's own methods. Erasing is split into asking, confirming and cancelling, so a button
    // wired to AskErase must not be wired to ConfirmErase by mistake.
    Register<ParentsCorner, engine::Component>("ParentsCorner")
        .Field("screenTime", &ParentsCorner::screenTime)
        .Field("sound", &ParentsCorner::sound)
        .Field("limitMarks", &ParentsCorner::limitMarks)
        .Field("todayText", &ParentsCorner::todayText)
        .Field("weekText", &ParentsCorner::weekText)
        .Field("dayControls", &ParentsCorner::dayControls)
        .Field("dayText", &ParentsCorner::dayText)
        .Field("musicToggle", &ParentsCorner::musicToggle)
        .Field("effectsToggle", &ParentsCorner::effectsToggle)
        .Field("eraseConfirm", &ParentsCorner::eraseConfirm)
        .Field("erasedNote", &ParentsCorner::erasedNote)
        .Field("eraseFailedNote", &ParentsCorner::eraseFailedNote)
        .Field("about", &ParentsCorner::about)
        .Field("gameDataFolders", &ParentsCorner::gameDataFolders)
        .Field("gameFiles", &ParentsCorner::gameFiles)
        .Field("gameSettingsKeys", &ParentsCorner::gameSettingsKeys)
        .Field("controls", &ParentsCorner::controls)
        .Field("openGuard", &ParentsCorner::openGuard)
        .Op("Open", &ParentsCorner::Open)
        .Op("Close", &ParentsCorner::Close)
        .Op("Back", &ParentsCorner::Back)
        .Op("ChooseLimit", &ParentsCorner::ChooseLimit)
        .Op("AddQuarterHour", &ParentsCorner::AddQuarterHour)
        .Op("LiftLimitToday", &ParentsCorner::LiftLimitToday)
        .Op("MusicToggled", &ParentsCorner::MusicToggled)
        .Op("EffectsToggled", &ParentsCorner::EffectsToggled)
        .Op("AskErase", &ParentsCorner::AskErase)
        .Op("ConfirmErase", &ParentsCorner::ConfirmErase)
        .Op("CancelErase", &ParentsCorner::CancelErase)
        .Op("OpenAbout", &ParentsCorner::OpenAbout)
        .Op("CloseAbout", &ParentsCorner::CloseAbout);
    Register<BetweenRounds, engine::Component>("BetweenRounds");
    Register<AboutPage, engine::Component>("AboutPage").Field("versionText", &AboutPage::versionText);
    // The three wide lists are matched to objects by index and may be shorter. With three objects
    // and one entry in wideScales, only the first is rescaled and the others keep their own scale,
    // as does one whose entry is zero or less. The remembered tall values are left unregistered,
    // since they are taken from the live objects on the first pass.
    Register<WideArrangement, engine::Component>("WideArrangement")
        .Field("objects", &WideArrangement::objects)
        .Field("widePositions", &WideArrangement::widePositions)
        .Field("wideSizes", &WideArrangement::wideSizes)
        .Field("wideScales", &WideArrangement::wideScales)
        .Property<bool>(
            "wide", [](const WideArrangement& w) { return w.wide(); }, nullptr);
}

}  // namespace

// Call this before loading a scene that uses these types, since their names mean nothing to the
// loader until then.
void RegisterServicesTypes() {
    engine::sdk::RegisterSdkTypes();
    RegisterAds();
    RegisterAnalytics();
    RegisterParents();
}

// Needs only the folder and no world, so it can run before one exists and cover the rest of
// start-up.
void InstallCrashReporting(const std::string& dataFolder) {
    engine::sdk::crash::Install(dataFolder);
}

void InstallServices(engine::World& world) {
    engine::sdk::EnsureSdkSystem(world);
}

void DeliverIncomingLink(const std::string& url) {
    // Logged before delivery, so the link is on record even if handling it fails.
    engine::log::Info("incoming dynamic link {}", url);
    engine::sdk::links::Deliver(url);
}

// Unlike a link, a message leaves no line in the log from here.
void DeliverPushMessage(const std::string& sender, const std::string& text) {
    engine::sdk::messaging::Deliver(sender, text);
    (void)text;  // the text is for the child's notification tray, not the log
}
