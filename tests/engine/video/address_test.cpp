// Sources that make FFmpeg wait: addresses that never answer or stop answering, and files that
// are not files. The frame loop must go on all the while; only the worker waits, in real time.
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "tests/engine/video/fixture.hpp"
#include "tests/support/local_server.hpp"

namespace zbtest {
namespace {

using Clock = std::chrono::steady_clock;
using testsupport::LocalServer;

// Both players, behind the few operations these tests need.
struct AnyPlayer {
    // The functions hold a plain pointer to the component that Make created, so they may be called
    // only while it lives. The cases that destroy the player do not touch its AnyPlayer
    // afterwards.
    std::function<void()> play, stop;
    std::function<bool()> playing, opening;
    std::function<double()> time;
};

// Both kinds of player report through Failed into failures and reason, while FramesUntil records
// the longest frame. A test that loops over cases sets failures back to 0 for each one; reason
// keeps its last text until another failure overwrites it.
class AddressTest : public VideoTest {
  protected:
    // timeout limits the wait for the address to open, readTimeout the wait for more data once the
    // stream is playing. Both are set before the caller can start the player.
    AnyPlayer Make(bool media, const std::string& source, double timeout, double readTimeout = 3) {
        AnyPlayer p;
        if (media) {
            auto* m = MakeMediaPlayer(source);
            m->networkTimeout = timeout;
            m->readTimeout = readTimeout;
            m->onError.Subscribe([this](video::MediaPlayer*, const std::string& why) { Failed(why); });
            p.play = [m] { m->Play(); };
            p.stop = [m] { m->Stop(); };
            p.playing = [m] { return m->isPlaying(); };
            p.opening = [m] { return m->isOpening(); };
            // The media player's position is a fraction of the length, so the product gives
            // seconds like VideoPlayer::time(): 0.25 of a 4 second video is 1.
            p.time = [m] { return m->position() * m->length(); };
        } else {
            auto* v = MakePlayer(source);
            v->networkTimeout = timeout;
            v->readTimeout = readTimeout;
            v->errorReceived.Subscribe([this](video::VideoPlayer*, const std::string& why) { Failed(why); });
            p.play = [v] { v->Play(); };
            p.stop = [v] { v->Stop(); };
            p.playing = [v] { return v->isPlaying(); };
            p.opening = [v] { return v->isOpening(); };
            p.time = [v] { return v->time(); };
        }
        return p;
    }
    void Failed(const std::string& why) {
        ++failures;
        reason = why;
    }

    // Runs frames on the stepped clock until `done` holds or `realLimit` seconds pass; returns
    // the frames run. Every frame must come back quickly: nothing may wait inside one.
    int FramesUntil(const std::function<bool()>& done, double realLimit) {
        const auto start = Clock::now();
        int frames = 0;
        // The condition is checked before each frame, so 0 comes back if it already holds. Running
        // out of real time also returns normally, so callers must check afterwards what they
        // waited for.
        while (!done() && Clock::now() - start < std::chrono::duration<double>(realLimit)) {
            const auto before = Clock::now();
            world->Tick(0.02);
            // Only the Tick is timed; the sleep below is left out.
            longestFrame =
                std::max(longestFrame, std::chrono::duration<double>(Clock::now() - before).count());
            ++frames;
            // The pause gives the worker real time to get on. World time moves 0.02 s per pass
            // whatever the real time taken, so the two clocks are not in step.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return frames;
    }

    int failures = 0;
    std::string reason;
    double longestFrame = 0;
};

TEST_F(AddressTest, AnAddressThatNeverAnswersFailsAfterItsTimeoutWhileFramesGoOn) {
    LocalServer silent;
    ASSERT_GT(silent.port(), 0);
    const struct {
        bool media;
        std::string address;
    } cases[] = {
        {false, silent.Address("http", "/songs/vaca_lola.mp4")},
        {false, silent.Address("tcp")},
        {true, silent.Address("http", "/songs/vaca_lola.mp4")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        failures = 0;
        longestFrame = 0;
        // A fresh catcher for each case, so the single error expected below can only come from
        // this one.
        LogCatcher log;
        AnyPlayer p = Make(c.media, c.address, 1);
        p.play();
        // Play returns while the open is still under way, so neither success nor failure can be
        // seen yet.
        EXPECT_TRUE(p.opening());
        EXPECT_FALSE(p.playing());
        EXPECT_EQ(failures, 0) << "nothing is known yet";
        const int frames = FramesUntil([&] { return failures > 0; }, 10);
        EXPECT_EQ(failures, 1);
        EXPECT_GT(frames, 20) << "the frame loop ran while the address kept silent";
        // Half of the one second timeout: a frame that sat through the whole wait would exceed it.
        EXPECT_LT(longestFrame, 0.5) << "no frame waited for the address";
        EXPECT_NE(reason.find("no answer in time"), std::string::npos) << reason;
        EXPECT_FALSE(p.opening());
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_NE(log.errors[0].find(c.address), std::string::npos);
        p.stop();
    }
}

TEST_F(AddressTest, StoppingWhileAnAddressOpensLetsItGo) {
    LocalServer silent;
    const struct {
        const char* what;
        std::function<void(AnyPlayer&)> leave;
    } cases[] = {
        {"stop", [](AnyPlayer& p) { p.stop(); }},
        {"hidden", [this](AnyPlayer&) { world->Find("Player")->SetActive(false); }},
        {"destroyed", [this](AnyPlayer&) { world->Destroy(world->Find("Player")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        failures = 0;
        AnyPlayer p = Make(false, silent.Address("http", "/a.mp4"), 0.3);
        p.play();
        // One frame passes first, so the player is let go in the middle of opening.
        world->Tick(0.02);
        c.leave(p);
        world->Tick(0.02);
        // Well past its timeout: an open that was let go reports nothing.
        const auto until = Clock::now() + std::chrono::milliseconds(800);
        FramesUntil([&] { return Clock::now() >= until; }, 3);
        EXPECT_EQ(failures, 0);
        // A stopped player is still in the world and a destroyed one is not, so the lookup may
        // find nothing. Removing what is left keeps the next case from finding an old Player.
        if (auto* o = world->Find("Player")) world->Destroy(o);
        world->Tick(0.02);
    }
}

TEST_F(AddressTest, FilesThatAreNotRegularFilesAreRefusedAtOnce) {
    // The process id keeps runs that happen at the same time out of each other's folder.
    const std::string folder = testing::TempDir() + "zb-fifo-" + std::to_string(::getpid());
    std::filesystem::create_directories(folder);
    const std::string fifo = folder + "/song.mp4";
    // Opening a FIFO for reading normally blocks until something opens it for writing, and nothing
    // here does. A player that simply opened it would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string source, reason;
    } cases[] = {
        {fifo, "not a regular file"},
        {"file://" + fifo, "not a regular file"},
        {folder, "not a regular file"},
        // Not another FFmpeg protocol (this one would read the standard input).
        {"pipe:0", "No such file or directory"},
    };
    for (const auto& c : cases) {
        for (bool media : {false, true}) {
            SCOPED_TRACE(c.source + (media ? " (media player)" : ""));
            failures = 0;
            AnyPlayer p = Make(media, c.source, 1);
            p.play();
            // No frame has run since Play, so the error must have been raised inside the call,
            // unlike that of a silent address, which comes frames later.
            EXPECT_EQ(failures, 1) << "refused in the call";
            EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
            EXPECT_FALSE(p.opening());
            world->Tick(0.02);
            p.stop();
        }
    }
    std::filesystem::remove_all(folder);
}

TEST_F(AddressTest, AnAddressPlaysOnceItHasOpened) {
    const std::string stream = testsupport::MatroskaCopy(probe);
    ASSERT_FALSE(stream.empty());
    std::ifstream in(stream, std::ios::binary);
    // The extra parentheses around the first iterator matter: without them the line would declare
    // a function instead of a string.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LocalServer server(bytes, LocalServer::After::Close);
    for (bool media : {false, true}) {
        SCOPED_TRACE(media ? "media player" : "video player");
        failures = 0;
        AnyPlayer p = Make(media, server.Address("tcp"), 5);
        p.play();
        EXPECT_FALSE(p.playing()) << "still opening";
        // Opening ends on failure as well as on success, so the checks for failures and playing
        // have to follow.
        FramesUntil([&] { return !p.opening(); }, 10);
        EXPECT_EQ(failures, 0) << reason;
        EXPECT_TRUE(p.playing());
        EXPECT_EQ(ShownFrame(), 0) << "the first picture is on the surface";
        Run(1);
        // One second of world time should move the picture from 0 to about 25; one either way is
        // allowed for where the steps fall.
        EXPECT_NEAR(ShownFrame(), 25, 1);
        p.stop();
        // The player is removed, and a frame run, before the next pass makes its own and reads
        // ShownFrame again.
        world->Destroy(world->Find(media ? "MediaPlayer" : "Player"));
        world->Tick(0.02);
    }
}

TEST_F(AddressTest, AStreamThatStopsAnsweringMidwayRaisesTheErrorAndStops) {
    const std::string stream = testsupport::MatroskaCopy(probe);
    ASSERT_FALSE(stream.empty());
    std::ifstream in(stream, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Half the video, then silence on a connection that stays open.
    LocalServer server(bytes.substr(0, bytes.size() / 2), LocalServer::After::Hold);
    // Make's default read timeout of 3 s applies here, well inside the 10 s allowed for the
    // failure to arrive.
    AnyPlayer p = Make(false, server.Address("tcp"), 5);
    p.play();
    FramesUntil([&] { return !p.opening(); }, 10);
    ASSERT_TRUE(p.playing()) << reason;
    FramesUntil([&] { return failures > 0; }, 10);
    EXPECT_EQ(failures, 1);
    EXPECT_NE(reason.find("stopped answering"), std::string::npos) << reason;
    EXPECT_FALSE(p.playing());
    // longestFrame has not been reset, so this covers the opening as well as the stall.
    EXPECT_LT(longestFrame, 1.0) << "one read waits a short while at most";
}

// A stream that stalls after its first part: the worker waits for data, the frame loop does not.
class StallTest : public AddressTest {
  protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the bodies can use server
    // without checking it for null.
    void SetUp() override {
        AddressTest::SetUp();
        const std::string stream = testsupport::MatroskaCopy(probe);
        ASSERT_FALSE(stream.empty());
        std::ifstream in(stream, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A third of the video, then silence on a connection that stays open.
        server = std::make_unique<LocalServer>(bytes.substr(0, bytes.size() / 3), LocalServer::After::Hold);
    }
    // Plays until the clock has stood still for a while: the picture is holding.
    void PlayUntilHolding(AnyPlayer& p) {
        p.play();
        FramesUntil([&] { return !p.opening(); }, 10);
        ASSERT_TRUE(p.playing()) << reason;
        // No clock reading equals -1, so the first look never counts as standing still.
        double last = -1;
        int still = 0;
        FramesUntil(
            [&] {
                // Any movement starts the count again, so 30 means thirty looks in a row, one
                // frame apart, with exactly the same time.
                still = p.time() == last ? still + 1 : 0;
                last = p.time();
                return still >= 30;
            },
            10);
        // FramesUntil may have returned because its 10 s ran out, so the count is checked again.
        // The check after it rules out a clock that stood still because it never started.
        ASSERT_GE(still, 30) << "the clock holds while the data is late";
        ASSERT_GT(p.time(), 0.1) << "the part that came played first";
    }
    std::unique_ptr<LocalServer> server;
};

TEST_F(StallTest, ThePictureHoldsAndFramesGoOnUntilTheReadTimeoutEndsIt) {
    for (bool media : {false, true}) {
        SCOPED_TRACE(media ? "media player" : "video player");
        failures = 0;
        LogCatcher log;
        const auto start = Clock::now();
        AnyPlayer p = Make(media, server->Address("tcp"), 5, 1.5);
        PlayUntilHolding(p);
        const double heldAt = p.time();
        const int shown = ShownFrame();
        // Forget the frames spent opening and playing, so that the limit below judges only those
        // run while the stream is stalled.
        longestFrame = 0;
        const int frames = FramesUntil([&] { return failures > 0; }, 10);
        EXPECT_EQ(failures, 1);
        EXPECT_NE(reason.find("stopped answering"), std::string::npos) << reason;
        EXPECT_FALSE(p.playing());
        // start was taken before Play, so this is a lower bound only: an error raised before 1.5 s
        // in all came too early.
        EXPECT_GE(std::chrono::duration<double>(Clock::now() - start).count(), 1.5)
            << "the read timeout ran out";
        // A read on the frame loop would have held a frame for the whole read wait.
        EXPECT_LT(longestFrame, 0.1) << "no frame waited for the stream";
        EXPECT_GT(frames, 50);
        // Neither the wait nor the error may move the clock on from where it was holding.
        EXPECT_DOUBLE_EQ(p.time(), heldAt);
        EXPECT_EQ(ShownFrame(), shown) << "the last picture stays on screen";
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_NE(log.errors[0].find(server->Address("tcp")), std::string::npos) << log.errors[0];
        p.stop();
        world->Destroy(world->Find(media ? "MediaPlayer" : "Player"));
        world->Tick(0.02);
    }
}

TEST_F(StallTest, LettingGoOfAStalledStreamEndsItsWaitAtOnce) {
    const struct {
        const char* what;
        std::function<void(AnyPlayer&)> leave;
    } cases[] = {
        {"stop", [](AnyPlayer& p) { p.stop(); }},
        {"hidden", [this](AnyPlayer&) { world->Find("Player")->SetActive(false); }},
        {"destroyed",
         [this](AnyPlayer&) {
             // Flushing here puts the work that Destroy leaves for the end of the frame inside the
             // time measured around leave.
             world->Destroy(world->Find("Player"));
             world->FlushEndOfFrame();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        failures = 0;
        LogCatcher log;
        // A read timeout far beyond the test: only letting go can end the worker's wait.
        AnyPlayer p = Make(false, server->Address("tcp"), 5, 60);
        PlayUntilHolding(p);
        const auto before = Clock::now();
        c.leave(p);
        // With a read timeout of 60 s, returning within one second shows that the wait was cut
        // short and did not run out.
        EXPECT_LT(std::chrono::duration<double>(Clock::now() - before).count(), 1.0);
        // The condition never holds, so this runs frames for the full 0.2 s and gives a late error
        // the chance to show up.
        FramesUntil([] { return false; }, 0.2);
        EXPECT_EQ(failures, 0);
        // The message is built only when the check fails, so front() is never called on an empty
        // list.
        EXPECT_TRUE(log.errors.empty()) << log.errors.front();
        if (auto* o = world->Find("Player")) world->Destroy(o);
        world->Tick(0.02);
    }
}

}  // namespace
}  // namespace zbtest
