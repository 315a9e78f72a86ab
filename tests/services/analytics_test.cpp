/*
 * Runs the analytics, crash report, link, push message and settings toggle components in a test
 * world, and judges them by the log lines, event lines and crash reports they leave. Components
 * are added to objects first; Run then lets time pass, and that is when they start and when
 * delayed answers such as the dependency check arrive. An event goes from a FireBaseEvent, called
 * directly or by a component that reads a shown text, to the events file as one JSON object per
 * line. Collection switches and prepared outcomes belong to the sdk, not to a component, so tests
 * set them before the call that uses them.
 */
#include <nlohmann/json.hpp>
#include <string>

#include "engine/ui/widgets.hpp"
#include "services/analytics/data_collection_toggle_script.hpp"
#include "services/analytics/fire_base_analytics_setup.hpp"
#include "services/analytics/fire_base_event.hpp"
#include "services/analytics/firebase_cloud_message.hpp"
#include "services/analytics/report_score_from_text.hpp"
#include "services/analytics/report_title_from_text.hpp"
#include "services/analytics/statistics_toggle_script.hpp"
#include "tests/services/services_fixture.hpp"

using namespace zbtest;
using namespace Zumbalo::Ovilo::Detail;
using json = nlohmann::json;
namespace sdk = engine::sdk;

namespace {

class AnalyticsTest : public ServicesTest {
  protected:
    // The setup comes back not yet initialised; a test must call Run before events can get
    // through.
    FireBaseAnalyticsSetup* MakeSetup() {
        return world->CreateObject("FireBase")->AddComponent<FireBaseAnalyticsSetup>();
    }
    // The name serves both the object and the event. Both fields are filled in before the
    // component's first frame.
    FireBaseEvent* MakeEvent(const char* name, const char* parameter) {
        auto* e = world->CreateObject(name)->AddComponent<FireBaseEvent>();
        e->eventName = name;
        e->eventParameter = parameter;
        return e;
    }
    // Reads the file anew on each call, so a result kept in a variable does not show events logged
    // later. Empty means that nothing was reported.
    std::vector<std::string> Events() const { return FileLines(sdk::analytics::EventsFilePath()); }
};

TEST_F(AnalyticsTest, StartUpInitialisesOnceTheCheckAnswers) {
    auto* setup = MakeSetup();
    // No frame has run yet, so this pins down that adding the component is not enough to
    // initialise it.
    EXPECT_FALSE(setup->FirebaseInitialized());
    Run(0.1);
    EXPECT_TRUE(setup->FirebaseInitialized());
    EXPECT_EQ(setup->dependencyStatus, sdk::DependencyStatus::Available);
    EXPECT_EQ(setup->logText, "Enabling data collection.\nSet user properties.\n");
    EXPECT_EQ(sdk::analytics::sessionTimeoutSeconds(), 30 * 60);
}

TEST_F(AnalyticsTest, FailedCheckLeavesAnalyticsOffForGood) {
    // The outcome has to be in place before the setup starts, since its check picks it up then.
    sdk::SetDependencyCheckResult(sdk::DependencyStatus::UnavailableMissing);
    auto* setup = MakeSetup();
    auto* event = MakeEvent("video_started", "title");
    Run(0.5);
    EXPECT_FALSE(setup->FirebaseInitialized());
    EXPECT_TRUE(Logged("Could not resolve all Firebase dependencies: UnavailableMissing"));
    event->LogFireBaseStringEvent("Los pollitos");
    EXPECT_TRUE(Events().empty());
}

TEST_F(AnalyticsTest, LogDropsWholeOldestLinesPastTheLimit) {
    auto* setup = MakeSetup();
    Run(0.1);
    // Start-up has written its own lines here, which would upset the character counts below.
    setup->logText.clear();
    const std::string a(8000, 'a'), b(8000, 'b'), c(380, 'c'), d(1, 'd');
    setup->DebugLog(a);
    setup->DebugLog(b);
    setup->DebugLog(c);  // 16383 characters: one too many
    // Each line costs its length plus a newline: 8001 + 8001 + 381 = 16383, one over the limit of
    // 16382. The whole first line goes, leaving 8382, rather than just the one character too many.
    EXPECT_EQ(setup->logText, b + "\n" + c + "\n");
    setup->logText = std::string(16380, 'x') + "\n";
    setup->DebugLog("");  // 16382: exactly at the limit stays
    EXPECT_EQ(setup->logText.size(), 16382u);
    setup->logText = "1\n2\n" + std::string(16378, 'y') + "\n";
    // The text starts at 4 + 16379 = 16383 characters and "d" with its newline makes 16385.
    // Dropping "1" leaves 16383, still one over, so "2" goes too and 16381 remain.
    setup->DebugLog(d);  // 16385: the first two lines go, first first
    EXPECT_EQ(setup->logText, std::string(16378, 'y') + "\nd\n");
    EXPECT_TRUE(Logged("d"));
}

TEST_F(AnalyticsTest, EventsUseTheirFormatsAndReachTheFile) {
    MakeSetup();
    auto* video = MakeEvent("video_started", "title");
    auto* score = MakeEvent("game_finished", "score");
    Run(0.1);
    video->LogFireBaseStringEvent("La vaca Lola");
    score->LogFireBaseIntEvent(3);
    // The space before each comma and the one at the end belong to the logged format.
    EXPECT_TRUE(Logged("Logging a String event:video_started , parameter: title , value La vaca Lola "));
    EXPECT_TRUE(Logged("Logging a Int event:game_finished , parameter: score , value 3 "));
    const auto events = Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(json::parse(events[0])["params"]["title"], "La vaca Lola");
    const json s = json::parse(events[1]);
    EXPECT_EQ(s["name"], "game_finished");
    // Compared as a JSON number: a score written as the string "3" would not match.
    EXPECT_EQ(s["params"]["score"], 3);
    // The test sets neither the user nor the property; an event line carries them besides its own
    // parameter.
    EXPECT_EQ(s["userId"], "uber_user_510");
    EXPECT_EQ(s["userProperties"]["sign_up_method"], "Google");
}

TEST_F(AnalyticsTest, EventsBeforeInitialisationOrOfflineAreDropped) {
    auto* setup = MakeSetup();
    auto* event = MakeEvent("minigame_opened", "name");
    Run(1.0 / 60);  // starts the event component; the check has not answered yet
    ASSERT_EQ(event->setup.Get(), setup);
    // Holds the setup in the uninitialised state for the first call, whatever the check has done
    // by then.
    setup->SetFirebaseInitialized(false);
    event->LogFireBaseStringEvent("Cards");
    Run(0.2);
    setup->SetFirebaseInitialized(true);
    EXPECT_TRUE(Events().empty()) << "not queued for later";
    world->device().SetNetworkReachable(false);
    event->LogFireBaseStringEvent("Cards");
    event->LogFireBaseIntEvent(1);
    EXPECT_TRUE(Events().empty());
    // Covers the string and the int format by their common beginning: a dropped event must not
    // leave a line claiming it was logged, either before initialisation or offline.
    EXPECT_FALSE(LoggedContaining("Logging a"));
}

TEST_F(AnalyticsTest, UncaughtErrorFromABoundEventIsReportedAndTheAppGoesOn) {
    sdk::crash::Install(dataFolder);
    auto* setup = MakeSetup();
    Run(0.1);
    engine::BoundEvent button;
    // The call is bound by type name and method name, as text, so renaming either in the component
    // breaks it at run time and not when compiling.
    button.calls.push_back(
        {&setup->gameObject(), "Zumbalo.Ovilo.Detail.FireBaseAnalyticsSetup", "ThrowUncaughtException", {}});
    // The exception must not leave Invoke: it would end the test here. It is turned into a report
    // of kind "unhandled" instead.
    button.Invoke();
    EXPECT_TRUE(Logged("Causing a platform crash."));
    Run(0.1);  // still running
    const auto reports = sdk::crash::ReadReports(sdk::crash::ReportsFolder());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].kind, "unhandled");
    EXPECT_EQ(reports[0].type, "InvalidOperationException");
    EXPECT_EQ(reports[0].message, "Uncaught exception created from UI.");

    setup->LogCaughtException();
    EXPECT_TRUE(Logged("Catching an logging an exception."));
    const auto after = sdk::crash::ReadReports(sdk::crash::ReportsFolder());
    // The earlier report is still there and stays at index 0; the caught exception is added after
    // it, as "non-fatal".
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[1].kind, "non-fatal");
    EXPECT_EQ(after[1].type, reports[0].type) << "both reports name the type alike";
    EXPECT_EQ(after[1].message, "This exception should be caught");
}

TEST_F(AnalyticsTest, CrashOperationsLogTheirLines) {
    sdk::crash::Install(dataFolder);
    auto* setup = MakeSetup();
    setup->WriteCustomLog("nivel 2");
    setup->SetCustomKey("juego", "Match3");
    setup->SetUserID("uber_user_510");
    EXPECT_TRUE(Logged("Logging message to Crashlytics session: nivel 2"));
    EXPECT_TRUE(Logged("Setting Crashlytics Custom Key: <juego / Match3>"));
    EXPECT_TRUE(Logged("Setting Crashlytics user identifier: uber_user_510"));
    // The key and the user were set before this, and the report takes them along. No Run is
    // needed, so these operations work before the setup has started.
    setup->LogCaughtException();
    const auto r = sdk::crash::ReadReports(sdk::crash::ReportsFolder());
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].customKeys.at("juego"), "Match3");
    EXPECT_EQ(r[0].userId, "uber_user_510");
}

TEST_F(AnalyticsTest, LaunchLinkIsLoggedOnceListeningAndNotAfterDisable) {
    // The link arrives before any component exists to hear it, as when a link launches the app,
    // and has to be kept until the setup listens.
    DeliverIncomingLink("https://zumbalo.page.link/cantar?v=2");
    auto* setup = MakeSetup();
    Run(0.1);
    EXPECT_TRUE(Logged("Received dynamic link https://zumbalo.page.link/cantar?v=2"));
    EXPECT_EQ(setup->LastLogLine(), "Received dynamic link https://zumbalo.page.link/cantar?v=2");
    // Deactivating the object must end the listening; otherwise the second link would be logged as
    // well.
    setup->gameObject().SetActive(false);
    DeliverIncomingLink("https://zumbalo.page.link/otra");
    Run(0.1);
    EXPECT_FALSE(Logged("Received dynamic link https://zumbalo.page.link/otra"));
}

TEST_F(AnalyticsTest, LinksAreBuiltAndShortened) {
    auto* setup = MakeSetup();
    Run(0.1);
    const std::string longLink = setup->CreateAndDisplayLongLink();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The target address inside the link must be percent-encoded, or its own punctuation would be
    // read as part of the outer link.
    EXPECT_EQ(
        longLink.rfind(
            "https://zumbalo.page.link/?link=https%3A%2F%2Fzumbalo.example%2Fabrir&apn=com.zumbalo.app", 0),
        0u)
        << longLink;
    // The closing ampersand matters: without it a value such as 120 would match too.
    EXPECT_NE(longLink.find("&amv=12&"), std::string::npos);
    EXPECT_NE(longLink.find("&st=My%20App%21&sd=My%20app%20is%20awesome%21&"), std::string::npos);
    EXPECT_TRUE(Logged("Long dynamic link " + longLink));

    sdk::links::SetShortLinkOutcome(sdk::links::ShortLinkResult::Status::Succeeded, {}, {"first", "second"});
    // The result is filled in later: it is shared with the caller and read only after Run, once
    // done() is true.
    auto shortLink = setup->CreateAndDisplayShortLinkAsync();
    Run(0.1);
    ASSERT_TRUE(shortLink->done());
    EXPECT_TRUE(Logged("Generated short link " + shortLink->url));
    EXPECT_TRUE(Logged("Warnings:"));
    EXPECT_TRUE(Logged("  first"));
    EXPECT_TRUE(Logged("  second"));

    sdk::links::SetShortLinkOutcome(sdk::links::ShortLinkResult::Status::Cancelled);
    setup->CreateAndDisplayUnguessableShortLinkAsync();
    // Both requests are still open when the outcome changes. Each must keep the outcome set when
    // it was made; reading it on completion would log two failures and no cancellation.
    sdk::links::SetShortLinkOutcome(sdk::links::ShortLinkResult::Status::Failed, "sin red");
    setup->CreateAndDisplayShortLinkAsync();
    Run(0.1);
    EXPECT_TRUE(Logged("Short link creation canceled"));
    EXPECT_TRUE(Logged("Short link creation failed sin red"));
}

TEST_F(AnalyticsTest, InvalidDomainFailsAtOnceWithTheExplanation) {
    auto* setup = MakeSetup();
    setup->kDynamicLinksDomain = FireBaseAnalyticsSetup::kInvalidDomain;
    auto r = setup->CreateAndDisplayShortLinkAsync();
    // No Run comes before this: a bad domain is settled within the call, while other requests
    // finish later.
    EXPECT_EQ(r->status, sdk::links::ShortLinkResult::Status::Failed);
    EXPECT_NE(r->error.find("kDynamicLinksDomain is not valid, link shortening will fail."),
              std::string::npos);
    EXPECT_NE(r->error.find('\n'), std::string::npos);
    // The log keeps it on one line, its newlines written as escapes.
    std::string oneLine = r->error;
    // Searching on from the same position is enough, because the newline there has just been
    // replaced by a backslash and the letter n.
    for (auto at = oneLine.find('\n'); at != std::string::npos; at = oneLine.find('\n', at))
        oneLine.replace(at, 1, "\\n");
    EXPECT_TRUE(Logged(oneLine));
}

TEST_F(AnalyticsTest, CloudMessagesAreLoggedWithoutTheToken) {
    struct Case {
        bool network;
        bool logged;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        // Messaging state and the captured lines outlast a round, so both are cleared; otherwise
        // one case could pass or fail on what another left.
        sdk::messaging::ResetForTesting();
        lines.clear();
        world->device().SetNetworkReachable(c.network);
        auto* o = world->CreateObject("Messages");
        o->AddComponent<FirebaseCloudMessage>();
        Run(0.1);
        world->device().SetNetworkReachable(true);  // too late: it does not try again
        DeliverPushMessage("Zumbalo", "¡Nuevas canciones!");
        Run(0.1);
        EXPECT_EQ(Logged("Received Registration Token"), c.logged);
        EXPECT_EQ(Logged("Received a new message from: Zumbalo"), c.logged);
        // The sender is logged but the message text must stay out of the log, in both cases.
        EXPECT_FALSE(LoggedContaining("Nuevas canciones"));
        world->Destroy(o);
        // Gives the destroyed object a moment to go, so its component does not answer in the next
        // round.
        Run(0.02);
    }
}

TEST_F(AnalyticsTest, ToggleShowsAndSwitchesCrashCollection) {
    sdk::crash::Install(dataFolder);
    auto make = [&] {
        // The object is created unborn and brought to life only after the script has its toggle,
        // so the script never starts with the field unset.
        auto* o = world->CreateObject("Toggle", nullptr, nullptr, false);
        auto* toggle = o->AddComponent<engine::ui::Toggle>();
        auto* script = o->AddComponent<DataCollectionToggleScript>();
        script->DataCollectionToggle = toggle;
        world->Birth(*o);
        return toggle;
    };
    auto* toggle = make();
    // Starts the widget opposite to the reporter's state, so finding it on afterwards proves that
    // the script set it.
    toggle->isOn = false;
    int changes = 0;
    toggle->onValueChanged.AddListener([&] { ++changes; });
    Run(0.05);
    EXPECT_TRUE(toggle->isOn) << "shows the reporter's state";
    EXPECT_EQ(changes, 0) << "showing it fires nothing";
    toggle->SetIsOn(false);
    EXPECT_FALSE(sdk::crash::collectionEnabled()) << "switched off at once";

    // Uninstalling and installing on the same data folder stands in for a restart: the choice must
    // come back from what was stored there.
    sdk::crash::Uninstall();
    sdk::crash::Install(dataFolder);  // next start
    auto* again = make();
    Run(0.05);
    EXPECT_FALSE(again->isOn);
}

TEST_F(AnalyticsTest, TheCrashSwitchIsShownKeptAndAppliedOffline) {
    sdk::crash::Install(dataFolder);
    // The network stays off through both starts, unlike for events, which need it: the crash
    // switch has to work without it.
    world->device().SetNetworkReachable(false);
    auto* o = world->CreateObject("Toggle", nullptr, nullptr, false);
    auto* toggle = o->AddComponent<engine::ui::Toggle>();
    o->AddComponent<DataCollectionToggleScript>()->DataCollectionToggle = toggle;
    world->Birth(*o);
    Run(0.05);
    toggle->SetIsOn(false);
    EXPECT_FALSE(sdk::crash::collectionEnabled()) << "no network needed to switch it off";

    sdk::crash::Uninstall();
    sdk::crash::Install(dataFolder);  // next start, still offline
    auto* o2 = world->CreateObject("Toggle2", nullptr, nullptr, false);
    auto* again = o2->AddComponent<engine::ui::Toggle>();
    o2->AddComponent<DataCollectionToggleScript>()->DataCollectionToggle = again;
    world->Birth(*o2);
    Run(0.05);
    EXPECT_FALSE(again->isOn) << "the kept value is shown, not the widget's default";
}

TEST_F(AnalyticsTest, StatisticsOffWritesNoEventNowOrAfterARestart) {
    MakeSetup();
    auto* event = MakeEvent("video_started", "title");
    auto* o = world->CreateObject("Stats", nullptr, nullptr, false);
    auto* toggle = o->AddComponent<engine::ui::Toggle>();
    o->AddComponent<StatisticsToggleScript>()->statisticsToggle = toggle;
    world->Birth(*o);
    Run(0.1);
    EXPECT_TRUE(toggle->isOn) << "on until a grown-up says otherwise";
    toggle->SetIsOn(false);
    event->LogFireBaseStringEvent("La vaca Lola");
    EXPECT_TRUE(Events().empty());
    // A dropped event must not be counted as reported either.
    EXPECT_EQ(event->reportedCount(), 0);

    // The next start switches collection on by itself; the stored "off" holds.
    sdk::analytics::SetAnalyticsCollectionEnabled(true);
    // A second setup in the same world plays the next start. The stored choice has to win over the
    // collection flag just switched on.
    MakeSetup();
    auto* later = MakeEvent("video_started", "title");
    Run(0.1);
    EXPECT_TRUE(Logged("Data collection stays off: usage statistics are switched off."));
    later->LogFireBaseStringEvent("La vaca Lola");
    EXPECT_TRUE(Events().empty());

    toggle->SetIsOn(true);
    later->LogFireBaseStringEvent("La vaca Lola");
    // Exactly one: the two events dropped while statistics were off are not sent once they are
    // switched on again.
    EXPECT_EQ(Events().size(), 1u);
}

// Dots and commas both count as grouping, so "1.234" is 1234 and not a fraction, and words around
// the digits are skipped. Text without digits gives no value, and so does 99999999999, which is
// beyond the int limit of 2147483647 and must not wrap round.
TEST(ReportScoreTest, ShownNumbersParseWhateverTheGrouping) {
    struct Case {
        const char* text;
        std::optional<int> value;
    } cases[] = {{"57", 57},         {"1.234", 1234},       {"1,234,567", 1234567},       {"Puntos: 12", 12},
                 {"", std::nullopt}, {"abc", std::nullopt}, {"99999999999", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(ReportScoreFromText::ParseShownNumber(c.text), c.value) << c.text;
}

TEST_F(AnalyticsTest, ScoreShownOnAPanelIsReported) {
    MakeSetup();
    auto* finished = MakeEvent("game_finished", "score");
    auto* o = world->CreateObject("GameOver");
    auto* text = o->AddComponent<engine::ui::Text>();
    auto* report = o->AddComponent<ReportScoreFromText>();
    report->fireBaseEvent = finished;
    report->scoreText = text;
    Run(0.1);
    // Set after start-up, so the reporter has to read the text when Report is called; "1.250" must
    // arrive as the number 1250.
    text->text = "1.250";
    report->Report();
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(json::parse(Events()[0])["params"]["score"], 1250);
}

TEST_F(AnalyticsTest, TitleShownByAnEntryIsReportedAsItIsNow) {
    MakeSetup();
    auto* started = MakeEvent("video_started", "title");
    // The object's name matters here: the warning about an empty title uses it to tell which entry
    // is at fault.
    auto* o = world->CreateObject("Video (0)");
    auto* text = o->AddComponent<engine::ui::Text>();
    auto* report = o->AddComponent<ReportTitleFromText>();
    report->fireBaseEvent = started;
    report->titleText = text;
    Run(0.1);
    text->text = "La vaca Lola";
    report->Report();
    // A reskin changes the shown title; the next report follows it.
    text->text = "Cucú cantaba la rana";
    report->Report();
    // Both reports stand side by side: the second adds a line with the new title and leaves the
    // first as it was.
    ASSERT_EQ(Events().size(), 2u);
    EXPECT_EQ(json::parse(Events()[0])["params"]["title"], "La vaca Lola");
    EXPECT_EQ(json::parse(Events()[1])["params"]["title"], "Cucú cantaba la rana");

    // A skin slot left empty reports nothing, and says so.
    text->text.clear();
    report->Report();
    // The count stays at 2, so an empty title is not sent as an event with an empty value.
    EXPECT_EQ(Events().size(), 2u);
    EXPECT_TRUE(LoggedContaining("Video (0): no title to report"));
}

}  // namespace
