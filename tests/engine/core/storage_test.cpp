/*
 * Covers what is kept on disk and how: settings that survive a reload, whole-file replacement,
 * damaged files set aside, and the folders they live in. The file tests work in a TempDir, mostly
 * by writing files directly, calling the engine and then looking at what the folder holds. A last
 * test, apart from storage, unsubscribes an event listener during a call.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/atomic_file.hpp"
#include "engine/core/event.hpp"
#include "engine/core/log.hpp"
#include "engine/core/paths.hpp"
#include "engine/core/stored_settings.hpp"

namespace fs = std::filesystem;

namespace {

// Takes its name from the process and the running test, so that parallel runs keep apart. It has
// to be built inside a test, since current_test_info() is null outside one.
struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() / ("zb-test-" + std::to_string(::getpid()) + "-" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
};

TEST(StoredSettings, ValuesSurviveAReload) {
    TempDir dir;
    const std::string file = (dir.path / "settings.json").string();
    {
        // The inner scope ends this store before the next one opens the file, so the values read
        // below come from disk.
        engine::StoredSettings s(file);
        s.SetInt("TopScore", 12345);
        s.SetFloat("volume", 0.25f);
        s.SetString("name", "Niño");
    }
    engine::StoredSettings s(file);
    EXPECT_EQ(s.GetInt("TopScore"), 12345);
    EXPECT_FLOAT_EQ(s.GetFloat("volume"), 0.25f);
    EXPECT_EQ(s.GetString("name"), "Niño");
    EXPECT_EQ(s.GetInt("missing", 7), 7);
    EXPECT_EQ(s.GetInt("name", -1), -1) << "a value of another kind reads as the fallback";
    // No temporary file is left behind.
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir.path)) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST(StoredSettings, UnreadableFileIsKeptAsideAndNeverOverwritten) {
    // The first two cases damage this text: one puts a control byte between "type" and its colon,
    // the other cuts off the last "0}}".
    const std::string good = R"({"TopScore": {"type": "int", "value": 2000000000}})";
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"one stray byte", good.substr(0, 20) + "\x01" + good.substr(20)},
        {"cut short", good.substr(0, good.size() - 3)},
        {"not an object", "[1, 2, 3]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string file = (dir.path / "settings.json").string();
        std::ofstream(file, std::ios::binary) << c.bytes;
        std::vector<std::string> errors;
        const int listener = engine::log::AddListener([&](engine::log::Level level, std::string_view line) {
            if (level == engine::log::Level::Error) errors.emplace_back(line);
        });
        // The constructor itself must report the damage, as the listener is removed right after
        // it.
        engine::StoredSettings s(file);
        engine::log::RemoveListener(listener);
        EXPECT_FALSE(s.HasKey("TopScore"));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(file + ".unreadable"), std::string::npos) << errors[0];
        s.SetInt("TopScore", 3);
        // A second store reads the file afresh, which shows that saving works again while the
        // damaged bytes stay under the other name.
        EXPECT_EQ(engine::StoredSettings(file).GetInt("TopScore"), 3);
        EXPECT_EQ(engine::ReadFile(file + ".unreadable"), c.bytes)
            << "what the child earned can be recovered";
    }
}

TEST(AtomicFile, WriteReplacesWholeAndReadRefusesOversizedFiles) {
    TempDir dir;
    // The folder "sub" does not exist yet; the write has to create it.
    const std::string file = (dir.path / "sub" / "a.bin").string();
    ASSERT_TRUE(engine::WriteFileAtomic(file, std::string("first")));
    // The length of 8 counts the six letters, the zero byte and the "x"; without it the string
    // would end at the zero.
    ASSERT_TRUE(engine::WriteFileAtomic(file, std::string("second\0x", 8)));
    EXPECT_EQ(*engine::ReadFile(file), std::string("second\0x", 8));
    // The file has 8 bytes and the limit is 4, so nothing is returned rather than the first part.
    EXPECT_FALSE(engine::ReadFile(file, 4).has_value());
    EXPECT_FALSE(engine::ReadFile((dir.path / "none").string()).has_value());
}

TEST(AtomicFile, TheNextSaveRemovesWhatAKilledSaveLeftButNotALiveWritersFile) {
    TempDir dir;
    const auto path = [&](const char* name) { return (dir.path / name).string(); };
    // Left by saves that were killed: nobody holds them.
    std::ofstream(path(".Highscore.sav.tmpAb12Cd")) << "torn";
    std::ofstream(path(".DataGame.xml.tmpZz99Yy")) << "torn";
    // Held by a writer still at work.
    std::ofstream(path(".settings.json.tmpLive01")) << "half";
    // A lock on the file marks its writer as alive. flock locks belong to the open file, so this
    // one holds against the save below even though both run in the same process.
    const int live = ::open(path(".settings.json.tmpLive01").c_str(), O_RDONLY);
    ASSERT_GE(live, 0);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);
    // Not temporary files of a save.
    std::ofstream(path("notes.tmp")) << "mine";
    // Near misses of the pattern: one has no leading dot, the other has a single character after
    // ".tmp" where the leftovers have six.
    std::ofstream(path(".short.tmp1")) << "mine";

    ASSERT_TRUE(engine::WriteFileAtomic(path("Highscore.sav"), "whole"));
    EXPECT_FALSE(fs::exists(path(".Highscore.sav.tmpAb12Cd")));
    EXPECT_FALSE(fs::exists(path(".DataGame.xml.tmpZz99Yy"))) << "the whole folder is cleaned";
    EXPECT_TRUE(fs::exists(path(".settings.json.tmpLive01")));
    EXPECT_TRUE(fs::exists(path("notes.tmp")));
    EXPECT_TRUE(fs::exists(path(".short.tmp1")));
    ::close(live);
    // Closing the descriptor released the lock, so the same file now counts as a leftover.
    ASSERT_TRUE(engine::WriteFileAtomic(path("Highscore.sav"), "again"));
    EXPECT_FALSE(fs::exists(path(".settings.json.tmpLive01"))) << "its writer is gone now";
}

TEST(AtomicFile, WritersInOneFolderNeverRemoveEachOthersFiles) {
    TempDir dir;
    std::atomic<int> failures{0};
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([&, t] {
            const std::string file = (dir.path / ("file" + std::to_string(t))).string();
            // Each thread saves 64 KiB 200 times to its own file, 800 saves in one folder. Since
            // every save also cleans that folder, one that took a neighbour's unfinished file for
            // a leftover could make the neighbour fail.
            const std::string bytes(64 * 1024, static_cast<char>('a' + t));
            for (int i = 0; i < 200; ++i)
                if (!engine::WriteFileAtomic(file, bytes)) ++failures;
        });
    for (auto& w : writers) w.join();
    EXPECT_EQ(failures.load(), 0);
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir.path)) {
        ++files;
        // rfind from position 0 matches only a leading dot, the mark of a temporary file.
        EXPECT_EQ(e.path().filename().string().rfind('.', 0), std::string::npos) << e.path();
    }
    EXPECT_EQ(files, 4);
}

TEST(AtomicFile, MoveAsideKeepsEveryUnreadableCopyUnderAFreeName) {
    TempDir dir;
    const std::string file = (dir.path / "Highscore.sav").string();
    std::ofstream(file) << "first";
    EXPECT_EQ(engine::MoveAside(file), file + ".unreadable");
    std::ofstream(file) << "second";
    // The first copy already holds the plain name, so a number is added instead of overwriting it.
    EXPECT_EQ(engine::MoveAside(file), file + ".unreadable-2");
    EXPECT_FALSE(engine::FileExists(file));
    EXPECT_EQ(*engine::ReadFile(file + ".unreadable"), "first");
    EXPECT_EQ(*engine::ReadFile(file + ".unreadable-2"), "second");
    EXPECT_FALSE(engine::MoveAside(file).has_value()) << "nothing to move";
}

TEST(Paths, JoinUsesOneSeparatorAndSceneFoldersAreSeparate) {
    EXPECT_EQ(engine::paths::Join("/data", "/Highscore.sav"), "/data/Highscore.sav");
    EXPECT_EQ(engine::paths::Join("/data/", "/Highscore.sav"), "/data/Highscore.sav");
    EXPECT_EQ(engine::paths::Join("/data", "video.mp4"), "/data/video.mp4");
    TempDir dir;
    // Must come before the scene folders are asked for, as they are placed under it.
    engine::paths::SetDataFolder(dir.path.string());
    const std::string eggs = engine::paths::SceneDataFolder("RainingEggs");
    const std::string bird = engine::paths::SceneDataFolder("Bird");
    EXPECT_NE(eggs, bird);
    // Nothing in the test created this folder; asking for its path did.
    EXPECT_TRUE(fs::is_directory(eggs));
}

TEST(Event, ListenersMayUnsubscribeWhileTheEventIsRaised) {
    engine::Event<int> e;
    std::vector<int> seen;
    // Gets its real value only after the first listener is added. That listener captures it by
    // reference and so sees the right token when the event is raised.
    engine::Event<int>::Token second = 0;
    e.Subscribe([&](int v) {
        seen.push_back(v);
        e.Unsubscribe(second);  // removes a later listener during the call
    });
    second = e.Subscribe([&](int v) { seen.push_back(v * 10); });
    e.Subscribe([&](int v) { seen.push_back(v * 100); });
    e.Invoke(1);
    e.Invoke(2);
    // Raising 1 gives 1 and 100, without the 10 of the listener removed before its turn. Raising 2
    // gives 2 and 200, and removing the same token again changes nothing.
    EXPECT_EQ(seen, (std::vector<int>{1, 100, 2, 200}));
}

}  // namespace
