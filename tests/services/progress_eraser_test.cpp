/*
 * Erases game progress from real files in the test's data folder and checks both what must go and
 * what must stay. The first tests call EraseGameProgress with lists of folders, files and settings
 * keys; later ones go through the parents' corner, where AskErase has to come before ConfirmErase.
 * Because the places to erase are given by name, two tests are about names and links that lead out
 * of the data folder. A table test of the corner's time text ends the file.
 */
#include <filesystem>
#include <fstream>

#include "services/parents/parents_corner.hpp"
#include "services/parents/parents_store.hpp"
#include "services/parents/progress_eraser.hpp"
#include "services/parents/screen_time.hpp"
#include "services/parents/sound_switches.hpp"
#include "tests/services/parents_fixture.hpp"
#include "tests/support/temp_folder.hpp"

using namespace zbtest;
namespace fs = std::filesystem;

namespace {

// A data folder as a family's phone would have it after some play.
class EraseTest : public ParentsTest {
  protected:
    void SetUp() override {
        ParentsTest::SetUp();
        Put("RainingEggs/Highscore.sav");
        Put("Bird/Highscore.sav");
        Put("Elevator/DataGame.xml");
        // The lists in Places name neither this file nor the skins folder below. They have to go
        // because they lie inside a game's folder.
        Put("Elevator/DataGame.xml.unreadable");
        Put("Runner/skins/extra.bin");
        Put("Highscore.sav");  // where the games saved before they had folders
        Put("DataGame.xml");
        Put("crashes/report-1.json");
        Put("analytics/events.jsonl");
        Put("zumbalo.log");
        Put("notes/Highscore.sav");  // not a game's folder
        // Of these settings only TopScore is listed in Places; the other three must survive the
        // erase.
        Store().SetInt("TopScore", 4200);
        Store().SetInt(parents::keys::kLimitMinutes, 30);
        Store().SetInt(parents::keys::kMusic, 0);
        Store().SetString("SomethingElse", "kept");
    }
    void Put(const std::string& relative) {
        const fs::path p = fs::path(dataFolder) / relative;
        fs::create_directories(p.parent_path());
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before the test goes on.
        std::ofstream(p) << "saved";
    }
    // fs::exists follows links, so a link whose target is gone counts as not there.
    bool Exists(const std::string& relative) const { return fs::exists(fs::path(dataFolder) / relative); }
    // The files carry a leading slash and the folders do not.
    static parents::GameProgressPlaces Places() {
        return {{"Cards", "Match3", "RainingEggs", "Elevator", "Bird", "Runner"},
                {"/Highscore.sav", "/DataGame.xml"},
                {"TopScore"}};
    }
};

TEST_F(EraseTest, EveryGamesSavedDataGoesAndNothingElse) {
    // The result is true although SetUp makes no Cards or Match3 folder: a listed folder that is
    // not there is no failure.
    EXPECT_TRUE(parents::EraseGameProgress(dataFolder, Places(), Store()));
    for (const char* gone : {"RainingEggs/Highscore.sav", "Bird/Highscore.sav", "Elevator/DataGame.xml",
                             "Elevator/DataGame.xml.unreadable", "Runner/skins", "Highscore.sav", "DataGame.xml"})
        EXPECT_FALSE(Exists(gone)) << gone;
    // The games' folders themselves are still there afterwards; it is what they held that goes.
    for (const char* kept : {"RainingEggs", "Elevator", "Runner", "crashes/report-1.json", "analytics/events.jsonl",
                             "zumbalo.log", "notes/Highscore.sav", "settings.json"})
        EXPECT_TRUE(Exists(kept)) << kept;
    EXPECT_FALSE(Store().HasKey("TopScore"));
    EXPECT_EQ(Store().GetInt(parents::keys::kLimitMinutes), 30);
    // The fallback is 1, so a lost key would read as 1 and could not pass for the stored 0.
    EXPECT_EQ(Store().GetInt(parents::keys::kMusic, 1), 0);
    EXPECT_EQ(Store().GetString("SomethingElse"), "kept");
    // What is in memory was written through: a restart reads the same.
    engine::StoredSettings again(SettingsFile());
    EXPECT_FALSE(again.HasKey("TopScore"));
    EXPECT_EQ(again.GetInt(parents::keys::kLimitMinutes), 30);
}

TEST_F(EraseTest, NamesThatReachOutsideTheDataFolderAreRefused) {
    testsupport::TempFolder outside;
    outside.Write("precious.txt", "mine");
    // The way from the data folder to the other one, in steps of "..", so that joining it to the
    // data folder would really reach precious.txt.
    const std::string up = fs::relative(outside.path(), dataFolder).string();
    // The names fail in different ways: some climb out with "..", "Bird/.." comes back to the data
    // folder itself, and "/crashes" stays inside but names a folder where a file is expected.
    parents::GameProgressPlaces places{{"..", up, "", "Bird/.."}, {"/../x", "/crashes", "/" + up + "/precious.txt"}, {}};
    EXPECT_FALSE(parents::EraseGameProgress(dataFolder, places, Store()));
    EXPECT_TRUE(fs::exists(fs::path(outside.path()) / "precious.txt"));
    EXPECT_TRUE(Exists("crashes/report-1.json")) << "a folder is never taken for a game's file";
    EXPECT_TRUE(Exists("Bird/Highscore.sav"));
    EXPECT_TRUE(LoggedContaining("refused"));
}

TEST_F(EraseTest, ALinkIsRemovedItselfAndWhatItLeadsToStays) {
    testsupport::TempFolder outside;
    outside.Write("precious.txt", "mine");
    outside.Write("Highscore.sav", "mine");
    const fs::path out(outside.path());
    fs::create_directory_symlink(out, fs::path(dataFolder) / "Cards");
    // The real file has to go first, because create_symlink fails when the name is already taken.
    fs::remove(fs::path(dataFolder) / "Highscore.sav");
    fs::create_symlink(out / "Highscore.sav", fs::path(dataFolder) / "Highscore.sav");
    fs::create_directory_symlink(out, fs::path(dataFolder) / "Runner" / "elsewhere");  // a link inside a folder
    EXPECT_TRUE(parents::EraseGameProgress(dataFolder, Places(), Store()));
    EXPECT_TRUE(fs::exists(out / "precious.txt"));
    EXPECT_TRUE(fs::exists(out / "Highscore.sav"));
    const fs::path cards = fs::path(dataFolder) / "Cards";
    EXPECT_FALSE(fs::is_symlink(cards));
    EXPECT_TRUE(fs::is_directory(cards)) << "the game's folder is there again, a real one";
    // symlink_status looks at the name itself without following it, so even a link left without
    // its target would count as still there.
    EXPECT_FALSE(fs::exists(fs::symlink_status(fs::path(dataFolder) / "Highscore.sav")));
    EXPECT_FALSE(Exists("Runner/elsewhere"));
}

TEST_F(EraseTest, AFailedEraseShowsItsOwnNoteNotTheGreenOne) {
    auto* root = world->CreateObject("Corner", nullptr, nullptr, false);
    auto* corner = root->AddComponent<ParentsCorner>();
    auto* confirm = world->CreateObject("EraseConfirm", root);
    auto* erased = world->CreateObject("ErasedNote", root);
    auto* failed = world->CreateObject("EraseFailedNote", root);
    corner->eraseConfirm = confirm;
    corner->erasedNote = erased;
    corner->eraseFailedNote = failed;
    corner->gameDataFolders = {"Bird", ".."};  // the second cannot be erased
    root->SetActive(false);
    world->Birth(*root);
    corner->Open();
    corner->AskErase();
    // One refused folder is enough for the failure note, even though the other folder is emptied.
    corner->ConfirmErase();
    EXPECT_FALSE(erased->activeSelf());
    EXPECT_TRUE(failed->activeSelf());
    EXPECT_FALSE(Exists("Bird/Highscore.sav")) << "what could be erased was";
    corner->gameDataFolders = {"Bird"};
    corner->AskErase();
    EXPECT_FALSE(failed->activeSelf()) << "asking again clears the last outcome";
    // Bird was emptied by the first try, and erasing it again still counts as a success.
    corner->ConfirmErase();
    EXPECT_TRUE(erased->activeSelf());
    EXPECT_FALSE(failed->activeSelf());
}

TEST_F(EraseTest, TheCornerErasesOnlyAfterTheConfirmation) {
    auto* root = world->CreateObject("Corner", nullptr, nullptr, false);
    auto* corner = root->AddComponent<ParentsCorner>();
    auto* confirm = world->CreateObject("EraseConfirm", root);
    corner->eraseConfirm = confirm;
    corner->gameDataFolders = Places().folders;
    corner->gameFiles = Places().files;
    corner->gameSettingsKeys = Places().settingsKeys;
    root->SetActive(false);
    world->Birth(*root);
    corner->Open();
    EXPECT_FALSE(confirm->activeSelf());
    // ConfirmErase without an AskErase before it must do nothing.
    corner->ConfirmErase();
    EXPECT_TRUE(Exists("Bird/Highscore.sav")) << "no confirmation was asked for";
    corner->AskErase();
    // Back also withdraws the question, so the ConfirmErase that follows is again one without a
    // question and erases nothing.
    corner->Back();
    EXPECT_FALSE(confirm->activeSelf());
    EXPECT_TRUE(root->activeSelf()) << "the back key closes the question first";
    corner->ConfirmErase();
    EXPECT_TRUE(Exists("Bird/Highscore.sav"));
    corner->AskErase();
    corner->ConfirmErase();
    EXPECT_FALSE(Exists("Bird/Highscore.sav"));
    EXPECT_FALSE(confirm->activeSelf());
    // With no question open, the same Back closes the corner.
    corner->Back();
    EXPECT_FALSE(root->activeSelf());
}

TEST(ParentsCornerText, MinutesAsThePlainFiguresShowThem) {
    struct Case {
        double seconds;
        const char* text;
    };
    // Seconds are cut down to whole minutes: 2730 s is 45 and a half minutes and reads "45 min".
    // Once there are hours, a minutes part of zero is left out, so 3600 s is "1 h". Negative time
    // reads as zero.
    for (const Case c : {Case{0, "0 min"}, Case{59.9, "0 min"}, Case{60, "1 min"}, Case{45 * 60 + 30, "45 min"},
                         Case{3600, "1 h"}, Case{2 * 3600 + 5 * 60, "2 h 5 min"}, Case{-5, "0 min"}})
        EXPECT_EQ(ParentsCorner::Minutes(c.seconds), c.text) << c.seconds;
}

}  // namespace
