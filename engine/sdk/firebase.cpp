/*
 * Stands in for the mobile services on the local machine: it answers dependency checks, writes
 * analytics events to a file, hands out a push token and builds long and short dynamic links.
 * Analytics work is done at once on the calling thread, while dependency checks and short links
 * compute in RunInBackground and come back through PostToMainLoop. Push messages and incoming
 * links are posted straight to the main loop, which either raises the event or holds the item
 * until somebody subscribes. Each of the three service namespaces keeps its data in one State
 * object reached through S(), so nothing posted arrives until the main loop runs its queue.
 */
#include "engine/sdk/firebase.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/core/atomic_file.hpp"
#include "engine/core/log.hpp"
#include "engine/core/paths.hpp"
#include "engine/sdk/main_loop.hpp"

namespace engine::sdk {

// --- dependencies ------------------------------------------------------------------------------

namespace {
// Atomic because the setter and the background check may run on different threads.
std::atomic<DependencyStatus> gDependencyResult{DependencyStatus::Available};
}

const char* DependencyStatusName(DependencyStatus s) {
    switch (s) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached only by a value outside the enum, such as a cast integer. With no default case, the
    // compiler can still warn when a new enumerator has no name here.
    return "UnavailableOther";
}

void SetDependencyCheckResult(DependencyStatus status) {
    gDependencyResult = status;
}

void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
    // The status is read when the background job runs, not when the check is requested, so a
    // SetDependencyCheckResult made in between still counts. An empty continuation is allowed and
    // simply skipped.
    RunInBackground([continuation = std::move(continuation)] {
        const DependencyStatus status = gDependencyResult.load();
        PostToMainLoop([continuation, status] {
            if (continuation) continuation(status);
        });
    });
}

FirebaseApp& FirebaseApp::DefaultInstance() {
    static FirebaseApp app;
    return app;
}

// --- analytics ---------------------------------------------------------------------------------

namespace analytics {
namespace {

using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// Lives in memory only, so the session counter starts from 0 in every process and its first
// recorded event gets session 1. No lock guards these fields: callers must keep analytics calls on
// one thread or synchronise them.
struct State {
    bool collection = true;
    std::string userId;
    std::map<std::string, std::string> properties;
    std::int64_t timeoutSeconds = 30 * 60;
    std::int64_t session = 0;
    bool hasLastEvent = false;
    Clock::time_point lastEvent{};
    std::size_t fileLimit = kEventsFileLimit;
};
State& S() {
    static State s;
    return s;
}

std::int64_t WallMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// One write of a whole line with O_APPEND: a crash mid-way never touches earlier lines, and a
// torn last line from an earlier crash is closed before ours is added.
bool AppendLine(const std::string& path, const std::string& line) {
    // O_RDWR rather than O_WRONLY, because the last byte is read back below. O_APPEND puts each
    // write at the end of the file whatever the current offset is.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        log::Error("analytics: cannot open {}", path);
        return false;
    }
    std::string out = line + "\n";
    const off_t size = ::lseek(fd, 0, SEEK_END);
    // An empty file has no last byte to look at. If the final byte is not a newline, one goes in
    // front of the new line, so a torn record spoils only itself and not the record that follows.
    if (size > 0) {
        char last = '\n';
        if (::pread(fd, &last, 1, size - 1) == 1 && last != '\n') out.insert(out.begin(), '\n');
    }
    std::size_t done = 0;
    // write may accept fewer bytes than asked, so the loop goes on from where it stopped. If it
    // gives up part-way, the fragment stays in the file and the next call closes it with a
    // newline.
    while (done < out.size()) {
        const ssize_t n = ::write(fd, out.data() + done, out.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::fsync(fd);
    ::close(fd);
    if (done != out.size()) {
        log::Error("analytics: could not append an event to {}", path);
        return false;
    }
    return true;
}

// Keeps the newest lines, about half the limit, so the file is cut once in a long while and not
// at every event. Written atomically: a crash mid-way leaves the whole old file.
void TrimToLimit(const std::string& path, std::size_t limit, std::size_t adding) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // A file that does not exist yet sets ec, which is normal for the first event and means there
    // is nothing to trim.
    if (ec || size + adding <= limit) return;
    const std::size_t keep = limit / 2;
    const auto text = ReadFile(path, std::max<std::size_t>(limit, size));
    if (!text || text->size() <= keep) return;
    // The line the cut falls into goes whole.
    const std::size_t newline = text->find('\n', text->size() - keep - 1);
    const std::string kept = newline == std::string::npos ? std::string() : text->substr(newline + 1);
    if (WriteFileAtomic(path, kept))
        log::Info("analytics: {} reached {} bytes; the oldest events were dropped", path, limit);
}

void Write(const std::string& name, const std::string& parameter, json value) {
    State& s = S();
    // Returns before the session is touched, so events dropped here neither start a session nor
    // keep one alive.
    if (!s.collection) {
        log::Debug("analytics: collection is off, event {} dropped", name);
        return;
    }
    const auto now = Clock::now();
    // The timeout runs from the previous event, not from the start of the session, and must be
    // exceeded. With the default 1800 seconds, a gap of exactly 1800 stays in the session and a
    // longer one raises the number. The steady clock keeps changes of the system time from
    // splitting or joining sessions.
    if (!s.hasLastEvent || now - s.lastEvent > std::chrono::seconds(s.timeoutSeconds)) s.session += 1;
    s.lastEvent = now;
    s.hasLastEvent = true;
    json e;
    e["name"] = name;
    e["params"] = json::object();
    // An event without a parameter name still carries an empty params object, and its value is
    // ignored.
    if (!parameter.empty()) e["params"][parameter] = std::move(value);
    e["session"] = s.session;
    e["timestampMs"] = WallMillis();
    if (!s.userId.empty()) e["userId"] = s.userId;
    if (!s.properties.empty()) e["userProperties"] = s.properties;
    const std::string folder = paths::Join(paths::DataFolder(), "analytics");
    if (!MakeDirectories(folder)) {
        log::Error("analytics: cannot create {}", folder);
        return;
    }
    // Indent -1 gives compact output, and line breaks inside strings are escaped, so one event is
    // always one line. The replace handler swaps invalid UTF-8 for a replacement character, where
    // the default handler would throw.
    const std::string line = e.dump(-1, ' ', false, json::error_handler_t::replace);
    // Trimming comes before the append and counts the new line with its newline, so the limit is
    // checked against the size the file is about to have.
    TrimToLimit(EventsFilePath(), s.fileLimit, line.size() + 1);
    AppendLine(EventsFilePath(), line);
}

}  // namespace

void SetAnalyticsCollectionEnabled(bool enabled) {
    S().collection = enabled;
}
bool analyticsCollectionEnabled() {
    return S().collection;
}
void SetUserProperty(const std::string& name, const std::string& value) {
    S().properties[name] = value;
}
void SetUserId(const std::string& id) {
    S().userId = id;
}
void SetSessionTimeoutDuration(std::int64_t seconds) {
    S().timeoutSeconds = seconds;
}
std::int64_t sessionTimeoutSeconds() {
    return S().timeoutSeconds;
}
// The two overloads differ in the JSON they produce: this one stores the value as a string, the
// integer one as a number.
void LogEvent(const std::string& name, const std::string& parameter, const std::string& value) {
    Write(name, parameter, value);
}
void LogEvent(const std::string& name, const std::string& parameter, std::int64_t value) {
    Write(name, parameter, value);
}
void ResetAnalyticsData() {
    State& s = S();
    s.userId.clear();
    s.properties.clear();
    // Makes the next event open a new session: if the last one was 3, it gets 4. The counter, the
    // collection switch, the timeout and the events already on disk stay as they are.
    s.hasLastEvent = false;
}
void SetEventsFileLimit(std::size_t bytes) {
    S().fileLimit = bytes;
}
std::string EventsFilePath() {
    return paths::Join(paths::Join(paths::DataFolder(), "analytics"), "events.jsonl");
}
void ResetForTesting() {
    S() = State{};
}

}  // namespace analytics

// --- messaging ---------------------------------------------------------------------------------

namespace messaging {
namespace {
struct State {
    Event<const std::string&> token;
    Event<const Message&> message;
    std::vector<Message> held;
    std::string tokenValue;
};
State& S() {
    static State s;
    return s;
}
std::string NewToken() {
    std::random_device rd;
    static const char* hex = "0123456789abcdef";
    std::string t;
    for (int i = 0; i < 64; ++i) t += hex[rd() % 16];
    return t;
}
}  // namespace

Event<const std::string&>& TokenReceived() {
    return S().token;
}
Event<const Message&>& MessageReceived() {
    return S().message;
}

// The subscription takes effect at once, but the token is delivered from the main loop, so fn is
// not called from inside this function. The token is made on first need and then reused, so later
// subscriptions get the same value until ResetForTesting clears it.
void SubscribeToTokens(std::function<void(const std::string&)> fn) {
    S().token.Subscribe(std::move(fn));
    PostToMainLoop([] {
        State& s = S();
        if (s.tokenValue.empty()) s.tokenValue = NewToken();
        s.token.Invoke(s.tokenValue);
    });
}

void SubscribeToMessages(std::function<void(const Message&)> fn) {
    S().message.Subscribe(std::move(fn));
    PostToMainLoop([] {
        State& s = S();
        // The list is moved to a local first, so a handler that resets or changes the held list
        // cannot disturb this loop. Messages go out in the order they arrived.
        auto held = std::move(s.held);
        s.held.clear();
        for (const auto& m : held) s.message.Invoke(m);
    });
}

void Deliver(const std::string& from, const std::string& text) {
    // Whether anybody listens is decided when the job runs, not when Deliver is called. With 32
    // messages held, a 33rd drops the first and leaves numbers 2 to 33.
    PostToMainLoop([m = Message{from, text}] {
        State& s = S();
        if (s.message.Empty()) {
            // Nobody listens while a game scene runs; a device left there must not fill up.
            if (s.held.size() >= kMaxHeldMessages) {
                s.held.erase(s.held.begin());
                log::Warning("messaging: more than {} messages held; the oldest was dropped",
                             kMaxHeldMessages);
            }
            s.held.push_back(m);
            return;
        }
        s.message.Invoke(m);
    });
}

void ResetForTesting() {
    State& s = S();
    s.token.Clear();
    s.message.Clear();
    s.held.clear();
    s.tokenValue.clear();
}

}  // namespace messaging

// --- dynamic links -----------------------------------------------------------------------------

namespace links {
namespace {
struct State {
    Event<const std::string&> received;
    std::vector<std::string> held;
    std::mutex outcomeMutex;
    // Succeeded has to be spelled out, since a default ShortLinkResult is Pending.
    ShortLinkResult nextOutcome{ShortLinkResult::Status::Succeeded, {}, {}, {}};
};
State& S() {
    static State s;
    return s;
}

// Adds one key and its escaped value, and leaves out empty values altogether. The first parameter
// added gets "?" and later ones "&", whichever of them happens to be present. Keys go in
// unescaped, so they must be plain URL characters.
void Param(std::string& query, const char* key, const std::string& value) {
    if (value.empty()) return;
    query += query.empty() ? "?" : "&";
    query += key;
    query += '=';
    query += PercentEncode(value);
}

std::string Base62(std::uint64_t v, std::size_t length) {
    static const char* digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::string out;
    for (std::size_t i = 0; i < length; ++i) {
        out += digits[v % 62];
        // Not a plain base conversion: digits come lowest first and a varying constant is mixed in
        // at each step. A 64-bit value has at most 11 base-62 digits, so without the mixing a
        // 17-character path would end in at least six zeros. The unsigned arithmetic wraps by
        // definition, and the same v and length always give the same text.
        v = v / 62 + 0x9E3779B97F4A7C15ull * (i + 1);
    }
    return out;
}
}  // namespace

Event<const std::string&>& DynamicLinkReceived() {
    return S().received;
}

Event<const std::string&>::Token Listen(std::function<void(const std::string&)> fn) {
    const auto token = S().received.Subscribe(std::move(fn));
    PostToMainLoop([] {
        State& s = S();
        // StopListening may have run between the subscription and this job. Links then stay held
        // for the next listener instead of being raised to nobody.
        if (s.received.Empty()) return;
        auto held = std::move(s.held);
        s.held.clear();
        for (const auto& url : held) s.received.Invoke(url);
    });
    return token;
}

// Works at once and not through the queue, so a link whose job has not run yet is held if this was
// the last listener.
void StopListening(Event<const std::string&>::Token token) {
    S().received.Unsubscribe(token);
}

void Deliver(const std::string& url) {
    PostToMainLoop([url] {
        State& s = S();
        if (s.received.Empty()) {
            if (s.held.size() >= kMaxHeldLinks) {
                s.held.erase(s.held.begin());
                log::Warning("links: more than {} links held; the oldest was dropped", kMaxHeldLinks);
            }
            s.held.push_back(url);
            return;
        }
        s.received.Invoke(url);
    });
}

std::string PercentEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        // char may be signed, and a negative value would index hex out of range below. UTF-8 text
        // is escaped byte by byte: the bytes C3 A9 become %C3%A9.
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Trailing slashes are stripped so that exactly one stands before the query. With no parameters
// set, the result is the domain and that slash, without "?". The order of the Param calls matters:
// short paths are hashed from this text, so reordering them changes the paths.
std::string LongLink(const DynamicLinkComponents& c) {
    std::string domain = c.domainPrefix;
    while (!domain.empty() && domain.back() == '/') domain.pop_back();
    std::string q;
    Param(q, "link", c.link);
    Param(q, "apn", c.android.packageName);
    Param(q, "afl", c.android.fallbackUrl);
    if (c.android.minimumVersion > 0) Param(q, "amv", std::to_string(c.android.minimumVersion));
    Param(q, "ibi", c.ios.bundleId);
    Param(q, "ifl", c.ios.fallbackUrl);
    Param(q, "ius", c.ios.customScheme);
    Param(q, "imv", c.ios.minimumVersion);
    Param(q, "ipbi", c.ios.iPadBundleId);
    Param(q, "ipfl", c.ios.iPadFallbackUrl);
    Param(q, "utm_source", c.analytics.source);
    Param(q, "utm_medium", c.analytics.medium);
    Param(q, "utm_campaign", c.analytics.campaign);
    Param(q, "utm_term", c.analytics.term);
    Param(q, "utm_content", c.analytics.content);
    Param(q, "at", c.itunes.affiliateToken);
    Param(q, "ct", c.itunes.campaignToken);
    Param(q, "pt", c.itunes.providerToken);
    Param(q, "st", c.social.title);
    Param(q, "sd", c.social.description);
    Param(q, "si", c.social.imageUrl);
    return domain + "/" + q;
}

void SetShortLinkOutcome(ShortLinkResult::Status status, std::string error,
                         std::vector<std::string> warnings) {
    State& s = S();
    std::lock_guard lock(s.outcomeMutex);
    s.nextOutcome = ShortLinkResult{status, {}, std::move(error), std::move(warnings)};
}

void GetShortLinkAsync(const DynamicLinkComponents& components, const DynamicLinkOptions& options,
                       std::function<void(const ShortLinkResult&)> continuation) {
    const std::string longLink = LongLink(components);
    std::string domain = components.domainPrefix;
    while (!domain.empty() && domain.back() == '/') domain.pop_back();
    ShortLinkResult outcome;
    {
        State& s = S();
        std::lock_guard lock(s.outcomeMutex);
        // The outcome is copied at the time of the call, so changing it later does not affect a
        // request already under way. It is not used up either: later requests get the same answer
        // until it is set again.
        outcome = s.nextOutcome;
    }
    // Captures by value, because components and options are references that may be gone when the
    // job runs.
    RunInBackground([=] {
        ShortLinkResult r = outcome;
        if (r.status == ShortLinkResult::Status::Succeeded) {
            // rfind with position 0 tests the prefix only. A bare scheme has already lost its
            // slashes above and fails here as "https:".
            if (domain.rfind("https://", 0) != 0 || domain.size() <= 8) {
                r.status = ShortLinkResult::Status::Failed;
                r.error = "Invalid domain prefix: " + domain;
            } else {
                // Short paths are a digest of the long link; unguessable ones are random and long.
                std::uint64_t seed = std::hash<std::string>{}(longLink);
                std::size_t length = 4;
                if (options.pathLength == PathLength::Unguessable) {
                    std::random_device rd;
                    // Two draws fill the 64-bit seed, one of them shifted into the upper half. The
                    // long link plays no part, so repeated requests give different paths.
                    seed = (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
                    length = 17;
                }
                r.url = domain + "/" + Base62(seed, length);
            }
        }
        PostToMainLoop([continuation, r] {
            if (continuation) continuation(r);
        });
    });
}

void ResetForTesting() {
    State& s = S();
    s.received.Clear();
    s.held.clear();
    // State holds a mutex and cannot be assigned as a whole, so its fields are reset one by one.
    // The outcome goes through its setter, which takes the lock.
    SetShortLinkOutcome(ShortLinkResult::Status::Succeeded);
}

}  // namespace links

}  // namespace engine::sdk
