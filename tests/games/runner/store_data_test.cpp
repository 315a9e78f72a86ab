/*
 * Exercises the way coins, skins, switches and the best score travel between live components, the
 * static SaveLoadManager::data and the XML document on disk. Typically a test writes a document or
 * leaves none, lets StartData load it, drives the store or the settings panel, and compares
 * component state or the document parsed again. Wiring must be complete before DataGame is
 * activated, because activation runs the loads, and Sounds must follow DataGame so that the loaded
 * switch decides whether music starts. A second visit is imitated inside one test by resetting the
 * static record and switching both objects off and on.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.hpp"
#include "engine/fx/tween_animation.hpp"
#include "games/runner/store.hpp"
#include "tests/games/runner/runner_field.hpp"

namespace runnertest {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
// string, not an error.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Wraps the given elements in the XML declaration and the Datos root. The text goes in unescaped,
// so a caller can also place broken values there on purpose.
std::string Document(const std::string& fields) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Datos "
           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n" +
           fields + "</Datos>";
}

// Builds a boolean list as literal text, independent of WritePlayerData: {true, false} becomes
// <boolean>true</boolean><boolean>false</boolean>.
std::string Flags(std::initializer_list<bool> flags) {
    std::string out;
    for (bool f : flags) out += std::string("<boolean>") + (f ? "true" : "false") + "</boolean>";
    return out;
}

// Catches the app log's error lines.
class ErrorLines {
  public:
    // The listener captures this, so the object has to stay where it was made until its destructor
    // runs. The text arrives as a view and is copied into an owned string.
    ErrorLines() {
        id_ = engine::log::AddListener([this](engine::log::Level level, std::string_view text) {
            if (level == engine::log::Level::Error) lines.emplace_back(text);
        });
    }
    // Without the removal, the next log line would call into a destroyed object.
    ~ErrorLines() { engine::log::RemoveListener(id_); }
    std::vector<std::string> lines;

  private:
    int id_ = 0;
};

// The store with its four skins, the settings panel and DataGame, built as the scene holds them:
// DataGame comes before Sounds, so the music switch is loaded before the music starts.
class StoreAndData : public RunnerField {
  protected:
    void SetUp() override {
        RunnerField::SetUp();
        // The base SetUp ends with Sounds switched on. It is switched off again and the music
        // stopped, so StartData can load the saved switch before Sounds comes up.
        sounds->gameObject().SetActive(false);
        music->Stop();
        store = screens[kStore]->AddComponent<Store>();
        screens[kStore]->AddComponent<Image>();
        store->countCoins = counter;
        store->tobal = mover;
        store->coin = world.CreateObject("Coins", screens[kStore])->AddComponent<Text>();
        yes = world.CreateObject("Yes", screens[kStore]);
        no = world.CreateObject("No", screens[kStore]);
        yes->SetActive(false);
        no->SetActive(false);
        store->skinBuyYes = yes;
        store->skinBuyNo = no;
        for (int i = 0; i < 4; ++i) {
            // The frame image sits on the entry and the skin's picture on a child. Buying changes
            // the frame to frame_owned.svg, while choosing hands on the child's sprite.
            GameObject* entry = world.CreateObject("Skin" + std::to_string(i), screens[kStore]);
            entry->AddComponent<Image>()->sprite = engine::Sprite{"frame_sale.svg"};
            GameObject* picture = world.CreateObject("Picture", entry);
            picture->AddComponent<Image>()->sprite = engine::Sprite{"skin_" + std::to_string(i) + ".svg"};
            auto* tween = picture->AddComponent<engine::fx::TweenAnimation>();
            tween->autoPlay = false;
            auto* b = entry->AddComponent<BuyPlayer>();
            b->store = store;
            // The index equals the skin's place in skins and in store->buyPlayers, and the saved
            // flag lists are compared by that same position.
            b->indexPlayer = i;
            b->buyYes = engine::Sprite{"frame_owned.svg"};
            skins.push_back(b);
            store->buyPlayers.push_back(b);
        }
        settingsPanel = screens[kSettings]->AddComponent<PanelSettings>();
        settingsPanel->sounds = sounds;
        settingsPanel->spriteEnableMusic = engine::Sprite{"music_on.svg"};
        settingsPanel->spriteDisableMusic = engine::Sprite{"music_off.svg"};
        settingsPanel->spriteEnableSound = engine::Sprite{"sound_on.svg"};
        settingsPanel->spriteDisableSound = engine::Sprite{"sound_off.svg"};
        settingsPanel->imageMusic = world.CreateObject("Music", screens[kSettings])->AddComponent<Image>();
        settingsPanel->imageSound = world.CreateObject("Effects", screens[kSettings])->AddComponent<Image>();
        counter->count = 7;  // the scene's start value, replaced by the saved coins
    }

    // DataGame on an object of its own; showing it runs its create and enable loads.
    void StartData() {
        GameObject* o = world.CreateObject("Data", root);
        // Off while the references are set, as switching it on runs loads that write into the
        // counter, the panels and the skins.
        o->SetActive(false);
        data = o->AddComponent<DataGame>();
        data->countCoins = counter;
        data->store = store;
        data->panelGameOver = gameOver;
        data->panelSettings = settingsPanel;
        data->sounds = sounds;
        // The panel and the skins point back to DataGame, since a flipped switch or a purchase is
        // saved through it.
        settingsPanel->dataGame = data;
        for (BuyPlayer* b : skins) b->dataGame = data;
        o->SetActive(true);
        // Comes after DataGame is on, so a saved "music off" is in force before the music would
        // start.
        sounds->gameObject().SetActive(true);
    }
    // Sets the purse after loading, so it overrides the loaded coins in the counter but not in the
    // saved record. The tick gives the store one update to show its state.
    void OpenStore(int coins) {
        counter->count = coins;
        manager->EnableStart();
        manager->EnableStore();
        world.Tick(kStep);
    }
    void WriteDocument(const std::string& text) const {
        // A fresh data folder need not contain the scene's folder yet, and ofstream does not
        // create directories.
        fs::create_directories(fs::path(SaveLoadManager::Path()).parent_path());
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement and can be read straight away.
        std::ofstream(SaveLoadManager::Path(), std::ios::binary) << text;
    }
    // Parses the file on disk instead of looking at SaveLoadManager::data, so it proves that a
    // save was written. A parse failure marks the test failed but still returns the record.
    PlayerData Saved() const {
        PlayerData d;
        std::string error;
        EXPECT_TRUE(ReadPlayerData(Slurp(SaveLoadManager::Path()), d, error)) << error;
        return d;
    }
    // Takes ownership from the skins themselves, which shows that the loaded list reached them and
    // not just the record.
    std::vector<bool> Owned() const {
        std::vector<bool> out;
        for (BuyPlayer* b : skins) out.push_back(b->buy);
        return out;
    }

    Store* store = nullptr;
    GameObject* yes = nullptr;
    GameObject* no = nullptr;
    std::vector<BuyPlayer*> skins;
    PanelSettings* settingsPanel = nullptr;
    // Null until StartData, and after repeated calls it names the newest one.
    DataGame* data = nullptr;
};

// --- first visit and the document's place ----------------------------------------------------

TEST_F(StoreAndData, AFirstVisitStartsWithNothingButSkinZeroAndWritesNoDocument) {
    StartData();
    EXPECT_EQ(gameOver->valueMaxScore, 0);
    // The counter held 7 before, so 0 shows that the empty record was applied even though no
    // document exists.
    EXPECT_EQ(counter->count, 0);
    EXPECT_EQ(Owned(), (std::vector<bool>{true, false, false, false}));
    // Loading must not create the file; it appears with the first save.
    EXPECT_FALSE(fs::exists(SaveLoadManager::Path()));
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(settingsPanel->imageMusic->sprite, settingsPanel->spriteEnableMusic);
}

TEST_F(StoreAndData, TheDocumentLivesInTheRunnersOwnFolderApartFromTheElevators) {
    EXPECT_EQ(SaveLoadManager::Path(), engine::paths::SceneDataFolder("Runner") + "/DataGame.xml");
    EXPECT_NE(SaveLoadManager::Path(), engine::paths::SceneDataFolder("Elevator") + "/DataGame.xml");
}

// --- purchase --------------------------------------------------------------------------------

TEST_F(StoreAndData, ASkinNeedsFiftyCoinsInThePurseAndCostsTen) {
    struct Case {
        int coins;
        bool bought;
        int left;
    };
    // Having enough and paying are separate numbers: 49 is refused and kept, 50 is accepted and
    // leaves 50 - 10 = 40, 51 leaves 41.
    const Case cases[] = {{49, false, 49}, {50, true, 40}, {51, true, 41}, {0, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        StartData();
        OpenStore(c.coins);
        skins[2]->Purchase();
        EXPECT_EQ(skins[2]->buy, c.bought);
        EXPECT_EQ(counter->count, c.left);
        EXPECT_EQ(yes->activeSelf(), c.bought);
        EXPECT_EQ(no->activeSelf(), !c.bought);
        EXPECT_EQ(skins[2]->thisBuyPlayer->sprite,
                  c.bought ? skins[2]->buyYes : engine::Sprite{"frame_sale.svg"});
        // A refused purchase saves nothing, so the file exists just in the rounds that bought.
        EXPECT_EQ(fs::exists(SaveLoadManager::Path()), c.bought);
        if (c.bought) {
            const PlayerData saved = Saved();
            EXPECT_EQ(saved.buyPlayers, (std::vector<bool>{true, false, true, false}));
            // The coins reach the document only when SaveCoin runs.
            EXPECT_EQ(saved.coin, 0);
            // The counter already shows the reduced sum; this call copies it to the document, for
            // example 40 after starting with 50.
            data->SaveCoin();
            EXPECT_EQ(Saved().coin, c.left);
        }
        // Next case from nothing.
        fs::remove(SaveLoadManager::Path());
        // Removing the file is not enough, because the static record would still list skin 2 as
        // bought.
        SaveLoadManager::data = PlayerData{};
        skins[2]->buy = false;
        skins[2]->thisBuyPlayer->sprite = engine::Sprite{"frame_sale.svg"};
        yes->SetActive(false);
        no->SetActive(false);
        // The next round's StartData makes another DataGame; this one stays in the world, switched
        // off.
        data->gameObject().SetActive(false);
    }
}

TEST_F(StoreAndData, BuyingASkinAlreadyBoughtDoesNothingAtAll) {
    StartData();
    OpenStore(100);
    // Skin 0 is owned from the first visit, so with plenty of coins neither message appears and
    // nothing is written.
    skins[0]->Purchase();
    skins[0]->Purchase();
    EXPECT_EQ(counter->count, 100);
    EXPECT_FALSE(yes->activeSelf());
    EXPECT_FALSE(no->activeSelf());
    EXPECT_FALSE(fs::exists(SaveLoadManager::Path()));
    skins[1]->Purchase();
    skins[1]->Purchase();  // a double tap buys once
    // One price is taken: 100 - 10 = 90, not 80.
    EXPECT_EQ(counter->count, 90);
}

// --- choosing --------------------------------------------------------------------------------

TEST_F(StoreAndData, OpeningTheStoreDressesTobalInSkinZeroAndAChoiceChangesItOnlyWhenBought) {
    StartData();
    // A picture that belongs to no skin, so the check after opening proves that the store set skin
    // 0.
    moverImage->sprite = engine::Sprite{"scene_picture.svg"};
    // With 60 coins, 50 remain after skin 3 is bought. That still meets the limit of fifty, so the
    // refusal of skin 2 further down comes from the open message and not from a lack of coins.
    OpenStore(60);
    EXPECT_EQ(moverImage->sprite, engine::Sprite{"skin_0.svg"});
    skins[3]->IsSelected();
    world.Tick(kStep);
    EXPECT_EQ(moverImage->sprite, engine::Sprite{"skin_0.svg"}) << "not bought: nothing";
    skins[3]->Purchase();
    // The purchase's message covers the store: neither a choice nor another purchase gets through.
    skins[3]->IsSelected();
    skins[2]->Purchase();
    EXPECT_EQ(store->usePlayer, engine::Sprite{"skin_0.svg"});
    EXPECT_FALSE(skins[2]->buy);
    EXPECT_FALSE(store->skinBuyNo->activeSelf());
    // Closes the message, after which a choice gets through again.
    store->DisableSkyBuy(store->skinBuyYes.Get());
    // Marks another skin first, so the loop below can show that a choice clears the marks on all
    // skins, the chosen one included.
    skins[0]->playerSelected = true;
    skins[3]->IsSelected();
    world.Tick(kStep);
    EXPECT_EQ(store->usePlayer, engine::Sprite{"skin_3.svg"});
    EXPECT_EQ(moverImage->sprite, engine::Sprite{"skin_3.svg"});
    for (BuyPlayer* b : skins) EXPECT_FALSE(b->playerSelected);
    EXPECT_EQ(store->coin->text, "50");
    // The picture stays after the store closes.
    manager->EnableStart();
    world.Tick(kStep);
    EXPECT_EQ(moverImage->sprite, engine::Sprite{"skin_3.svg"});
}

// --- switches --------------------------------------------------------------------------------

TEST_F(StoreAndData, TheSwitchesFlipSaveAtOnceAndComeBackOffInTheNextVisit) {
    StartData();
    // Both switches start on, so one click turns each off and the effect is visible in the
    // sources, the panel's picture and the document.
    settingsPanel->ClickButtonMusic();
    EXPECT_FALSE(sounds->ValidateClickMusic());
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(settingsPanel->imageMusic->sprite, settingsPanel->spriteDisableMusic);
    settingsPanel->ClickButtonSound();
    EXPECT_TRUE(click->mute);
    EXPECT_TRUE(hit->mute);
    EXPECT_TRUE(pickup->mute);
    EXPECT_FALSE(music->mute) << "the effects switch leaves the music alone";
    EXPECT_FALSE(Saved().music);
    EXPECT_FALSE(Saved().sound);

    // A new visit: a fresh record in memory, the scene's switches on, the document read.
    SaveLoadManager::data = PlayerData{};
    // Both objects go off first, so that switching them on again repeats what happens when a visit
    // begins.
    sounds->gameObject().SetActive(false);
    data->gameObject().SetActive(false);
    music->Stop();
    // Everything is set to the opposite of what was saved, so any "off" found afterwards must have
    // come from the document.
    sounds->SetValidateClickMusic(true);
    sounds->SetValidateClickSound(true);
    for (auto* s : {click, hit, pickup}) s->mute = false;
    // DataGame before Sounds, the same order as in StartData.
    data->gameObject().SetActive(true);
    sounds->gameObject().SetActive(true);
    EXPECT_FALSE(sounds->ValidateClickMusic());
    EXPECT_FALSE(sounds->ValidateClickSound());
    EXPECT_FALSE(music->isPlaying()) << "loaded before the music starts";
    EXPECT_EQ(settingsPanel->imageMusic->sprite, settingsPanel->spriteDisableMusic);
    EXPECT_EQ(settingsPanel->imageSound->sprite, settingsPanel->spriteDisableSound);
    EXPECT_TRUE(click->mute);

    // Switching back on restarts the music at once, without another visit, and saves again.
    settingsPanel->ClickButtonMusic();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(Saved().music);
}

// --- reading the document --------------------------------------------------------------------

TEST_F(StoreAndData, ADocumentWithOnlyScoreAndCoinLeavesTheRestAsANewRecordHas) {
    WriteDocument(Document("  <score>120</score>\n  <coin>33</coin>\n"));
    StartData();
    EXPECT_EQ(gameOver->valueMaxScore, 120);
    EXPECT_EQ(counter->count, 33);
    // The loaded record replaced the one with skin 0 marked as bought.
    EXPECT_EQ(SaveLoadManager::data.buyPlayers, (std::vector<bool>(4, false)));
    // This differs from a first visit, where skin 0 is owned: here the document lists no skins, so
    // none is.
    EXPECT_EQ(Owned(), (std::vector<bool>(4, false)));
    // An absent list stays an empty optional, which is not the same as a list of false flags.
    EXPECT_FALSE(SaveLoadManager::data.selectedPlayers.has_value());
    // Switches missing from the document keep the default of a new record, which is on.
    EXPECT_TRUE(sounds->ValidateClickMusic());
    EXPECT_TRUE(sounds->ValidateClickSound());
}

TEST_F(StoreAndData, UnknownElementsAreSkippedSoTheElevatorsDocumentReadsWithoutCoins) {
    // The diamond element has no field in the runner's record, while score, skins and switches
    // share their names and are taken over.
    WriteDocument(Document("  <score>75</score>\n  <diamond>40</diamond>\n  <buyPlayers>" +
                           Flags({true, true, false, false}) +
                           "</buyPlayers>\n  <sound>false</sound>\n  <music>true</music>\n"));
    StartData();
    EXPECT_EQ(gameOver->valueMaxScore, 75);
    // Diamonds are not converted: 40 of them still give 0 coins.
    EXPECT_EQ(counter->count, 0);
    EXPECT_EQ(Owned(), (std::vector<bool>{true, true, false, false}));
    EXPECT_FALSE(sounds->ValidateClickSound());
    // Our next save writes our own shape, with "coin" and without "diamond".
    data->SaveCoin();
    const std::string text = Slurp(SaveLoadManager::Path());
    EXPECT_NE(text.find("<coin>0</coin>"), std::string::npos);
    EXPECT_EQ(text.find("diamond"), std::string::npos);
}

TEST_F(StoreAndData, ASelectedListIsKeptOnlyWhenTheDocumentHoldsOne) {
    StartData();
    data->SaveScore();
    // With no list in the record, the writer leaves the element out instead of writing an empty
    // one.
    EXPECT_EQ(Slurp(SaveLoadManager::Path()).find("selectedPlayers"), std::string::npos);
    skins[1]->playerSelected = true;
    // The index names the skin whose playerSelected flag is stored, so the flag is set beforehand.
    data->SaveSelected(1);
    EXPECT_TRUE(data->selectedPlayers[1]);
    EXPECT_EQ(Slurp(SaveLoadManager::Path()).find("selectedPlayers"), std::string::npos)
        << "no list in the record: only DataGame's copy changes";

    // Three flags for four skins, to show what happens past the end of the list.
    WriteDocument(Document("  <selectedPlayers>" + Flags({false, false, true}) + "</selectedPlayers>\n"));
    // Set against the document's false for skin 1, so its clearing shows that the load overwrote
    // it.
    skins[1]->playerSelected = true;
    data->AllLoadBoolSelected();
    EXPECT_EQ(skins[2]->playerSelected, true);
    EXPECT_EQ(skins[1]->playerSelected, false);
    EXPECT_EQ(skins[3]->playerSelected, false) << "beyond the list read: left as it was";
    skins[3]->playerSelected = true;
    data->SaveSelected(3);
    // Saving index 3 in a list of three lengthens it: false, false, true gains a fourth entry,
    // true.
    EXPECT_EQ(Saved().selectedPlayers, (std::vector<bool>{false, false, true, true}));
}

TEST_F(StoreAndData, AnUnreadableDocumentIsLoggedMovedAsideAndTheValuesInMemoryStay) {
    // Three failures: XML that stops early, a well-formed document whose score is not a number,
    // and text without any XML. The declaration and the root's opening tag take 146 characters, so
    // a cut at 140 ends inside that tag, before the first field.
    const std::string documents[] = {
        Document("  <score>120</score>\n  <coin>3").substr(0, 140),  // cut short
        Document("  <score>lots</score>\n"),
        "not xml at all",
    };
    for (const std::string& text : documents) {
        SCOPED_TRACE(text);
        SaveLoadManager::data = PlayerData{};
        // Recognisable values, different from a new record, so the checks below can tell "left
        // alone" from "reset to default".
        SaveLoadManager::data.coin = 9;
        gameOver->valueMaxScore = 0;
        counter->count = 7;
        WriteDocument(text);
        ErrorLines errors;
        // Unlike in StartData, the object is already active when DataGame is added, so the load
        // and its error line happen during AddComponent. The listener must therefore exist before
        // this point.
        GameObject* o = world.CreateObject("Data", root);
        auto* d = o->AddComponent<DataGame>();
        d->countCoins = counter;
        d->panelGameOver = gameOver;
        // Stops the test here if nothing was logged, because the next line reads the first entry.
        ASSERT_FALSE(errors.lines.empty());
        EXPECT_NE(errors.lines[0].find("unreadable"), std::string::npos);
        EXPECT_FALSE(fs::exists(SaveLoadManager::Path())) << "moved aside";
        EXPECT_EQ(SaveLoadManager::data.coin, 9);
        EXPECT_EQ(counter->count, 7) << "the loads after the failed one are skipped";
        // The document itself is gone by now, so a file whose name still begins with DataGame.xml
        // is the copy moved aside.
        bool aside = false;
        for (const auto& entry : fs::directory_iterator(fs::path(SaveLoadManager::Path()).parent_path()))
            aside = aside || entry.path().filename().string().rfind("DataGame.xml", 0) == 0;
        EXPECT_TRUE(aside);
        // Empties the folder, otherwise the next round could find this round's copy and pass on
        // it.
        for (const auto& entry : fs::directory_iterator(fs::path(SaveLoadManager::Path()).parent_path()))
            fs::remove(entry.path());
        // Each round adds its own DataGame, so this one leaves the world first.
        world.Destroy(o);
    }
}

TEST_F(StoreAndData, TheRecordRoundTripsInFieldOrder) {
    PlayerData record;
    record.score = 321;
    record.coin = 45;
    record.buyPlayers = {true, false, true, false};
    // Two entries for four skins: the list has to come back at its own length, not padded.
    record.selectedPlayers = std::vector<bool>{false, true};
    // Sound is off while music keeps its default of on, so mixing up the two would show in the
    // last checks.
    record.sound = false;
    const std::string text = WritePlayerData(record);
    // Gives the offset of an opening tag, so comparing two offsets compares the order in which the
    // fields were written.
    const auto at = [&text](const char* name) { return text.find(name); };
    EXPECT_LT(at("<score>"), at("<coin>"));
    EXPECT_LT(at("<coin>"), at("<buyPlayers>"));
    EXPECT_LT(at("<buyPlayers>"), at("<selectedPlayers>"));
    EXPECT_LT(at("<selectedPlayers>"), at("<sound>"));
    EXPECT_LT(at("<sound>"), at("<music>"));
    PlayerData back;
    std::string error;
    ASSERT_TRUE(ReadPlayerData(text, back, error)) << error;
    EXPECT_EQ(back.score, 321);
    EXPECT_EQ(back.coin, 45);
    EXPECT_EQ(back.buyPlayers, record.buyPlayers);
    EXPECT_EQ(back.selectedPlayers, record.selectedPlayers);
    EXPECT_FALSE(back.sound);
    EXPECT_TRUE(back.music);
}

}  // namespace
}  // namespace runnertest
