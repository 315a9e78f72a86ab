#pragma once
// The mobile service SDK as the app sees it: the dependency check, analytics, crash reporting,
// push messaging and dynamic links. The offline backend keeps everything on this machine:
// events go to <data>/analytics/events.jsonl, crash reports to <data>/crashes/. Background work
// delivers its results through the main-loop queue (main_loop.hpp).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.hpp"

namespace engine::sdk {

// --- the app and its dependencies --------------------------------------------------------------

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);

// The answer the offline check gives (Available unless a test says otherwise).
void SetDependencyCheckResult(DependencyStatus status);
// Checks in the background; the continuation runs on the main loop.
void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation);

struct FirebaseApp {
    std::string name = "[DEFAULT]";
    static FirebaseApp& DefaultInstance();
};

// --- analytics ---------------------------------------------------------------------------------

namespace analytics {

inline constexpr const char* kUserPropertySignUpMethod = "sign_up_method";

void SetAnalyticsCollectionEnabled(bool enabled);
bool analyticsCollectionEnabled();
void SetUserProperty(const std::string& name, const std::string& value);
void SetUserId(const std::string& id);
void SetSessionTimeoutDuration(std::int64_t seconds);
std::int64_t sessionTimeoutSeconds();
// Appends one line to the events file; dropped while collection is off.
void LogEvent(const std::string& name, const std::string& parameter, const std::string& value);
void LogEvent(const std::string& name, const std::string& parameter, std::int64_t value);
// Forgets the user id and properties and starts a new session.
void ResetAnalyticsData();
// <data>/analytics/events.jsonl
std::string EventsFilePath();
// The events file never grows past this: before it would, the oldest events are dropped.
inline constexpr std::size_t kEventsFileLimit = 4u << 20;
// Another limit (tests); ResetForTesting puts back kEventsFileLimit.
void SetEventsFileLimit(std::size_t bytes);
// Back to a fresh install (tests).
void ResetForTesting();

}  // namespace analytics

// --- crash reporting ---------------------------------------------------------------------------

namespace crash {

// Folder <data>/crashes; takes over the engine's unhandled-error sink, collects breadcrumbs
// from the app log and installs the fatal-signal and terminate handlers. Reports left by an
// earlier run are read and logged. Calling it again moves to another folder.
void Install(const std::string& dataFolder);
// Puts back the handlers (tests).
void Uninstall();
// Only the newest reports are kept: older ones are deleted at Install and after each new report.
inline constexpr std::size_t kMaxReports = 50;
// Another limit (tests), set before Install; Uninstall puts back kMaxReports.
void SetReportLimit(std::size_t reports);
bool installed();
std::string ReportsFolder();

// Kept across runs; while off, nothing is written.
void SetCollectionEnabled(bool enabled);
bool collectionEnabled();

void Log(const std::string& message);
void SetCustomKey(const std::string& key, const std::string& value);
void SetUserId(const std::string& id);

// A caught error, reported as non-fatal.
void LogException(const std::string& type, const std::string& message);
// What escaped a hook, routine step or bound event, with the error's type name (the engine's
// sink calls this).
void RecordUnhandled(const std::string& where, const std::string& type, const std::string& what);

struct Report {
    std::string file;
    std::string kind;  // "non-fatal", "unhandled" or "fatal"
    std::string type, message, where, userId;
    std::map<std::string, std::string> customKeys;
    std::vector<std::string> breadcrumbs;
};
// Every readable report of the folder, oldest first; unreadable files are logged and skipped.
std::vector<Report> ReadReports(const std::string& folder);
// How many reports an earlier run left, as found by Install.
int reportsFoundAtStart();

}  // namespace crash

// --- messaging ---------------------------------------------------------------------------------

namespace messaging {

struct Message {
    std::string from;
    std::string text;
};

// Subscribing to tokens hands out the registration token on the main loop. Messages that arrive
// before anyone listens are held and handed to the first listener; past kMaxHeldMessages the
// oldest held one is dropped.
constexpr std::size_t kMaxHeldMessages = 32;
Event<const std::string&>& TokenReceived();
Event<const Message&>& MessageReceived();
void SubscribeToTokens(std::function<void(const std::string&)> fn);
void SubscribeToMessages(std::function<void(const Message&)> fn);
// A push message reaches the device (the host's command line and the automation driver).
void Deliver(const std::string& from, const std::string& text);
void ResetForTesting();

}  // namespace messaging

// --- dynamic links -----------------------------------------------------------------------------

namespace links {

// Incoming links: one that arrives before anyone listens is handed to the first listener; past
// kMaxHeldLinks the oldest held one is dropped.
constexpr std::size_t kMaxHeldLinks = 32;
Event<const std::string&>& DynamicLinkReceived();
Event<const std::string&>::Token Listen(std::function<void(const std::string&)> fn);
void StopListening(Event<const std::string&>::Token token);
void Deliver(const std::string& url);

struct GoogleAnalyticsParameters {
    std::string source, medium, campaign, term, content;
};
struct IOSParameters {
    std::string bundleId, fallbackUrl, customScheme, minimumVersion, iPadBundleId, iPadFallbackUrl;
};
struct ITunesConnectAnalyticsParameters {
    std::string affiliateToken, campaignToken, providerToken;
};
struct AndroidParameters {
    std::string packageName, fallbackUrl;
    int minimumVersion = 0;
};
struct SocialMetaTagParameters {
    std::string title, description, imageUrl;
};
struct DynamicLinkComponents {
    std::string link;          // the deep-link target
    std::string domainPrefix;  // "https://example.page.link"
    GoogleAnalyticsParameters analytics;
    IOSParameters ios;
    ITunesConnectAnalyticsParameters itunes;
    AndroidParameters android;
    SocialMetaTagParameters social;
};

// RFC 3986: everything but letters, digits and "-_.~" is %XX.
std::string PercentEncode(const std::string& text);
// The long link: the domain prefix with every parameter in the query, escaped.
std::string LongLink(const DynamicLinkComponents& components);

enum class PathLength { Default, Short, Unguessable };
struct DynamicLinkOptions {
    PathLength pathLength = PathLength::Default;
};

struct ShortLinkResult {
    enum class Status { Pending, Succeeded, Cancelled, Failed } status = Status::Pending;
    std::string url;
    std::string error;
    std::vector<std::string> warnings;
    bool done() const { return status != Status::Pending; }
};

// What the offline shortener answers next (tests reach the cancelled and failed outcomes).
void SetShortLinkOutcome(ShortLinkResult::Status status, std::string error = {},
                         std::vector<std::string> warnings = {});
// Asks the offline shortener in the background; the continuation runs on the main loop.
void GetShortLinkAsync(const DynamicLinkComponents& components, const DynamicLinkOptions& options,
                       std::function<void(const ShortLinkResult&)> continuation);
void ResetForTesting();

}  // namespace links

}  // namespace engine::sdk
