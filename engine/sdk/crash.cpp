// Crash reports as JSON files, one per report. A fatal signal cannot format anything safely, so
// the report it writes is kept ready: every change of keys, user id or breadcrumbs re-renders
// its text into the spare of two buffers, and the handler only picks a file name and writes.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/atomic_file.hpp"
#include "engine/core/errors.hpp"
#include "engine/core/log.hpp"
#include "engine/core/paths.hpp"
#include "engine/sdk/firebase.hpp"

namespace engine::sdk::crash {
namespace {

using json = nlohmann::json;

// Full breadcrumbs take 64 * 400 = 25,600 bytes before JSON escaping, out of the 65,536 of a fatal
// buffer that also has to hold the user id and custom keys.
constexpr std::size_t kBreadcrumbs = 64;
constexpr std::size_t kBreadcrumbLength = 400;
constexpr std::size_t kFatalBuffer = 64 * 1024;
constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};

// Ordinary state with strings and containers that allocate, so the signal handler must not touch
// it; whatever the handler needs is mirrored in the globals below.
struct State {
    bool installed = false;
    std::string folder;
    bool collection = true;
    std::string userId;
    std::map<std::string, std::string> keys;
    std::deque<std::string> breadcrumbs;
    int listener = -1;
    int foundAtStart = 0;
    int sequence = 0;
    std::terminate_handler previousTerminate = nullptr;
    // Set while a log line is being recorded, so a line logged during that work doesn't re-enter
    // the listener.
    bool inListener = false;
    std::size_t reportLimit = kMaxReports;
};
State& S() {
    static State s;
    return s;
}

// What the signal handler reads: plain memory, written only on the main thread.
char gFatalText[2][kFatalBuffer];
std::size_t gFatalLength[2] = {0, 0};
// Names the text and length pair that is complete; the other pair is free for the next render.
std::atomic<int> gFatalActive{0};
char gFatalFolder[1024] = {0};
// Nonzero only while reporting is installed, collection is on and the folder path fits its buffer.
volatile std::sig_atomic_t gFatalEnabled = 0;
// Limits an installation to one fatal report, since a terminate is followed by an abort whose
// signal would otherwise write a second.
volatile std::sig_atomic_t gFatalWritten = 0;
// The actions Install replaced, in the order of kSignals, for Uninstall to put back.
struct sigaction gPrevious[std::size(kSignals)];
// The handler runs here, so a stack overflow (whose SIGSEGV finds no stack left) still writes
// its report. This one is the installing thread's; the threads the app starts get their own from
// StartThread (engine/core/thread.hpp).
constexpr std::size_t kSignalStackBytes = 64 * 1024;
alignas(16) char gSignalStack[kSignalStackBytes];
stack_t gPreviousSignalStack{};
bool gSignalStackSet = false;

std::string Folder() {
    return S().folder;
}

json Common(const char* kind) {
    const State& s = S();
    json j;
    j["kind"] = kind;
    j["userId"] = s.userId;
    j["customKeys"] = s.keys;
    j["breadcrumbs"] = json(std::vector<std::string>(s.breadcrumbs.begin(), s.breadcrumbs.end()));
    using namespace std::chrono;
    // This is the time of rendering. A fatal report therefore carries the time of its last refresh
    // here, while its file name carries the time of the crash.
    j["timestampMs"] = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    return j;
}

std::string Dump(const json& j) {
    // Breadcrumbs are cut by bytes, which can split a UTF-8 character, and log lines may hold
    // invalid bytes. The default handler would throw on those; this one substitutes a replacement
    // character.
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The fatal report minus its closing: `..."signal":"` is followed by the signal's name and `"}`.
void RenderFatal() {
    std::string text = Dump(Common("fatal"));
    // Leaves the object open for the handler to finish: {"kind":"fatal"} would become
    // {"kind":"fatal","type":"signal","message":" and gain SIGSEGV"} at the crash.
    text.pop_back();  // the closing brace
    text += ",\"type\":\"signal\",\"message\":\"";
    const int spare = 1 - gFatalActive.load();
    const std::size_t n = std::min(text.size(), kFatalBuffer);
    std::memcpy(gFatalText[spare], text.data(), n);
    gFatalLength[spare] = n;
    // Stored only after text and length are in place, so a signal arriving in the middle of a
    // render still finds the previous report whole.
    gFatalActive.store(spare);
}

// When a report was made, from its name: "<kind>-<milliseconds>-<sequence or pid>.json". Nothing
// for files that are not reports of ours.
std::optional<std::pair<long long, long long>> ReportOrder(const std::string& name) {
    if (!name.ends_with(".json")) return std::nullopt;
    // "non-fatal-1700000000000-0003.json" gives the pair 1700000000000 and 3. The switch file
    // collection.json matches no prefix, so pruning never deletes it.
    for (const std::string kind : {"non-fatal-", "unhandled-", "fatal-"}) {
        if (!name.starts_with(kind)) continue;
        long long ms = 0, next = 0;
        if (std::sscanf(name.c_str() + kind.size(), "%lld-%lld", &ms, &next) != 2) return std::nullopt;
        return std::pair{ms, next};
    }
    return std::nullopt;
}

// Deletes all but the newest `keep` reports, so a device that keeps crashing neither fills up
// nor reads thousands of reports at each start.
void PruneReports(const std::string& folder, std::size_t keep) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::pair<std::pair<long long, long long>, std::string>> reports;
    while (dirent* e = ::readdir(dir))
        if (const auto order = ReportOrder(e->d_name)) reports.emplace_back(*order, e->d_name);
    ::closedir(dir);
    if (reports.size() <= keep) return;
    // Orders by milliseconds, then by sequence or pid, which puts the oldest first. With 53
    // reports and a limit of 50, the first three go.
    std::sort(reports.begin(), reports.end());
    const std::size_t drop = reports.size() - keep;
    std::size_t dropped = 0;
    for (std::size_t i = 0; i < drop; ++i)
        dropped += ::unlink(paths::Join(folder, reports[i].second).c_str()) == 0;
    log::Info("crash reporting: {} old report(s) deleted; the newest {} are kept", dropped, keep);
}

void WriteReport(const char* kind, const std::string& type, const std::string& message,
                 const std::string& where) {
    State& s = S();
    if (!s.installed) {
        log::Warning("crash reporting is not installed; {} report dropped", kind);
        return;
    }
    if (!s.collection) {
        log::Info("crash reporting: collection is off, {} report not written", kind);
        return;
    }
    json j = Common(kind);
    // The counter keeps names apart when two reports fall in the same millisecond of one run.
    j["sequence"] = ++s.sequence;
    j["type"] = type;
    j["message"] = message;
    if (!where.empty()) j["where"] = where;
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    const std::string name = fmt::format("{}-{}-{:04}.json", kind, ms, s.sequence);
    if (!WriteFileAtomic(paths::Join(s.folder, name), Dump(j) + "\n")) {
        log::Error("crash reporting: could not write {}", name);
        return;
    }
    // Pruned after writing, so the new report counts towards the limit.
    PruneReports(s.folder, s.reportLimit);
}

// --- async-signal-safe writing ------------------------------------------------------------------

void SafeWrite(int fd, const char* data, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, data, n);
        // A write may take only part of the data, hence the loop. An error ends it silently, as a
        // signal handler has no way to report one.
        if (w <= 0) return;
        data += w;
        n -= static_cast<std::size_t>(w);
    }
}

char* AppendNumber(char* out, unsigned long long v) {
    char digits[24];
    // Digits come out lowest first and are copied back in reverse: 120 is stored as 0, 2, 1. The
    // do loop makes zero print as "0". No terminator is written; the caller adds it.
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v > 0);
    while (n > 0) *out++ = digits[--n];
    return out;
}

char* AppendText(char* out, const char* text) {
    while (*text) *out++ = *text++;
    return out;
}

const char* SignalName(int sig) {
    switch (sig) {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGABRT:
            return "SIGABRT";
        case SIGFPE:
            return "SIGFPE";
        case SIGILL:
            return "SIGILL";
        case SIGBUS:
            return "SIGBUS";
        default:
            return "signal";
    }
}

// Writes the prepared report with `reason` (plain ASCII without quotes or backslashes).
void WriteFatal(const char* reason) {
    // From here on only async-signal-safe calls are allowed: no allocation, no locks, no logging
    // and no formatting.
    if (!gFatalEnabled || gFatalWritten) return;
    gFatalWritten = 1;
    // The longest path fits: 1023 characters of folder, 7 of prefix, two numbers of up to 20
    // digits, a dash, 5 of extension and the terminator make 1077.
    char path[1200];
    char* p = AppendText(path, gFatalFolder);
    p = AppendText(p, "/fatal-");
    struct timespec ts {};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    p = AppendNumber(p, static_cast<unsigned long long>(ts.tv_sec) * 1000ull +
                            static_cast<unsigned long long>(ts.tv_nsec / 1000000));
    *p++ = '-';
    p = AppendNumber(p, static_cast<unsigned long long>(::getpid()));
    p = AppendText(p, ".json");
    *p = 0;
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    // Read once, so that text and length come from the same buffer.
    const int active = gFatalActive.load();
    SafeWrite(fd, gFatalText[active], gFatalLength[active]);
    SafeWrite(fd, reason, std::strlen(reason));
    // Closes the message string and the object that RenderFatal left open.
    SafeWrite(fd, "\"}\n", 3);
    ::fsync(fd);
    ::close(fd);
}

// The signal is blocked while its own handler runs, so the one raised at the end takes effect on
// return, under the default action.
void OnFatalSignal(int sig) {
    WriteFatal(SignalName(sig));
    // Let the default action end the process, so the exit status still tells the signal.
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

void OnTerminate() {
    WriteFatal("terminate");
    // The abort raises SIGABRT, whose handler finds the report already written and just lets the
    // process die.
    std::abort();
}

void RefreshFatal() {
    // Keys, user id and breadcrumbs set before Install are only stored; Install renders them.
    if (S().installed) RenderFatal();
}

void AddBreadcrumb(std::string line) {
    State& s = S();
    if (line.size() > kBreadcrumbLength) line.resize(kBreadcrumbLength);
    s.breadcrumbs.push_back(std::move(line));
    while (s.breadcrumbs.size() > kBreadcrumbs) s.breadcrumbs.pop_front();
    RefreshFatal();
}

std::string CollectionFile() {
    return paths::Join(S().folder, "collection.json");
}

// Collection is off only when the file holds a boolean false; a missing or malformed file leaves
// it on.
bool ReadCollectionSwitch(const std::string& file) {
    if (!FileExists(file)) return true;
    const auto text = ReadFile(file, 4096);
    if (!text) return true;
    try {
        const json j = json::parse(*text);
        if (j.is_object() && j.contains("enabled") && j["enabled"].is_boolean())
            return j["enabled"].get<bool>();
    } catch (const std::exception&) {
    }
    log::Error("crash reporting: {} is unreadable; collection stays on", file);
    return true;
}

}  // namespace

void Install(const std::string& dataFolder) {
    State& s = S();
    // Installing twice without this would save our own handlers as the previous ones. It also
    // wipes the state, including keys and the report limit.
    if (s.installed) Uninstall();
    s.folder = paths::Join(dataFolder, "crashes");
    if (!MakeDirectories(s.folder)) {
        log::Error("crash reporting: cannot create {}", s.folder);
        return;
    }
    // A path this long turns off fatal reports only; the others use the string in the state and
    // are still written.
    if (s.folder.size() >= sizeof(gFatalFolder)) {
        log::Error("crash reporting: folder path too long for fatal reports");
        gFatalFolder[0] = 0;
    } else {
        std::memcpy(gFatalFolder, s.folder.c_str(), s.folder.size() + 1);
    }
    s.collection = ReadCollectionSwitch(CollectionFile());
    s.installed = true;
    gFatalWritten = 0;
    gFatalEnabled = s.collection && gFatalFolder[0] ? 1 : 0;
    // Done before the handlers are installed below, so the first signal already finds a text to
    // write.
    RenderFatal();

    // Pruned before reading, so a start parses no more than the limit, and the count of reports
    // found excludes the deleted ones.
    PruneReports(s.folder, s.reportLimit);
    const auto earlier = ReadReports(s.folder);
    s.foundAtStart = static_cast<int>(earlier.size());
    if (!earlier.empty())
        log::Info("crash reporting: {} report(s) from earlier runs in {}", earlier.size(), s.folder);
    for (const auto& r : earlier)
        if (r.kind == "fatal") log::Info("crash reporting: the app ended on {} in an earlier run", r.message);

    // Registered after the messages above, which therefore don't become breadcrumbs of this run.
    // From now on each log line does, and re-renders the fatal report.
    s.listener = log::AddListener([](log::Level, std::string_view line) {
        State& st = S();
        if (st.inListener) return;
        st.inListener = true;
        AddBreadcrumb(std::string(line));
        st.inListener = false;
    });
    SetUnhandledErrorSink(
        TypedUnhandledErrorSink([](std::string_view where, std::string_view type, std::string_view what) {
            RecordUnhandled(std::string(where), std::string(type), std::string(what));
        }));
    stack_t altStack{};
    altStack.ss_sp = gSignalStack;
    altStack.ss_size = sizeof(gSignalStack);
    gSignalStackSet = ::sigaltstack(&altStack, &gPreviousSignalStack) == 0;
    if (!gSignalStackSet) log::Warning("crash reporting: no signal stack; a stack overflow leaves no report");
    struct sigaction sa {};
    sa.sa_handler = OnFatalSignal;
    sigemptyset(&sa.sa_mask);
    // SA_RESETHAND restores the default action on entry, so the same fault inside the handler ends
    // the process instead of looping. SA_ONSTACK makes the handler use the alternate stack.
    sa.sa_flags = SA_RESETHAND | SA_ONSTACK;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &sa, &gPrevious[i]);
    s.previousTerminate = std::set_terminate(OnTerminate);
}

void Uninstall() {
    State& s = S();
    if (!s.installed) return;
    // Handlers go back before the alternate stack is withdrawn, so ours never runs without it.
    for (std::size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &gPrevious[i], nullptr);
    if (gSignalStackSet) ::sigaltstack(&gPreviousSignalStack, nullptr);
    gSignalStackSet = false;
    std::set_terminate(s.previousTerminate);
    SetUnhandledErrorSink(nullptr);
    if (s.listener >= 0) log::RemoveListener(s.listener);
    gFatalEnabled = 0;
    // Wipes keys, user id, breadcrumbs and the report limit. The collection switch survives in its
    // file, which the next Install reads.
    s = State{};
}

void SetReportLimit(std::size_t reports) {
    // Nothing is deleted now; the limit applies at the next report or Install.
    S().reportLimit = reports;
}

bool installed() {
    return S().installed;
}
std::string ReportsFolder() {
    return Folder();
}
int reportsFoundAtStart() {
    return S().foundAtStart;
}

void SetCollectionEnabled(bool enabled) {
    State& s = S();
    s.collection = enabled;
    // Before Install the choice stays in memory only, and Install replaces it with what the file
    // says.
    gFatalEnabled = enabled && s.installed && gFatalFolder[0] ? 1 : 0;
    if (!s.installed) return;
    if (!WriteFileAtomic(CollectionFile(), Dump(json{{"enabled", enabled}}) + "\n"))
        log::Error("crash reporting: could not keep the collection switch");
}
bool collectionEnabled() {
    return S().collection;
}

void Log(const std::string& message) {
    AddBreadcrumb(message);
}

void SetCustomKey(const std::string& key, const std::string& value) {
    S().keys[key] = value;
    RefreshFatal();
}

void SetUserId(const std::string& id) {
    S().userId = id;
    RefreshFatal();
}

void LogException(const std::string& type, const std::string& message) {
    WriteReport("non-fatal", type, message, {});
}

void RecordUnhandled(const std::string& where, const std::string& type, const std::string& what) {
    WriteReport("unhandled", type, what, where);
}

std::vector<Report> ReadReports(const std::string& folder) {
    std::vector<std::pair<std::pair<long long, long long>, Report>> found;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return {};
    std::vector<std::string> names;
    while (dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name.size() > 5 && name.ends_with(".json") && name != "collection.json") names.push_back(name);
    }
    ::closedir(dir);
    for (const auto& name : names) {
        const std::string path = paths::Join(folder, name);
        const auto text = ReadFile(path, 1u << 20);
        if (!text) continue;
        // Each file has its own try block, so a damaged report is logged and skipped while the
        // others still load. Only the kind is required; the rest falls back to empty values.
        try {
            const json j = json::parse(*text);
            Report r;
            r.file = path;
            r.kind = j.at("kind").get<std::string>();
            r.type = j.value("type", "");
            r.message = j.value("message", "");
            r.where = j.value("where", "");
            r.userId = j.value("userId", "");
            if (j.contains("customKeys"))
                r.customKeys = j["customKeys"].get<std::map<std::string, std::string>>();
            if (j.contains("breadcrumbs")) r.breadcrumbs = j["breadcrumbs"].get<std::vector<std::string>>();
            // Fatal reports hold no sequence and sort as 0, ahead of numbered ones with the same
            // timestamp.
            found.push_back({{j.value("timestampMs", 0LL), j.value("sequence", 0LL)}, std::move(r)});
        } catch (const std::exception& e) {
            log::Error("crash reporting: unreadable report {}: {}", name, e.what());
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Report> out;
    for (auto& [t, r] : found) out.push_back(std::move(r));
    return out;
}

}  // namespace engine::sdk::crash
