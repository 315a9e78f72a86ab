/*
 * Checks how AplicationSetup dresses the main menu and keeps its list of mini-game roots. The
 * MenuSetup fixture builds by hand the object tree that the set-up searches by path; a test then
 * fills in skin data, calls UpdateMainMenu and looks at the widgets. MiniGameRegistry adds three
 * templates on top, and its tests call SearchMiniGames and DisableMiniGames and count the roots in
 * the scene.
 */
#include "app/aplication_setup.hpp"
#include "app/video_commands.hpp"
#include "tests/app/app_fixture.hpp"

namespace apptest {
namespace {

// Completed with an index and a closing bracket, so entry 0 is named "Video (0)".
const std::string kEntry = "UIModernMenu/UIPlayList/ScrollView/VerticalLayout/Video (";

class MenuSetup : public AppTest {
protected:
    // The menu root with every widget the skin reaches, and the set-up beside it.
    MenuSetup() {
        root = Make("AppMainMenu");
        background = MakePath(root, "UIMenu/Background")->AddComponent<engine::ui::Image>();
        character = MakePath(root, "UIMenu/Background/Character")->AddComponent<engine::ui::Image>();
        MakePath(root, "UIMenu/VideoButton")->AddComponent<engine::ui::Image>();
        MakePath(root, "UIMenu/GameButton")->AddComponent<engine::ui::Image>();
        header = MakePath(root, "UIModernMenu/Background/Header")->AddComponent<engine::ui::Image>();
        MakePath(root, "UIVideo");
        // The names and nesting have to match the paths the set-up looks up; a changed name here
        // leaves its reference empty.
        for (int i = 0; i < 5; ++i) {
            const std::string entry = kEntry + std::to_string(i) + ")";
            entries.push_back(MakePath(root, entry)->AddComponent<SetVideo>());
            thumbs.push_back(MakePath(root, entry + "/mask/Thumbnail")->AddComponent<engine::ui::Image>());
            titles.push_back(MakePath(root, entry + "/TittleSong")->AddComponent<engine::ui::Text>());
        }
        setup = Make("Setup")->AddComponent<AplicationSetup>();
        // videoButtons gets its five slots here, one for each entry built above.
        setup->videoButtons.resize(5);
    }

    engine::GameObject* root = nullptr;
    engine::ui::Image* background = nullptr;
    engine::ui::Image* character = nullptr;
    engine::ui::Image* header = nullptr;
    std::vector<SetVideo*> entries;
    std::vector<engine::ui::Image*> thumbs;
    std::vector<engine::ui::Text*> titles;
    AplicationSetup* setup = nullptr;
};

TEST_F(MenuSetup, BackslashesInAddressesBecomeForwardSlashes) {
    struct Case {
        const char* written;
        const char* stored;
    };
    // One case for each of the five entries; a sixth would index past the end of entries. The
    // third mixes both kinds of slash, and the last two have to come through unchanged.
    const Case cases[] = {
        {R"(videos\songs\vaca.mp4)", "videos/songs/vaca.mp4"},
        {"videos/vaca.mp4", "videos/vaca.mp4"},
        {R"(C:\a/b\c.mp4)", "C:/a/b/c.mp4"},
        {"https://example.org/v.mp4", "https://example.org/v.mp4"},
        {"", ""},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) setup->urlsVideoS[i] = cases[i].written;
    setup->UpdateMainMenu();
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(entries[i]->Url(), cases[i].stored) << i;
}

TEST_F(MenuSetup, MissingPictureHidesTheWidgetAndGivingItBackShowsItWithTheSameColour) {
    // Three different channel values, so a channel that is lost or swapped shows up. Red is
    // checked after hiding, green and blue after the picture is back.
    header->color = {0.2f, 0.4f, 0.6f, 1};
    setup->UpdateMainMenu();
    EXPECT_EQ(setup->header.Get(), header);
    EXPECT_FALSE(header->sprite);
    EXPECT_EQ(header->color.a, 0);
    EXPECT_FLOAT_EQ(header->color.r, 0.2f);

    setup->headerS = engine::Sprite{"art/menu/header.svg"};
    setup->UpdateMainMenu();
    EXPECT_EQ(header->sprite.path, "art/menu/header.svg");
    EXPECT_EQ(header->color.a, 1);
    EXPECT_FLOAT_EQ(header->color.g, 0.4f);
    EXPECT_FLOAT_EQ(header->color.b, 0.6f);

    AplicationSetup::ChangeGraphic(nullptr, setup->headerS);  // no widget: nothing happens
}

TEST_F(MenuSetup, SkinReachesEveryWidgetAndEntry) {
    setup->menuBackgroundS = engine::Sprite{"bg.svg"};
    setup->characterS = engine::Sprite{"character.svg"};
    for (int i = 0; i < 5; ++i) {
        setup->thumbnailVideoS[i] = engine::Sprite{"thumb" + std::to_string(i) + ".svg"};
        setup->tittleVideoS[i] = "Song " + std::to_string(i);
    }
    // Entry 3 loses its new picture but starts with an old one and an alpha of 0.5, so the test
    // can tell a cleared sprite from an untouched one, and a kept alpha from one forced to 0 or 1.
    setup->thumbnailVideoS[3] = {};
    thumbs[3]->sprite = engine::Sprite{"old.svg"};
    thumbs[3]->color.a = 0.5f;

    setup->UpdateMainMenu();
    EXPECT_EQ(setup->AppMainMenu.Get(), root);
    EXPECT_EQ(setup->UIVideo.Get(), root->Find("UIVideo"));
    EXPECT_EQ(background->sprite.path, "bg.svg");
    EXPECT_EQ(character->sprite.path, "character.svg");
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(setup->videoButtons[i].Get(), entries[i]);
        EXPECT_EQ(titles[i]->text, "Song " + std::to_string(i));
    }
    EXPECT_EQ(thumbs[4]->sprite.path, "thumb4.svg");
    // A missing thumbnail clears the picture but, unlike the menu pictures, keeps the colour.
    EXPECT_FALSE(thumbs[3]->sprite);
    EXPECT_EQ(thumbs[3]->color.a, 0.5f);
}

TEST_F(MenuSetup, MissingObjectsLeaveReferencesEmptyAndNothingBreaks) {
    // Renaming breaks the path while the widget lives on, so titles[2] can still be read below to
    // show that the text did not reach it.
    root->Find("UIModernMenu/UIPlayList/ScrollView/VerticalLayout/Video (2)/TittleSong")->name = "Other";
    root->Find("UIModernMenu/Background/Header")->name = "Banner";
    setup->tittleVideoS[2] = "never shown";
    setup->UpdateMainMenu();
    EXPECT_EQ(setup->header.Get(), nullptr);
    EXPECT_EQ(setup->tittleVideo[2].Get(), nullptr);
    EXPECT_EQ(titles[2]->text, "");

    // No menu root at all: every reference is empty.
    root->SetActive(false);
    // The first call filled menuBackground and the thumbnails; this one has to empty them again
    // and not leave them pointing at the hidden menu.
    setup->UpdateMainMenu();
    EXPECT_EQ(setup->AppMainMenu.Get(), nullptr);
    EXPECT_EQ(setup->menuBackground.Get(), nullptr);
    EXPECT_EQ(setup->thumbnailVideo[0].Get(), nullptr);
}

TEST_F(MenuSetup, AdSettingsGoToTheAdController) {
    auto* ads = Make("Ads")->AddComponent<AdsController>();
    // The record is built in memory and wrapped in an AssetRef, so the test needs no settings
    // file.
    auto codes = std::make_shared<AdsSettings>();
    codes->AndroidId = "app-id";
    setup->adsSettings = engine::meta::AssetRef<AdsSettings>::FromRecord(codes);
    setup->UpdateMainMenu();
    EXPECT_EQ(setup->adsController.Get(), ads);
    ASSERT_TRUE(ads->adsCodes);
    EXPECT_EQ(ads->adsCodes->AndroidId, "app-id");
}

// Writes three root templates to the test's assets and lists them in the set-up. Nothing is
// created in the scene until a test calls SearchMiniGames.
class MiniGameRegistry : public MenuSetup {
protected:
    MiniGameRegistry() {
        assets_.Write("templates/EggsRoot.json",
                      R"({"name": "EggsRoot", "components": [{"type": "RainingEggsSettings"}]})");
        assets_.Write("templates/BirdRoot.json",
                      R"({"name": "BirdRoot", "components": [{"type": "AvoidTheSpikesSettings"}]})");
        assets_.Write("templates/IceRoot.json", R"({"name": "IceRoot", "components": [{"type": "IceSettings"}]})");
        setup->miniGamesPrefabs = {{"EggsRoot"}, {"BirdRoot"}, {"IceRoot"}};
    }
    // Passing true counts inactive roots too, which is how disabled sets still show in the totals.
    std::size_t RootsInScene() const { return world_.FindObjectsOfType<MiniGameSettings>(true).size(); }
};

TEST_F(MiniGameRegistry, CreatesRootsInTemplateOrderOnceWhileTheyAreActive) {
    setup->SearchMiniGames();
    ASSERT_EQ(setup->miniGames.size(), 3u);
    EXPECT_EQ(setup->miniGames[0]->gameObject().name, "EggsRoot");
    EXPECT_EQ(setup->miniGames[1]->gameObject().name, "BirdRoot");
    EXPECT_EQ(setup->miniGames[2]->gameObject().name, "IceRoot");

    // While the three roots are active, neither a menu refresh nor a second search may add
    // another.
    setup->UpdateMainMenu();
    setup->SearchMiniGames();
    EXPECT_EQ(RootsInScene(), 3u);
    EXPECT_EQ(setup->miniGames.size(), 3u);

    // Disabled roots are not found, so the next search makes a new set.
    setup->DisableMiniGames();
    EXPECT_FALSE(world_.Find("EggsRoot"));
    setup->SearchMiniGames();
    // Three disabled roots plus three new ones; slot 0 has to point at an active one from the new
    // set.
    EXPECT_EQ(RootsInScene(), 6u);
    EXPECT_TRUE(setup->miniGames[0]->gameObject().activeInHierarchy());
}

TEST_F(MiniGameRegistry, EmptyTemplateListLeavesTheRegistryUntouched) {
    Make("ExistingRoot")->AddComponent<ElevatorSettings>();
    setup->miniGamesPrefabs.clear();
    // Two empty slots serve as a marker: a search that rebuilt the list would change its size or
    // fill a slot with ExistingRoot.
    setup->miniGames = {nullptr, nullptr};
    setup->SearchMiniGames();
    EXPECT_EQ(setup->miniGames.size(), 2u);
    EXPECT_EQ(setup->miniGames[0].Get(), nullptr);
    setup->DisableMiniGames();  // missing entries are skipped
    // DisableMiniGames goes by the registry and not by what is in the scene, so a root that was
    // not listed stays active.
    EXPECT_TRUE(world_.Find("ExistingRoot"));
}

TEST_F(MiniGameRegistry, ExistingRootIsReusedInsteadOfInstantiating) {
    auto* existing = Make("ExistingRoot")->AddComponent<ElevatorSettings>();
    setup->SearchMiniGames();
    // One active root is enough to hold back the templates: the list has one entry, not three or
    // four.
    ASSERT_EQ(setup->miniGames.size(), 1u);
    EXPECT_EQ(setup->miniGames[0].Get(), existing);
    EXPECT_EQ(RootsInScene(), 1u);
}

TEST_F(MiniGameRegistry, MissingTemplateLeavesAnEmptySlot) {
    LogLines log;
    setup->miniGamesPrefabs = {{"EggsRoot"}, {"NoSuchRoot"}};
    setup->SearchMiniGames();
    // The slot for the missing template is kept, so positions in miniGames still line up with
    // miniGamesPrefabs.
    ASSERT_EQ(setup->miniGames.size(), 2u);
    EXPECT_TRUE(setup->miniGames[0]);
    EXPECT_FALSE(setup->miniGames[1]);
}

}  // namespace
}  // namespace apptest
