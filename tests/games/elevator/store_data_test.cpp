/*
 * Tests the store and the saved record through a loaded scene: prices, ownership, choosing a skin,
 * and reading and writing the XML document. The tests drive the scene's components directly, then
 * compare the state in memory with the document on disk. A saved state is prepared by writing the
 * document before Load, because the record is read while the scene loads; a later visit is played
 * by unloading the scene and loading it again. Diamonds sit in two counters, one for play and one
 * for the store: opening the store copies play's count into it, and returning to the start panel
 * copies it back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/atomic_file.hpp"
#include "tests/games/elevator/elevator_fixture.hpp"

namespace elevator_test {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps carriage returns and zero bytes as they are, so contents can be compared byte
// for byte. A file that cannot be opened gives an empty string.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The closing tag follows the fields directly, so each caller supplies its own indentation and the
// last line end.
std::string Document(const std::string& fields) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Datos "
           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n" +
           fields + "</Datos>";
}

// Catches the app log's error lines.
class ErrorLines {
  public:
    // The listener holds a pointer to this object, so the object must stay in place until the
    // destructor removes the listener. The text arrives as a view and is copied into lines, since
    // the view need not outlive the call.
    ErrorLines() {
        id_ = engine::log::AddListener([this](engine::log::Level level, std::string_view text) {
            if (level == engine::log::Level::Error) lines.emplace_back(text);
        });
    }
    ~ErrorLines() { engine::log::RemoveListener(id_); }
    std::vector<std::string> lines;

  private:
    int id_ = 0;
};

class StoreAndData : public ElevatorScene {
  protected:
    // The folder is created first because an output stream does not create one. Binary mode leaves
    // line ends and zero bytes unchanged, and the temporary stream closes at the end of the
    // statement, so the file is complete before a Load that follows.
    void WriteDocument(const std::string& text) const {
        fs::create_directories(fs::path(DocumentPath()).parent_path());
        std::ofstream(DocumentPath(), std::ios::binary) << text;
    }
    // Pointers taken from the scene before this call must not be used after it; tests look their
    // components up again. A failed load returns from this helper only, and the calling test goes
    // on.
    void Reload() {
        world.UnloadSceneAsync("Elevator");
        world.FlushEndOfFrame();
        ASSERT_NE(Load(), nullptr);
    }
    // Opens the store with this many diamonds from play.
    void OpenStore(int diamondsInPlay) {
        // The count is set before the store opens, because opening is the moment the store takes
        // it over.
        diamonds()->SetCountDiamond(diamondsInPlay);
        manager()->EnableStore();
        world.Tick(kStep);
    }
    GameObject* yes() const { return store()->SkinBuyYes(); }
    GameObject* no() const { return store()->SkinBuyNo(); }
    // The flags come in the order the skins are found, so position i stands for skin i only while
    // the scene keeps its skins in index order.
    std::vector<bool> Owned() const {
        std::vector<bool> out;
        for (BuyPlayer* b : FindAll<BuyPlayer>()) out.push_back(b->Buy());
        return out;
    }
    // The check is not fatal because gtest's ASSERT macros cannot be used in a function that
    // returns a value. After a failed read the caller still gets a record, and the test is marked
    // as failed.
    PlayerData Saved() const {
        PlayerData d;
        std::string error;
        EXPECT_TRUE(PlayerDataFormat().Read(Slurp(DocumentPath()), d, error)) << error;
        return d;
    }
};

TEST_F(StoreAndData, AFirstVisitOwnsSkinZeroAndNothingElse) {
    ASSERT_NE(Load(), nullptr);
    // Loading alone must not create a document; this is checked before anything in the test could
    // save.
    EXPECT_FALSE(fs::exists(DocumentPath()));
    EXPECT_EQ(Find<GameOver>()->ValueMaxScore(), 0);
    EXPECT_EQ(store()->CountDiamondsStore(), 0);
    EXPECT_EQ(diamonds()->CountDiamond(), 0);
    // Ownership is held twice, in the skins and in the record that gets saved, and both must agree
    // from the start.
    EXPECT_EQ(Owned(), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(saveLoad()->Data().buyPlayers, (std::vector<bool>{true, false, false, false}));
    // The store shows skin 0 as owned.
    OpenStore(0);
    EXPECT_EQ(skin(0)->ImageFrameBuy()->sprite.path, "frame_owned");
    EXPECT_EQ(skin(1)->ImageFrameBuy()->sprite.path, "frame_sale");
}

TEST_F(StoreAndData, ASkinCostsFiftyAndFiftyAreNeeded) {
    struct Case {
        int diamonds;
        bool bought;
        int left;
    };
    // 49 is one short of the price, 50 is exactly enough and leaves 0, and 120 leaves 120 - 50 =
    // 70.
    for (const Case& c : std::vector<Case>{{49, false, 49}, {50, true, 0}, {120, true, 70}}) {
        // The first pass has no scene loaded yet, so there is nothing to unload.
        if (world.GetScene("Elevator")) {
            world.UnloadSceneAsync("Elevator");
            world.FlushEndOfFrame();
        }
        // Without this, the skin bought with 50 diamonds would already be owned in the 120 case,
        // and the purchase would leave 120 instead of 70.
        fs::remove(DocumentPath());
        ASSERT_NE(Load(), nullptr);
        OpenStore(c.diamonds);
        skin(1)->Purchase();
        EXPECT_EQ(skin(1)->Buy(), c.bought) << c.diamonds;
        EXPECT_EQ(store()->CountDiamondsStore(), c.left) << c.diamonds;
        EXPECT_EQ(yes()->activeSelf(), c.bought) << c.diamonds;
        EXPECT_EQ(no()->activeSelf(), !c.bought) << c.diamonds;
        EXPECT_EQ(skin(1)->ImageFrameBuy()->sprite.path, c.bought ? "frame_owned" : "frame_sale")
            << c.diamonds;
        // A purchase is written at once; a refused one writes nothing.
        EXPECT_EQ(fs::exists(DocumentPath()), c.bought) << c.diamonds;
        if (c.bought) {
            EXPECT_EQ(Saved().buyPlayers, (std::vector<bool>{true, true, false, false}));
        }
        // The diamonds spent reach play when the store closes.
        manager()->EnableStart();
        EXPECT_EQ(diamonds()->CountDiamond(), c.left) << c.diamonds;
    }
}

TEST_F(StoreAndData, BuyingASkinAlreadyOwnedDoesNothingAtAll) {
    ASSERT_NE(Load(), nullptr);
    OpenStore(80);
    skin(0)->Purchase();
    EXPECT_EQ(store()->CountDiamondsStore(), 80);
    EXPECT_FALSE(yes()->activeSelf());
    EXPECT_FALSE(no()->activeSelf());
    // With no document on disk, the tap on an owned skin did not even trigger a save.
    EXPECT_FALSE(fs::exists(DocumentPath()));
    // A double tap on a skin bought by the first tap.
    skin(2)->Purchase();
    // The yes panel is hidden between the two taps, so a second purchase that showed it again
    // would be noticed.
    store()->DisableSkyBuy(yes());
    skin(2)->Purchase();
    // 80 - 50 = 30: the second tap charged nothing.
    EXPECT_EQ(store()->CountDiamondsStore(), 30);
    EXPECT_FALSE(yes()->activeSelf());
}

TEST_F(StoreAndData, ChoosingASkinPlaysItsHighlightAndDressesThePlayer) {
    ASSERT_NE(Load(), nullptr);
    OpenStore(60);
    Image* playerImage = player()->PlayerImage();
    // The chooser's first start: skin 0 in use, its highlight playing.
    EXPECT_EQ(playerImage->sprite.path, "skin_0");
    EXPECT_TRUE(skin(0)->HighlightTween()->isPlaying());

    // Skin 3 has not been bought, so selecting it must leave both the player's image and the
    // running highlight alone.
    skin(3)->IsSelected();
    world.Tick(kStep);
    EXPECT_EQ(playerImage->sprite.path, "skin_0") << "skin 3 is not bought";
    EXPECT_TRUE(skin(0)->HighlightTween()->isPlaying());

    skin(3)->Purchase();
    skin(3)->IsSelected();
    // The time run here applies the choice and also lets the highlight enlarge the skin, which the
    // restart check further down depends on.
    Run(0.2);
    EXPECT_EQ(playerImage->sprite.path, "skin_3");
    EXPECT_TRUE(skin(3)->HighlightTween()->isPlaying());
    EXPECT_FALSE(skin(0)->HighlightTween()->isPlaying());
    EXPECT_FLOAT_EQ(skin(0)->transform().localScale().x, 1) << "rewound to the start";
    // After a choice no entry's flag is set.
    for (BuyPlayer* b : FindAll<BuyPlayer>()) EXPECT_FALSE(b->PlayerSelected());

    // Choosing it again restarts its highlight from the beginning.
    const float grown = skin(3)->transform().localScale().x;
    // If the skin had not grown, finding a scale of 1 after the second choice would prove nothing.
    EXPECT_GT(grown, 1);
    skin(3)->IsSelected();
    // There is no tick between the choice and this check: the rewind happens inside the call.
    EXPECT_FLOAT_EQ(skin(3)->transform().localScale().x, 1);

    // The player keeps the skin once the store is closed, and the next game shows it.
    manager()->EnableStart();
    manager()->EnableGame();
    world.Tick(kStep);
    EXPECT_EQ(playerImage->sprite.path, "skin_3");
}

TEST_F(StoreAndData, TheStoreTakesTheDiamondsOfPlayAndGivesThemBack) {
    ASSERT_NE(Load(), nullptr);
    OpenStore(7);
    EXPECT_EQ(store()->CountDiamondsStore(), 7);
    Frames(1);
    EXPECT_EQ(store()->coin->text, "7");
    // The counters are given different values on purpose. Ending with 3, and not 99 or 102, shows
    // that closing the store replaces play's count with the store's and does not add to it.
    store()->SetCountDiamondsStore(3);
    diamonds()->SetCountDiamond(99);
    manager()->EnableStart();
    EXPECT_EQ(diamonds()->CountDiamond(), 3);
}

TEST_F(StoreAndData, TheSavedDocumentIsExactlyTheRecord) {
    ASSERT_NE(Load(), nullptr);
    Find<GameOver>()->SetValueMaxScore(1250);
    // 173 - 50 leaves the 123 diamonds expected in the document.
    OpenStore(173);
    skin(2)->Purchase();
    // The store is closed before SaveDiamond, so play's counter already holds the 123 that remain.
    manager()->EnableStart();
    dataGame()->SaveScore();
    dataGame()->SaveDiamond();
    // Music is on in a new record, so one click turns it off, and the click itself saves.
    Find<Settings>()->ClickButtonMusic();
    // The comparison is byte for byte: two-space indents, the order of the elements and no line
    // end after the closing tag are all part of the format.
    EXPECT_EQ(Slurp(DocumentPath()),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<Datos xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
              "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
              "  <score>1250</score>\n"
              "  <diamond>123</diamond>\n"
              "  <buyPlayers>\n"
              "    <boolean>true</boolean>\n"
              "    <boolean>false</boolean>\n"
              "    <boolean>true</boolean>\n"
              "    <boolean>false</boolean>\n"
              "  </buyPlayers>\n"
              "  <sound>true</sound>\n"
              "  <music>false</music>\n"
              "</Datos>");
}

TEST_F(StoreAndData, WhatWasSavedIsThereOnTheNextVisit) {
    ASSERT_NE(Load(), nullptr);
    Find<GameOver>()->SetValueMaxScore(300);
    dataGame()->SaveScore();
    OpenStore(120);
    skin(1)->Purchase();
    manager()->EnableStart();
    dataGame()->SaveDiamond();
    // One click turns the sound off and leaves the music switch as it was, so the checks after the
    // reload can tell the two apart.
    Find<Settings>()->ClickButtonSound();

    Reload();
    EXPECT_EQ(Find<GameOver>()->ValueMaxScore(), 300);
    EXPECT_EQ(store()->CountDiamondsStore(), 70);
    // The loaded diamonds reach play when the start panel turns the store off.
    EXPECT_EQ(diamonds()->CountDiamond(), 70);
    EXPECT_EQ(Owned(), (std::vector<bool>{true, true, false, false}));
    auto* sounds = Find<Sounds>();
    EXPECT_FALSE(sounds->ValidateClickSound());
    EXPECT_TRUE(sounds->ValidateClickMusic());
    // The sound switch mutes the effects and leaves the music source unmuted.
    EXPECT_TRUE(sounds->obstacleAudio->mute);
    EXPECT_FALSE(sounds->musicSounds->mute);
    EXPECT_EQ(Find<Settings>()->imageSound->sprite.path, "sound_off");
}

TEST_F(StoreAndData, MusicSwitchedOffStaysOffOnTheNextVisit) {
    ASSERT_NE(Load(), nullptr);
    auto* sounds = Find<Sounds>();
    EXPECT_TRUE(sounds->musicSounds->isPlaying());
    Find<Settings>()->ClickButtonMusic();
    EXPECT_FALSE(sounds->musicSounds->isPlaying());
    EXPECT_EQ(Find<Settings>()->imageMusic->sprite.path, "music_off");
    EXPECT_FALSE(Saved().music);
    Reload();
    // The reload replaced the scene, so the earlier pointer is stale and the component is looked
    // up again.
    sounds = Find<Sounds>();
    EXPECT_FALSE(sounds->ValidateClickMusic());
    EXPECT_FALSE(sounds->musicSounds->isPlaying()) << "the flag is loaded before the music starts";
    EXPECT_EQ(Find<Settings>()->imageMusic->sprite.path, "music_off");
    Find<Settings>()->ClickButtonMusic();
    EXPECT_TRUE(sounds->musicSounds->isPlaying());
    EXPECT_TRUE(Saved().music);
}

TEST_F(StoreAndData, ADocumentWithOnlyTheScoreAndDiamondsKeepsTheRestOfANewRecord) {
    // A missing skin list differs from a missing document: without a document skin 0 is owned,
    // while a document that lacks the list owns no skin. The two switches, also left out, stay on.
    WriteDocument(Document("  <score>40</score>\n  <diamond>7</diamond>\n"));
    ASSERT_NE(Load(), nullptr);
    EXPECT_EQ(Find<GameOver>()->ValueMaxScore(), 40);
    EXPECT_EQ(diamonds()->CountDiamond(), 7);
    // The loaded record is a new one: skin 0 is not marked bought by it.
    EXPECT_EQ(Owned(), (std::vector<bool>{false, false, false, false}));
    EXPECT_TRUE(Find<Sounds>()->ValidateClickMusic());
    EXPECT_TRUE(Find<Sounds>()->ValidateClickSound());
}

TEST_F(StoreAndData, ADocumentOfTheRunnerGivesItsScoreSkinsAndSwitchesButNoDiamonds) {
    // The coin element is passed over and does not make the document unreadable. Since there is no
    // diamond element, the count stays at 0 and the 300 coins are not converted.
    WriteDocument(
        Document("  <score>90</score>\n  <coin>300</coin>\n  <buyPlayers>\n    <boolean>true</boolean>\n"
                 "    <boolean>false</boolean>\n    <boolean>false</boolean>\n    <boolean>true</boolean>\n  "
                 "</buyPlayers>\n"
                 "  <sound>true</sound>\n  <music>false</music>\n"));
    ASSERT_NE(Load(), nullptr);
    EXPECT_EQ(Find<GameOver>()->ValueMaxScore(), 90);
    EXPECT_EQ(diamonds()->CountDiamond(), 0);
    EXPECT_EQ(Owned(), (std::vector<bool>{true, false, false, true}));
    EXPECT_FALSE(Find<Sounds>()->ValidateClickMusic());
}

TEST_F(StoreAndData, AShorterListOfSkinsOwnsNoneOfThoseItLeavesOutAndGrowsWhenOneIsBought) {
    // One entry for four skins: the others read as not owned. The 60 diamonds cover the price of
    // skin 3, and saving that purchase extends the list to four entries, with false for skins 1
    // and 2.
    WriteDocument(
        Document("  <diamond>60</diamond>\n  <buyPlayers>\n    <boolean>true</boolean>\n  </buyPlayers>\n"));
    ASSERT_NE(Load(), nullptr);
    EXPECT_EQ(Owned(), (std::vector<bool>{true, false, false, false}));
    OpenStore(diamonds()->CountDiamond());
    skin(3)->Purchase();
    EXPECT_EQ(Saved().buyPlayers, (std::vector<bool>{true, false, false, true}));
}

TEST_F(StoreAndData, AnUnreadableDocumentIsMovedAsideAndNothingInMemoryChanges) {
    const std::string whole = Document("  <score>40</score>\n  <diamond>7</diamond>\n");
    // Cutting 20 characters removes the closing root tag (8), the diamond's closing tag with its
    // line end (11) and the digit 7, so the XML ends inside an open element. The binary case
    // passes its length of 10 because it begins with a zero byte, at which a plain C string would
    // end. The oversized case is well formed, so its length is what gets it refused.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"truncated", whole.substr(0, whole.size() - 20)},
        {"a binary best-score file", std::string("\0\1\0\0\0\xFF\xFF\xFF\xFF\1", 10)},
        {"a record of another class", "<Highscore><dataScore>5</dataScore></Highscore>"},
        {"a word where a number belongs", Document("  <score>lots</score>\n")},
        {"oversized", Document("<!--" + std::string(70000, 'x') + "-->")},
    };
    for (const auto& [what, text] : cases) {
        if (world.GetScene("Elevator")) {
            world.UnloadSceneAsync("Elevator");
            world.FlushEndOfFrame();
        }
        // Clears everything two levels above the document, including the copy set aside by the
        // previous case, which could otherwise satisfy the checks below. That folder must exist
        // already, since the iterator throws on a missing one.
        for (const auto& e : fs::directory_iterator(fs::path(DocumentPath()).parent_path().parent_path()))
            fs::remove_all(e.path());
        WriteDocument(text);
        // Listening starts before Load because the error is logged while the document is read. A
        // new listener for each case keeps the counts apart.
        ErrorLines errors;
        ASSERT_NE(Load(), nullptr) << what;
        // The values of a first visit, and one line that says what happened.
        EXPECT_EQ(Find<GameOver>()->ValueMaxScore(), 0) << what;
        EXPECT_EQ(diamonds()->CountDiamond(), 0) << what;
        EXPECT_EQ(Owned(), (std::vector<bool>{true, false, false, false})) << what;
        EXPECT_EQ(saveLoad()->Data().buyPlayers, (std::vector<bool>{true, false, false, false})) << what;
        std::size_t mentions = 0;
        for (const auto& line : errors.lines)
            if (line.find("DataGame.xml") != std::string::npos &&
                line.find("unreadable") != std::string::npos)
                ++mentions;
        EXPECT_EQ(mentions, 1u) << what;
        // What the document held is kept beside it; the next save starts a new one.
        EXPECT_FALSE(fs::exists(DocumentPath())) << what;
        ASSERT_TRUE(fs::exists(DocumentPath() + ".unreadable")) << what;
        EXPECT_EQ(Slurp(DocumentPath() + ".unreadable"), text) << what;
        dataGame()->SaveScore();
        // Reading the score back, even as 0, shows that the save produced a readable document in
        // place of the one moved away.
        EXPECT_EQ(Saved().score, 0) << what;
        EXPECT_EQ(Slurp(DocumentPath() + ".unreadable"), text) << what;
    }
}

TEST_F(StoreAndData, ADocumentWithAByteOrderMarkAndCrlfLineEndsLoads) {
    // These three bytes are the UTF-8 byte order mark, placed ahead of the XML declaration.
    std::string text = "\xEF\xBB\xBF";
    for (char c : Document(
             "  <score>12</score>\n  <diamond>55</diamond>\n  <buyPlayers>\n    <boolean>true</boolean>\n"
             "    <boolean>true</boolean>\n  </buyPlayers>\n  <sound>false</sound>\n")) {
        // A carriage return goes in before each line feed, so the declaration, the root and the
        // fields all end their lines with CRLF.
        if (c == '\n') text += '\r';
        text += c;
    }
    WriteDocument(text);
    ASSERT_NE(Load(), nullptr);
    EXPECT_EQ(Find<GameOver>()->ValueMaxScore(), 12);
    EXPECT_EQ(diamonds()->CountDiamond(), 55);
    EXPECT_EQ(Owned(), (std::vector<bool>{true, true, false, false}));
    EXPECT_FALSE(Find<Sounds>()->ValidateClickSound());
}

}  // namespace
}  // namespace elevator_test
