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
#include "services/parents/parental_gate.hpp"

namespace {

void RegisterAds() {
    using engine::meta::Register;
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

void RegisterAnalytics() {
    using engine::meta::Register;
    using namespace Zumbalo::Ovilo::Detail;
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
    Register<FireBaseEvent, engine::Component>("Zumbalo.Ovilo.Detail.FireBaseEvent")
        .Field("setup", &FireBaseEvent::setup)
        .Field("eventName", &FireBaseEvent::eventName)
        .Field("eventParameter", &FireBaseEvent::eventParameter)
        .Property<int>(
            "reportedCount", [](const FireBaseEvent& e) { return e.reportedCount(); }, nullptr)
        .Op("LogFireBaseStringEvent", &FireBaseEvent::LogFireBaseStringEvent)
        .Op("LogFireBaseIntEvent", &FireBaseEvent::LogFireBaseIntEvent);
    Register<FirebaseCloudMessage, engine::Component>("FirebaseCloudMessage");
    Register<DataCollectionToggleScript, engine::Component>("DataCollectionToggleScript")
        .Field("DataCollectionToggle", &DataCollectionToggleScript::DataCollectionToggle)
        .Op("ToggleValueChanged", &DataCollectionToggleScript::ToggleValueChanged);
    Register<ReportScoreFromText, engine::Component>("ReportScoreFromText")
        .Field("fireBaseEvent", &ReportScoreFromText::fireBaseEvent)
        .Field("scoreText", &ReportScoreFromText::scoreText)
        .Op("Report", &ReportScoreFromText::Report);
    Register<ReportTitleFromText, engine::Component>("ReportTitleFromText")
        .Field("fireBaseEvent", &ReportTitleFromText::fireBaseEvent)
        .Field("titleText", &ReportTitleFromText::titleText)
        .Op("Report", &ReportTitleFromText::Report);
    Register<ParentalGate, engine::Component>("ParentalGate")
        .Field("holdSeconds", &ParentalGate::holdSeconds)
        .Field("progress", &ParentalGate::progress)
        .Field("onPassed", &ParentalGate::onPassed)
        .Op("Release", &ParentalGate::Release);
}

}  // namespace

void RegisterServicesTypes() {
    engine::sdk::RegisterSdkTypes();
    RegisterAds();
    RegisterAnalytics();
}

void InstallCrashReporting(const std::string& dataFolder) {
    engine::sdk::crash::Install(dataFolder);
}

void InstallServices(engine::World& world) {
    engine::sdk::EnsureSdkSystem(world);
}

void DeliverIncomingLink(const std::string& url) {
    engine::log::Info("incoming dynamic link {}", url);
    engine::sdk::links::Deliver(url);
}

void DeliverPushMessage(const std::string& sender, const std::string& text) {
    engine::sdk::messaging::Deliver(sender, text);
    (void)text;  // the text is for the child's notification tray, not the log
}
