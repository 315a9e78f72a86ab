/*
 * Tests how the best score is saved, loaded and protected from damage. Loading looks at the game's
 * own file first and falls back to a shared path when there is none. The result has three forms:
 * the score, zero when no usable record was found and nothing of the game's own was damaged, and
 * nullopt when the game's own file could not be accepted. The tests work on real files in a
 * temporary folder, with a valid 76-byte record that they cut or alter byte by byte.
 */
#include "engine/serial/best_score_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/atomic_file.hpp"
#include "engine/core/log.hpp"
#include "engine/serial/msnrbf.hpp"
#include "tests/support/temp_folder.hpp"

namespace engine::serial {
namespace {

std::string Record(const std::string& className, std::vector<std::pair<std::string, std::int32_t>> members) {
    return WriteInt32Record({"zumbalo_eggs", className, std::move(members)});
}

// A best of 50, as the game writes it. Byte offsets used below: 0 header record type, 1 root
// id, 22 library-name length, 40 class-name length, 45 a letter of "PlayerData", 55 member-name
// length, 56 its first letter, 66 primitive type, 75 message end.
const std::string kGood = Record("PlayerData", {{"dataScore", 50}});

// Takes a copy, so kGood stays intact for the other cases. Flipping bit 5 changes the case of a
// letter: at offset 56 the 'd' of "dataScore", 0x64, becomes 'D', 0x44. Flipping bit 0 at offset
// 66 turns type 8 into 9.
std::string FlipBit(std::string bytes, std::size_t at, int bit) {
    bytes[at] = static_cast<char>(bytes[at] ^ (1 << bit));
    return bytes;
}

std::string SetByte(std::string bytes, std::size_t at, int value) {
    bytes[at] = static_cast<char>(value);
    return bytes;
}

// Sorts the log by level while a test runs: errors in one list and every other level in infos. The
// listener captures this, so it has to be removed before the fixture is destroyed.
class BestScoreFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        logId = log::AddListener([this](log::Level level, std::string_view line) {
            (level == log::Level::Error ? errors : infos).emplace_back(line);
        });
    }
    void TearDown() override { log::RemoveListener(logId); }

    // The game's own file sits in a subfolder and the shared one directly in the temporary folder,
    // so the two can share a file name.
    BestScoreFile FileIn(const testsupport::TempFolder& folder) const {
        return {folder.path() + "/RainingEggs/Highscore.sav", "PlayerData", "zumbalo_eggs",
                folder.path() + "/Highscore.sav"};
    }
    // The marker text keeps a missing file distinct from an empty one, which is itself one of the
    // damaged cases.
    static std::string Bytes(const std::string& path) { return ReadFile(path).value_or("<missing>"); }

    std::vector<std::string> errors;
    std::vector<std::string> infos;
    int logId = 0;
};

TEST_F(BestScoreFileTest, SavesAndLoadsTheRecord) {
    testsupport::TempFolder folder;
    const BestScoreFile file = FileIn(folder);
    ASSERT_TRUE(SaveBestScore(file, 50));
    // Compares every byte, so a change of format fails here even if the reader would still accept
    // it. Nothing in the test creates the RainingEggs folder; the save does.
    EXPECT_EQ(Bytes(file.path), kGood);
    EXPECT_EQ(LoadBestScore(file), 50);
    EXPECT_TRUE(errors.empty());
}

TEST_F(BestScoreFileTest, NoFileAnywhereGivesZeroWithItsLogLine) {
    testsupport::TempFolder folder;
    // Zero and not nullopt: having no file is the normal first start, while nullopt is for a file
    // that exists and cannot be used.
    EXPECT_EQ(LoadBestScore(FileIn(folder)), 0);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "File does not exist.");
}

// Every damaged file is moved aside whole, so the best it held can still be recovered, and the
// next save writes a fresh file beside it.
TEST_F(BestScoreFileTest, ADamagedFileIsMovedAsideAndNeverReplaced) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string padded = kGood;
    // The length 10 is 0x0A; 0x8A 0x00 also decodes to 10, with a continuation bit and an empty
    // second byte. The explicit size of 2 is needed because the literal contains a zero byte.
    padded.replace(40, 1, std::string("\x8A\x00", 2));
    // Some cases are well-formed records that are not this game's: another class or an extra
    // member is treated like damage. Length 0x7F claims 127 bytes in a 76-byte file. Length 0x8C
    // has its continuation bit set, so it absorbs the following 'z' (0x7A) and becomes 12 + 122 *
    // 128 = 15628.
    const Case cases[] = {
        {"only its last byte missing", kGood.substr(0, kGood.size() - 1)},
        {"cut in the middle", kGood.substr(0, 38)},
        {"the header alone", kGood.substr(0, 17)},
        {"empty", ""},
        {"a flipped bit in the header", FlipBit(kGood, 0, 0)},
        {"a flipped bit in the root id", FlipBit(kGood, 1, 1)},
        {"a flipped bit in the class name", FlipBit(kGood, 45, 5)},
        {"a flipped bit in the member name", FlipBit(kGood, 56, 5)},
        {"a flipped bit in the member type", FlipBit(kGood, 66, 0)},
        {"a flipped bit in the message end", FlipBit(kGood, 75, 0)},
        {"a class-name length past the end", SetByte(kGood, 40, 0x7F)},
        {"a library-name length that runs on", SetByte(kGood, 22, 0x8C)},
        {"an empty member name", SetByte(kGood, 55, 0)},
        {"a padded length", padded},
        {"the bird's class", Record("Zumbalo.Nubo.PlayerData", {{"dataScore", 50}})},
        {"another class", Record("HighScore", {{"dataScore", 50}})},
        {"an extra member", Record("PlayerData", {{"dataScore", 50}, {"coins", 3}})},
        {"bytes after the end", kGood + '\x0B'},
        {"far too long", kGood + std::string(70000, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempFolder folder;
        const BestScoreFile file = FileIn(folder);
        const std::string& original = c.bytes;
        folder.Write("RainingEggs/Highscore.sav", original);
        // SetUp runs once for the whole loop, so errors from the previous case must be cleared
        // here.
        errors.clear();

        EXPECT_EQ(LoadBestScore(file), std::nullopt);
        EXPECT_FALSE(errors.empty());
        EXPECT_FALSE(FileExists(file.path));
        // The kept copy must match byte for byte, including the empty case, since it is what a
        // recovery would start from.
        EXPECT_EQ(Bytes(file.path + ".unreadable"), original);

        // The game goes on and saves its next best beside the kept copy.
        ASSERT_TRUE(SaveBestScore(file, 2));
        EXPECT_EQ(LoadBestScore(file), 2);
        EXPECT_EQ(Bytes(file.path + ".unreadable"), original);
    }
}

TEST_F(BestScoreFileTest, ASecondDamagedFileDoesNotReplaceTheFirstCopy) {
    testsupport::TempFolder folder;
    const BestScoreFile file = FileIn(folder);
    const std::string first = kGood.substr(0, 30);
    folder.Write("RainingEggs/Highscore.sav", first);
    EXPECT_EQ(LoadBestScore(file), std::nullopt);
    folder.Write("RainingEggs/Highscore.sav", "junk");
    EXPECT_EQ(LoadBestScore(file), std::nullopt);
    // The name ".unreadable" is already taken by the first copy, so the second one gets "-2" and
    // both survive.
    EXPECT_EQ(Bytes(file.path + ".unreadable"), first);
    EXPECT_EQ(Bytes(file.path + ".unreadable-2"), "junk");
}

// The shared place is read while the game has no file of its own, and only for this game's
// class; it is never changed.
TEST_F(BestScoreFileTest, TheSharedPlaceIsTakenOnceAndLeftAsItIs) {
    struct Case {
        const char* what;
        std::string own;  // empty: no file of its own
        std::string shared;
        std::int32_t loaded;
        bool ownAfterwards;
    };
    // Only a shared record with this game's class is taken over, and loading it also creates the
    // own file. Another class or a damaged shared file counts as no record and gives 0. In the
    // last row both files are valid and the own 30 wins over the shared 50.
    const Case cases[] = {
        {"this game's record", "", Record("PlayerData", {{"dataScore", 50}}), 50, true},
        {"the bird's record", "", Record("Zumbalo.Nubo.PlayerData", {{"dataScore", 50}}), 0, false},
        {"a damaged file", "", kGood.substr(0, 40), 0, false},
        {"an own file first", Record("PlayerData", {{"dataScore", 30}}), kGood, 30, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempFolder folder;
        const BestScoreFile file = FileIn(folder);
        if (!c.own.empty()) folder.Write("RainingEggs/Highscore.sav", c.own);
        folder.Write("Highscore.sav", c.shared);
        errors.clear();

        EXPECT_EQ(LoadBestScore(file), c.loaded);
        EXPECT_EQ(Bytes(file.sharedPath), c.shared);
        // A damaged shared file is not moved aside, unlike a damaged file of the game's own.
        EXPECT_FALSE(FileExists(file.sharedPath + ".unreadable"));
        EXPECT_EQ(FileExists(file.path), c.ownAfterwards);
        // Only the last error is compared, because a refused shared file may log its own error
        // before this line.
        const bool missingLogged = !errors.empty() && errors.back() == "File does not exist.";
        EXPECT_EQ(missingLogged, !c.ownAfterwards);
    }
}

TEST_F(BestScoreFileTest, TheSharedPlaceIsNotReadAgainOnceTheGameHasItsOwnFile) {
    testsupport::TempFolder folder;
    const BestScoreFile file = FileIn(folder);
    folder.Write("Highscore.sav", kGood);
    EXPECT_EQ(LoadBestScore(file), 50);
    // The first load has already copied the shared record, so the own file exists before anything
    // is saved.
    EXPECT_EQ(Bytes(file.path), kGood);
    ASSERT_TRUE(SaveBestScore(file, 60));
    folder.Write("Highscore.sav", Record("PlayerData", {{"dataScore", 90}}));
    // The shared 90 is higher and still ignored: the own file decides by existing, not by its
    // score.
    EXPECT_EQ(LoadBestScore(file), 60);
}

TEST_F(BestScoreFileTest, ASaveThatCannotBeWrittenSaysSo) {
    testsupport::TempFolder folder;
    // A plain file occupies the folder's name, so the folder cannot be created and the save has to
    // fail.
    folder.Write("RainingEggs", "a file where the folder should be");
    EXPECT_FALSE(SaveBestScore(FileIn(folder), 5));
    EXPECT_FALSE(errors.empty());
}

}  // namespace
}  // namespace engine::serial
