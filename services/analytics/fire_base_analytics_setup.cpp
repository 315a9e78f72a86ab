/*
 * Starts the SDK services for a world and offers small calls for crash reports, analytics and
 * dynamic links. StartUp asks for a dependency check, and only an Available answer leads on to
 * InitializeFirebase, which listens for links and applies the stored statistics switch. The SDK
 * callbacks hold a handle to the component, so an answer that comes after its end is dropped. Most
 * steps report through DebugLog, which writes to the engine log and to logText, a text of limited
 * size.
 */
#include "services/analytics/fire_base_analytics_setup.hpp"

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/paths.hpp"
#include "engine/core/world.hpp"
#include "engine/sdk/main_loop.hpp"
#include "services/analytics/statistics_toggle_script.hpp"

namespace Zumbalo::Ovilo::Detail {

namespace sdk = engine::sdk;
namespace links = engine::sdk::links;

void FireBaseAnalyticsSetup::StartUp() {
    sdk::EnsureSdkSystem(world());
    // The host installs the crash reporter before the first scene; a world built without it
    // still gets reports from here on.
    if (!sdk::crash::installed()) sdk::crash::Install(engine::paths::DataFolder());
    engine::Handle<FireBaseAnalyticsSetup> self(this);
    sdk::CheckAndFixDependenciesAsync([self](sdk::DependencyStatus status) {
        FireBaseAnalyticsSetup* me = self.Get();
        if (!me) return;
        // Stored before the branch, so the reason stays readable after a failure. In that case
        // nothing is retried here and InitializeFirebase does not run.
        me->dependencyStatus = status;
        if (status == sdk::DependencyStatus::Available) {
            me->InitializeFirebase();
        } else {
            engine::log::Error("Could not resolve all Firebase dependencies: {}",
                               sdk::DependencyStatusName(status));
        }
    });
}

void FireBaseAnalyticsSetup::InitializeFirebase() {
    engine::Handle<FireBaseAnalyticsSetup> self(this);
    // The token is kept because StopListeningForLinks needs it to end this subscription.
    linkToken_ = links::Listen([self](const std::string& url) {
        if (auto* me = self.Get()) me->OnDynamicLink(nullptr, {url});
    });
    listening_ = true;
    [[maybe_unused]] auto& app = sdk::FirebaseApp::DefaultInstance();
    // A grown-up's "off" in the parents' corner holds at every start.
    if (StatisticsToggleScript::Enabled(world().settings())) {
        DebugLog("Enabling data collection.");
        sdk::analytics::SetAnalyticsCollectionEnabled(true);
    } else {
        DebugLog("Data collection stays off: usage statistics are switched off.");
        sdk::analytics::SetAnalyticsCollectionEnabled(false);
    }
    DebugLog("Set user properties.");
    sdk::analytics::SetUserProperty(sdk::analytics::kUserPropertySignUpMethod, "Google");
    sdk::analytics::SetUserId("uber_user_510");
    sdk::analytics::SetSessionTimeoutDuration(30 * 60);
    // Set last, so it turns true only after the steps above have run.
    firebaseInitialized = true;
}

void FireBaseAnalyticsSetup::StopListeningForLinks() {
    // The flag makes a call before initialisation, or a second call, do nothing.
    if (!listening_) return;
    links::StopListening(linkToken_);
    listening_ = false;
}

// Adds the text and a line break, then drops whole lines from the front until the log fits. If the
// limit were 10, three entries of four letters would make 15 characters; dropping the first leaves
// 10, which fits. A single line longer than the limit is dropped as well, leaving the log empty.
void FireBaseAnalyticsSetup::DebugLog(const std::string& s) {
    engine::log::Info("{}", s);
    logText += s;
    logText += '\n';
    while (logText.size() > kMaxLogSize) {
        const auto end = logText.find('\n');
        // Without this exit the loop could not end on text that has no line break: npos + 1 wraps
        // to 0, so the erase would remove nothing.
        if (end == std::string::npos) {
            logText.clear();
            break;
        }
        logText.erase(0, end + 1);
    }
}

// Cuts the final line break first, or the search from the end would find that one. From "a\nbc\n"
// the body is "a\nbc", the break is at 1 and the result is "bc". An entry with several lines gives
// only its last one.
std::string FireBaseAnalyticsSetup::LastLogLine() const {
    if (logText.empty()) return {};
    const std::string body = logText.substr(0, logText.size() - 1);
    const auto start = body.rfind('\n');
    return start == std::string::npos ? body : body.substr(start + 1);
}

void FireBaseAnalyticsSetup::ResetAnalyticsData() {
    DebugLog("Reset analytics data.");
    sdk::analytics::ResetAnalyticsData();
}

// The exception leaves this method for the caller, so the log line has to come first.
void FireBaseAnalyticsSetup::ThrowUncaughtException() {
    DebugLog("Causing a platform crash.");
    throw InvalidOperationException("Uncaught exception created from UI.");
}

// Throws and catches on the spot, so the crash reporter gets a report while the caller carries on
// as usual.
void FireBaseAnalyticsSetup::LogCaughtException() {
    DebugLog("Catching an logging an exception.");
    try {
        throw InvalidOperationException("This exception should be caught");
    } catch (const InvalidOperationException& e) {
        sdk::crash::LogException("InvalidOperationException", e.what());
    }
}

// The text goes to both the visible log and the crash reporter, as do the key and value in
// SetCustomKey.
void FireBaseAnalyticsSetup::WriteCustomLog(const std::string& s) {
    DebugLog("Logging message to Crashlytics session: " + s);
    sdk::crash::Log(s);
}

void FireBaseAnalyticsSetup::SetCustomKey(const std::string& key, const std::string& value) {
    DebugLog("Setting Crashlytics Custom Key: <" + key + " / " + value + ">");
    sdk::crash::SetCustomKey(key, value);
}

// Sets the crash reporter's user only; the analytics user is set separately in InitializeFirebase.
void FireBaseAnalyticsSetup::SetUserID(const std::string& id) {
    DebugLog("Setting Crashlytics user identifier: " + id);
    sdk::crash::SetUserId(id);
}

// The first argument is ignored, and the link listener passes nullptr for it. A link is only
// logged.
void FireBaseAnalyticsSetup::OnDynamicLink(const void*, const ReceivedDynamicLinkEventArgs& args) {
    DebugLog(fmt::format("Received dynamic link {}", args.url));
}

// The long and the short links are built from these same parts. The braced groups are filled by
// position, so their values must keep the order of the fields they go to.
links::DynamicLinkComponents FireBaseAnalyticsSetup::CreateDynamicLinkComponents() const {
    links::DynamicLinkComponents c;
    c.link = kDeepLink;
    c.domainPrefix = kDynamicLinksDomain;
    c.analytics = {"mysource", "mymedium", "mycampaign", "myterm", "mycontent"};
    c.ios = {kAppIdentifier, kFallbackUrl, "mycustomscheme", "1.2.3", kAppIdentifier, kFallbackUrl};
    c.itunes = {"affiliate", "campaign", "provider"};
    c.android.packageName = kAppIdentifier;
    c.android.fallbackUrl = kFallbackUrl;
    c.android.minimumVersion = 12;
    c.social = {"My App!", "My app is awesome!", kImageUrl};
    return c;
}

// The link is ready on return, with no callback to wait for.
std::string FireBaseAnalyticsSetup::CreateAndDisplayLongLink() {
    const std::string link = links::LongLink(CreateDynamicLinkComponents());
    DebugLog(fmt::format("Long dynamic link {}", link));
    return link;
}

FireBaseAnalyticsSetup::ShortLink FireBaseAnalyticsSetup::CreateAndDisplayShortLinkAsync() {
    return CreateAndDisplayShortLinkAsync(links::DynamicLinkOptions{});
}

FireBaseAnalyticsSetup::ShortLink FireBaseAnalyticsSetup::CreateAndDisplayUnguessableShortLinkAsync() {
    return CreateAndDisplayShortLinkAsync(links::DynamicLinkOptions{links::PathLength::Unguessable});
}

// Returns at once with a result object that the callback fills in later, so the caller has to
// watch its status. With the placeholder domain the result is already Failed on return and no
// request is sent.
FireBaseAnalyticsSetup::ShortLink FireBaseAnalyticsSetup::CreateAndDisplayShortLinkAsync(
    const links::DynamicLinkOptions& options) {
    // Shared between the caller and the callback, so it lives until both have let go of it.
    auto result = std::make_shared<links::ShortLinkResult>();
    if (kDynamicLinksDomain == kInvalidDomain) {
        const std::string message =
            "kDynamicLinksDomain is not valid, link shortening will fail.\n"
            "To resolve this:\n"
            "* Goto the Firebase console.\n"
            "* Click on the Dynamic Links tab.\n"
            "* Copy the domain e.g x20yz.app.goo.gl\n"
            "* Replace the value of kDynamicLinksDomain with the copied domain.";
        DebugLog(message);
        result->status = links::ShortLinkResult::Status::Failed;
        result->error = message;
        return result;
    }
    engine::Handle<FireBaseAnalyticsSetup> self(this);
    links::GetShortLinkAsync(CreateDynamicLinkComponents(), options,
                             [self, result](const links::ShortLinkResult& r) {
                                 *result = r;
                                 // The result was copied before this check, so the caller gets the
                                 // outcome even if the component is gone; only the log lines are
                                 // lost.
                                 FireBaseAnalyticsSetup* me = self.Get();
                                 if (!me) return;
                                 using Status = links::ShortLinkResult::Status;
                                 if (r.status == Status::Cancelled) {
                                     me->DebugLog("Short link creation canceled");
                                 } else if (r.status == Status::Failed) {
                                     me->DebugLog(fmt::format("Short link creation failed {}", r.error));
                                 } else {
                                     // Any status other than Cancelled or Failed counts as success
                                     // here. Warnings can come with a usable link, so they are
                                     // logged after it.
                                     me->DebugLog(fmt::format("Generated short link {}", r.url));
                                     if (!r.warnings.empty()) {
                                         me->DebugLog("Warnings:");
                                         for (const auto& w : r.warnings) me->DebugLog("  " + w);
                                     }
                                 }
                             });
    return result;
}

}  // namespace Zumbalo::Ovilo::Detail
