/*
 * Checks that the bird game's best score survives a trip to disk and that a file the game cannot
 * read is neither used nor lost. The fixture points the data folder at a temporary one, builds a
 * game-over panel in a fresh world and sorts the log lines into errors and infos. Tests drive the
 * panel's Save and Load, or plant raw bytes at SaveLoadManager::Path(), then compare the score,
 * the files left on disk and the log. A refused file should turn up beside the original path,
 * whole, under a suffixed name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/atomic_file.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/paths.hpp"
#include "engine/core/world.hpp"
#include "engine/serial/msnrbf.hpp"
#include "games/bird/best_score.hpp"
#include "games/bird/panels.hpp"
#include "games/eggs/game_flow.hpp"
#include "games/eggs/panels.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using Zumbalo::Nubo::PanelGameOver;
using Zumbalo::Nubo::SaveLoadManager;
namespace fs = std::filesystem;

// The best-score file in a data folder of the test's own, with every log line written meanwhile.
class BestScoreFile : public ::testing::Test {
protected:
    void SetUp() override {
        engine::paths::SetDataFolder(data.path());
        world.CreateScene("Bird");
        panel = world.CreateObject("GameOver")->AddComponent<PanelGameOver>();
        // The listener captures this and appends to the fixture's vectors. Each level other than
        // Error ends up in infos.
        logId = engine::log::AddListener([this](engine::log::Level level, std::string_view line) {
            (level == engine::log::Level::Error ? errors : infos).emplace_back(line);
        });
    }
    // Without this the log would keep a callback into a fixture that has already been destroyed.
    void TearDown() override { engine::log::RemoveListener(logId); }

    // ASSERT_TRUE here leaves only this helper: the test is marked failed, but its body goes on.
    void WriteRaw(const std::string& bytes) {
        ASSERT_TRUE(engine::WriteFileAtomic(SaveLoadManager::Path(), bytes));
    }
    std::string Aside(const char* suffix = ".unreadable") const { return SaveLoadManager::Path() + suffix; }
    bool Logged(const std::vector<std::string>& lines, const std::string& line) const {
        for (const auto& l : lines)
            if (l == line) return true;
        return false;
    }

    // Declared first and therefore destroyed last, so the folder outlives the world and its panel.
    testsupport::TempFolder data{"bird-test"};
    engine::World world;
    PanelGameOver* panel = nullptr;
    std::vector<std::string> errors;
    std::vector<std::string> infos;
    int logId = 0;
};

TEST_F(BestScoreFile, SavesTheExactRecordWithTheBirdsClassInItsOwnFolderAndReadsItBack) {
    panel->valueMaxScore = 300;
    panel->Save();
    EXPECT_TRUE(Logged(infos, "guardado"));
    EXPECT_EQ(SaveLoadManager::Path(), (fs::path(data.path()) / "Bird" / "Highscore.sav").string());
    auto bytes = engine::ReadFile(SaveLoadManager::Path());
    ASSERT_TRUE(bytes);
    // The length is passed because the record holds zero bytes, at which a plain C string would
    // end. The literal is split before dataScore because d and a are hex digits and would be taken
    // into the \x09 escape.
    const std::string expected("\x00\x01\x00\x00\x00\xFF\xFF\xFF\xFF\x01\x00\x00\x00\x00\x00\x00\x00"
                               "\x0C\x02\x00\x00\x00\x0Czumbalo_bird"
                               "\x05\x01\x00\x00\x00\x17Zumbalo.Nubo.PlayerData\x01\x00\x00\x00\x09"
                               "dataScore\x00\x08\x02\x00\x00\x00"
                               "\x2C\x01\x00\x00\x0B",
                               89);
    EXPECT_EQ(*bytes, expected);
    // Zeroed so that the 300 checked below can only have come from the file, and infos is emptied
    // so that its front line belongs to this Load.
    panel->valueMaxScore = 0;
    infos.clear();
    panel->Load();
    EXPECT_EQ(panel->valueMaxScore, 300);
    EXPECT_EQ(infos.front(), "cargado");
    EXPECT_TRUE(errors.empty());
}

TEST_F(BestScoreFile, NoFileGivesZeroWithTheErrorLine) {
    // A missing file replaces the 12 with zero, while an unreadable one, in the next test, leaves
    // the score as it was.
    panel->valueMaxScore = 12;
    panel->Load();
    EXPECT_EQ(panel->valueMaxScore, 0);
    EXPECT_TRUE(Logged(infos, "cargado"));
    EXPECT_EQ(errors, std::vector<std::string>{"File does not exist."});
}

TEST_F(BestScoreFile, AnUnreadableFileKeepsTheScoreAndIsMovedAsideWhole) {
    const std::string good =
        engine::serial::WriteInt32Record({"zumbalo_bird", "Zumbalo.Nubo.PlayerData", {{"dataScore", 9}}});
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Each entry breaks one thing: bytes cut off or added at the end, another class name, one
    // member too many or a wrong one, or no record at all.
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() - 3)},
        {"oversized", good + std::string(100000, 'x')},
        {"the raining-eggs class",
         engine::serial::WriteInt32Record({"zumbalo_eggs", "PlayerData", {{"dataScore", 9}}})},
        {"an extra member",
         engine::serial::WriteInt32Record({"x", "Zumbalo.Nubo.PlayerData", {{"dataScore", 9}, {"b", 1}}})},
        {"another member",
         engine::serial::WriteInt32Record({"x", "Zumbalo.Nubo.PlayerData", {{"score", 9}}})},
        {"not a record stream", "<PlayerData><dataScore>9</dataScore></PlayerData>"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Frees the first aside name. If the previous case's file were still there, this one would
        // go to the next free name and the check on Aside() would read old bytes.
        fs::remove(Aside());
        WriteRaw(c.bytes);
        errors.clear();
        panel->valueMaxScore = 41;
        panel->Load();
        EXPECT_EQ(panel->valueMaxScore, 41);
        EXPECT_FALSE(errors.empty());
        EXPECT_FALSE(engine::FileExists(SaveLoadManager::Path()));
        EXPECT_EQ(engine::ReadFile(Aside()), c.bytes);
    }
}

TEST_F(BestScoreFile, ASaveNeverWritesOverAFileItCannotRead) {
    WriteRaw("not a record");
    ASSERT_TRUE(engine::WriteFileAtomic(Aside(), "set aside before"));
    // Save has to move the unreadable file away before writing its own. The Load at the end proves
    // that 25 then reached the normal path.
    panel->valueMaxScore = 25;
    panel->Save();
    // The first name is taken, so the file goes beside it under the next.
    EXPECT_EQ(engine::ReadFile(Aside(".unreadable-2")), "not a record");
    EXPECT_EQ(engine::ReadFile(Aside()), "set aside before");
    panel->valueMaxScore = 0;
    panel->Load();
    EXPECT_EQ(panel->valueMaxScore, 25);
}

// The raining-eggs game keeps a file of the same name in its own folder; each game's record
// read by the other is refused, and neither score is lost.
TEST_F(BestScoreFile, TheRainingEggsFileAndThisOneAreRefusedByTheOtherGame) {
    auto* eggsPanel = world.CreateObject("EggsGameOver")->AddComponent<Zumbalo::Ovilo::PanelGameOver>();
    eggsPanel->valueMaxScore = 77;
    // The leading :: picks the eggs game's global class. The bare name means the bird's, through
    // the using declaration at the top.
    ASSERT_TRUE(::SaveLoadManager::SavePlayer(*eggsPanel));
    EXPECT_NE(::SaveLoadManager::Path(), SaveLoadManager::Path());
    const auto eggsBytes = engine::ReadFile(::SaveLoadManager::Path());
    ASSERT_TRUE(eggsBytes);

    WriteRaw(*eggsBytes);
    panel->valueMaxScore = 30;
    panel->Load();
    EXPECT_EQ(panel->valueMaxScore, 30);
    EXPECT_FALSE(errors.empty());
    EXPECT_EQ(engine::ReadFile(Aside()), eggsBytes);
    // Load has already emptied the path, so this Save writes a new bird record and leaves the
    // set-aside eggs file alone. That record is then copied over the eggs game's file for the
    // reverse check.
    panel->Save();
    EXPECT_EQ(engine::ReadFile(Aside()), eggsBytes);

    ASSERT_TRUE(
        engine::WriteFileAtomic(::SaveLoadManager::Path(), *engine::ReadFile(SaveLoadManager::Path())));
    EXPECT_FALSE(::SaveLoadManager::LoadScore());
}

}  // namespace
