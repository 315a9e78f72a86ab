/*
 * Tests the dependency check, the analytics event file, dynamic links and messaging through the
 * functions the app calls. Link, message and dependency answers reach their callbacks from the
 * main loop, so a test makes a request, lets background work finish, drains the loop and only then
 * looks at the result. Analytics events are read back from the file straight after LogEvent, with
 * no draining. The backends keep process-wide state such as the user id, held links and the forced
 * outcomes, which the SdkTest fixture clears around each test that uses it.
 */
#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/sdk/sdk_fixture.hpp"

using namespace zbtest;
using namespace engine::sdk;
using json = nlohmann::json;

namespace {

using FirebaseTest = SdkTest;

TEST_F(FirebaseTest, DependencyCheckAnswersOnTheMainLoop) {
    for (auto expected : {DependencyStatus::Available, DependencyStatus::UnavailableMissing}) {
        // The result has to be set before the check is started, as the check reports whatever is
        // configured.
        SetDependencyCheckResult(expected);
        bool answered = false;
        // Starts at a status that is not among the expected ones, so a callback that never stored
        // its answer fails the comparison below.
        DependencyStatus got = DependencyStatus::UnavailableOther;
        CheckAndFixDependenciesAsync([&](DependencyStatus s) {
            answered = true;
            got = s;
        });
        WaitForBackgroundWork();
        // The background part is finished here, yet the callback is still queued: it must run on
        // the thread that drains the loop, not on the worker.
        EXPECT_FALSE(answered) << "the answer waits for the main loop";
        DrainMainLoop();
        EXPECT_TRUE(answered);
        EXPECT_EQ(got, expected);
    }
    EXPECT_STREQ(DependencyStatusName(DependencyStatus::UnavailableOther), "UnavailableOther");
}

TEST_F(FirebaseTest, EventsAreAppendedOneJsonObjectPerLine) {
    analytics::SetUserId("uber_user_510");
    // The title holds a quote, a newline, a backslash and a non-ASCII letter. An unescaped newline
    // would split this event in two, and the count of two lines below would fail.
    analytics::LogEvent("video_started", "title", std::string("La \"vaca\"\nlola \\ ñ"));
    analytics::LogEvent("game_finished", "score", std::int64_t{3});
    const auto got = FileLines(analytics::EventsFilePath());
    ASSERT_EQ(got.size(), 2u);
    const json a = json::parse(got[0]);
    EXPECT_EQ(a["name"], "video_started");
    EXPECT_EQ(a["params"]["title"], "La \"vaca\"\nlola \\ ñ");
    EXPECT_EQ(a["userId"], "uber_user_510");
    const json b = json::parse(got[1]);
    EXPECT_EQ(b["params"]["score"], 3);
    // The comparison with 3 would also accept 3.0, so the stored type is checked separately.
    EXPECT_TRUE(b["params"]["score"].is_number_integer());
}

TEST_F(FirebaseTest, TheEventsFileKeepsTheNewestEventsWithinItsLimit) {
    analytics::SetEventsFileLimit(2000);
    // Two hundred events need more than 2000 bytes, so the file has to be trimmed along the way.
    // The number in each event lets the loop below tell which ones survived.
    for (int i = 0; i < 200; ++i) analytics::LogEvent("e" + std::to_string(i), "n", std::int64_t{i});
    EXPECT_LE(std::filesystem::file_size(analytics::EventsFilePath()), 2000u);
    const auto got = FileLines(analytics::EventsFilePath());
    // Guards against trimming that meets the limit by throwing nearly everything away.
    ASSERT_GT(got.size(), 5u);
    // Starting at -1 lets event 0 pass. The strict comparison below then rejects reordered and
    // repeated events, while gaps are allowed.
    int previous = -1;
    for (const auto& line : got) {
        const json e = json::parse(line);  // whole events only
        EXPECT_GT(e["params"]["n"].get<int>(), previous);
        previous = e["params"]["n"].get<int>();
    }
    EXPECT_EQ(previous, 199) << "the newest event is kept";
    EXPECT_TRUE(LoggedContaining("the oldest events were dropped"));
}

TEST_F(FirebaseTest, TornLastLineFromACrashDoesNotSpoilTheNextEvent) {
    analytics::LogEvent("first", "n", std::int64_t{1});
    {
        // Appends the start of an event with no newline, as a process that died in the middle of a
        // write would leave it.
        const int fd = ::open(analytics::EventsFilePath().c_str(), O_WRONLY | O_APPEND);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "{\"name\":\"to", 11), 11);
        ::close(fd);
    }
    analytics::LogEvent("second", "n", std::int64_t{2});
    const auto got = FileLines(analytics::EventsFilePath());
    // The torn piece keeps a line to itself: first event, fragment, second event. Glued to the
    // fragment, the second event would leave two lines and be unparseable. The fragment at index 1
    // is not parsed, as it is not valid JSON.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(json::parse(got[0])["name"], "first");
    EXPECT_EQ(json::parse(got[2])["name"], "second");
}

TEST_F(FirebaseTest, CollectionOffDropsEventsAndResetForgetsTheUser) {
    analytics::SetAnalyticsCollectionEnabled(false);
    analytics::LogEvent("dropped", "n", std::int64_t{1});
    // The data folder is new for this test, so a missing file shows that the disabled event wrote
    // nothing at all.
    EXPECT_FALSE(engine::FileExists(analytics::EventsFilePath()));
    analytics::SetAnalyticsCollectionEnabled(true);
    analytics::SetUserId("someone");
    analytics::SetUserProperty(analytics::kUserPropertySignUpMethod, "Google");
    // Has to come before the "kept" event, whose line would otherwise carry the user id and
    // property set just above.
    analytics::ResetAnalyticsData();
    analytics::LogEvent("kept", "n", std::int64_t{1});
    const auto got = FileLines(analytics::EventsFilePath());
    // One line also shows that the event logged while collection was off was dropped, not held
    // back and written later.
    ASSERT_EQ(got.size(), 1u);
    const json e = json::parse(got[0]);
    EXPECT_FALSE(e.contains("userId"));
    EXPECT_FALSE(e.contains("userProperties"));
}

// Escaping works on bytes, not characters: "ñ" is C3 B1 in UTF-8 and becomes two escapes. A space
// becomes %20 and never a plus, so a literal plus must be escaped as %2B, and a percent sign as
// %25 to keep it from reading as an escape.
TEST(PercentEncodeTest, EscapesEverythingButUnreserved) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"abcXYZ019-_.~", "abcXYZ019-_.~"},
        {"a b", "a%20b"},
        {"https://x.y/p?q=1&r=2#f", "https%3A%2F%2Fx.y%2Fp%3Fq%3D1%26r%3D2%23f"},
        {"My App!", "My%20App%21"},
        {"ñ", "%C3%B1"},
        {"100%", "100%25"},
        {"a+b", "a%2Bb"},
    };
    for (const auto& c : cases) EXPECT_EQ(links::PercentEncode(c.in), c.out) << c.in;
}

TEST(LongLinkTest, EveryParameterIsInTheQueryEscaped) {
    links::DynamicLinkComponents c;
    // This prefix ends in a slash and the one in ShortLinkOutcomes does not; the expected link has
    // a single slash before the question mark.
    c.domainPrefix = "https://zumbalo.page.link/";
    c.link = "https://zumbalo.example/abrir?x=1&y=2";
    c.android.packageName = "com.zumbalo.app";
    c.android.minimumVersion = 12;
    c.analytics.source = "mysource";
    c.social.title = "My App!";
    c.ios.minimumVersion = "1.2.3";
    // The parameter order is fixed by LongLink and not by the order of assignment: imv comes
    // before st although the title was set first. Fields left unset add no parameter.
    EXPECT_EQ(links::LongLink(c),
              "https://zumbalo.page.link/?link=https%3A%2F%2Fzumbalo.example%2Fabrir%3Fx%3D1%26y%3D2"
              "&apn=com.zumbalo.app&amv=12&imv=1.2.3&utm_source=mysource&st=My%20App%21");
}

TEST_F(FirebaseTest, ShortLinkOutcomes) {
    using Status = links::ShortLinkResult::Status;
    links::DynamicLinkComponents c;
    c.domainPrefix = "https://zumbalo.page.link";
    c.link = "https://zumbalo.example/abrir";
    // Captures c by reference, so later changes to the prefix apply to the next request. The
    // callback writes to the local got, so Settle must run it before the lambda returns.
    auto ask = [&](links::PathLength length = links::PathLength::Default) {
        links::ShortLinkResult got;
        links::GetShortLinkAsync(c, {length}, [&](const links::ShortLinkResult& r) { got = r; });
        EXPECT_FALSE(got.done());
        Settle();
        return got;
    };
    auto ok = ask();
    EXPECT_EQ(ok.status, Status::Succeeded);
    EXPECT_EQ(ok.url.rfind("https://zumbalo.page.link/", 0), 0u);
    // A default link ends in 4 characters after the prefix, an unguessable one in 17.
    EXPECT_EQ(ok.url.size(), std::string("https://zumbalo.page.link/").size() + 4);
    EXPECT_EQ(ask().url, ok.url) << "the same link shortens the same way";
    EXPECT_EQ(ask(links::PathLength::Unguessable).url.size(),
              std::string("https://zumbalo.page.link/").size() + 17);

    links::SetShortLinkOutcome(Status::Cancelled);
    EXPECT_EQ(ask().status, Status::Cancelled);
    links::SetShortLinkOutcome(Status::Failed, "quota exceeded");
    auto failed = ask();
    EXPECT_EQ(failed.status, Status::Failed);
    EXPECT_EQ(failed.error, "quota exceeded");

    links::SetShortLinkOutcome(Status::Succeeded);
    c.domainPrefix = "zumbalo.page.link";
    auto bad = ask();
    EXPECT_EQ(bad.status, Status::Failed);
    EXPECT_EQ(bad.error, "Invalid domain prefix: zumbalo.page.link");
}

TEST_F(FirebaseTest, IncomingLinkBeforeAnyListenerIsHandedToTheFirst) {
    // Delivered and settled with nobody listening, so the link has to be held until Listen is
    // called.
    links::Deliver("https://zumbalo.page.link/abc");
    Settle();
    std::vector<std::string> got;
    const auto token = links::Listen([&](const std::string& url) { got.push_back(url); });
    Settle();
    links::Deliver("https://zumbalo.page.link/def");
    Settle();
    EXPECT_EQ(got,
              (std::vector<std::string>{"https://zumbalo.page.link/abc", "https://zumbalo.page.link/def"}));
    links::StopListening(token);
    links::Deliver("https://zumbalo.page.link/ghi");
    Settle();
    // Still two: the link sent after StopListening did not reach the old callback, which refers to
    // a local of this test.
    EXPECT_EQ(got.size(), 2u);
}

TEST_F(FirebaseTest, LinksAndMessagesHeldWithNoListenerKeepOnlyTheNewest) {
    // Eight more than the limit, numbered from 0, so links 0 to 7 are discarded and the oldest one
    // left is number 8.
    const std::size_t sent = links::kMaxHeldLinks + 8;
    for (std::size_t i = 0; i < sent; ++i) {
        links::Deliver("https://zumbalo.page.link/" + std::to_string(i));
        messaging::Deliver("news", std::to_string(i));
    }
    Settle();
    std::vector<std::string> urls, texts;
    const auto token = links::Listen([&](const std::string& url) { urls.push_back(url); });
    messaging::SubscribeToMessages([&](const messaging::Message& m) { texts.push_back(m.text); });
    Settle();
    ASSERT_EQ(urls.size(), links::kMaxHeldLinks);
    EXPECT_EQ(urls.front(), "https://zumbalo.page.link/8");
    EXPECT_EQ(urls.back(), "https://zumbalo.page.link/" + std::to_string(sent - 1));
    ASSERT_EQ(texts.size(), messaging::kMaxHeldMessages);
    // Messages have their own limit, so their oldest survivor is worked out from that limit
    // instead of being 8.
    EXPECT_EQ(texts.front(), std::to_string(sent - messaging::kMaxHeldMessages));
    EXPECT_EQ(texts.back(), std::to_string(sent - 1));
    links::StopListening(token);
}

TEST_F(FirebaseTest, MessagingHandsOutATokenAndHeldMessages) {
    messaging::Deliver("news", "hola");
    Settle();
    std::string token;
    std::vector<std::string> from;
    messaging::SubscribeToTokens([&](const std::string& t) { token = t; });
    messaging::SubscribeToMessages([&](const messaging::Message& m) { from.push_back(m.from); });
    Settle();
    EXPECT_EQ(token.size(), 64u);
    // Exactly one entry, so the held message is handed over once; its sender is the first argument
    // given to Deliver.
    EXPECT_EQ(from, std::vector<std::string>{"news"});
}

// A figure of /proc/self/status: "VmSize" is the address space in kB, where a finished thread
// that was never joined keeps its stack mapped; "Threads" counts the live ones.
long ProcessStatus(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    // The colon makes the whole key match, not just its beginning. stol skips the blanks after it
    // and stops before the " kB" unit. A key that is not found gives -1.
    while (std::getline(status, line))
        if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
    return -1;
}

TEST_F(FirebaseTest, ManyDependencyChecksKeepTheAddressSpaceBounded) {
    // One check per load of the main scene; a thousand loads must not cost a thousand stacks.
    const auto check = [] {
        bool answered = false;
        CheckAndFixDependenciesAsync([&](DependencyStatus) { answered = true; });
        // Returning only after the callback has run keeps its reference to answered valid.
        // Yielding gives the worker time to post the answer.
        while (!answered) {
            std::this_thread::yield();
            DrainMainLoop();
        }
    };
    // The first job starts the worker: its stack and its malloc arena are a one-off cost.
    check();
    const long before = ProcessStatus("VmSize");
    const long threads = ProcessStatus("Threads");
    // Rules out the -1 of a missing figure, which would make the difference below meaningless.
    ASSERT_GT(before, 0);
    for (int i = 0; i < 1000; ++i) check();
    // The allowance is 65536 kB, about 65 kB per check. With the common 8 MiB thread stack, a
    // thousand unjoined threads would add some 8 GB.
    EXPECT_LT(ProcessStatus("VmSize") - before, 64 * 1024) << "kB of address space gained";
    EXPECT_LE(ProcessStatus("Threads"), threads);
}

}  // namespace
