#pragma once
// The menu skin: pictures of the classic menu and the header, the playlist's thumbnails, titles
// and addresses, the ad settings and the mini-game roots. Nothing runs it at start: a bound
// event or the skinning tool does, and the result stands in the scene.
#include <string>
#include <vector>

#include "app/mini_game_settings.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/meta/asset_ref.hpp"
#include "engine/ui/widgets.hpp"
#include "services/ads/ads_controller.hpp"
#include "services/ads/ads_settings.hpp"

class SetVideo;

// Build and identity settings, read by build tooling only. keyPassword is never kept in the
// asset: the tooling fills it from the developer's own machine.
struct ProjectSettings {
    std::string companyName = "Zumbalo";
    std::string productName;
    std::vector<std::string> scenesPathName;
    engine::Sprite legacyIcon;
    engine::Sprite adaptativeBackground;
    engine::Sprite adaptativeForeground;
    std::string versionAndroid = "1.0.0";
    int bundleVersionCodeAndroid = 1;
    std::string androidPackageName = "com.zumbalo.app";
    std::string versioniOS = "1.0.0";
    std::string bundleVersionCodeiOS = "1";
    std::string iOSPackageName = "com.zumbalo.app";
    std::string keyAlias = "zumbalo";
    std::string keyPassword;
};

// Where the song videos come from, for build tooling.
struct VideoFilesSources {
    std::string videosPathName;
};

// Marks the playlist; it carries no behaviour.
class PlayListSettings : public engine::Component {
public:
    void Start() override {}
    void Update() override {}
};

class AplicationSetup : public engine::Component {
public:
    static constexpr std::size_t kPlaylistSize = 5;

    bool displayProjectSettings = false;
    engine::meta::AssetRef<ProjectSettings> projectSettings;
    engine::meta::AssetRef<VideoFilesSources> videoFilesSources;
    engine::Handle<engine::GameObject> AppMainMenu;
    engine::Handle<engine::GameObject> UIMenu;
    engine::Handle<engine::GameObject> UIModernMenu;
    engine::Handle<engine::GameObject> UIVideo;
    engine::Handle<engine::ui::Image> menuBackground;
    engine::Handle<engine::ui::Image> videoButton;
    engine::Handle<engine::ui::Image> gameButton;
    engine::Handle<engine::ui::Image> mainCharacter;
    engine::Sprite menuBackgroundS, videoButtonS, gameButtonS, characterS;
    engine::Handle<engine::ui::Image> header;
    std::vector<engine::Handle<engine::ui::Image>> thumbnailVideo = std::vector<engine::Handle<engine::ui::Image>>(kPlaylistSize);
    std::vector<engine::Handle<engine::ui::Text>> tittleVideo = std::vector<engine::Handle<engine::ui::Text>>(kPlaylistSize);
    std::vector<engine::Handle<SetVideo>> videoButtons;
    engine::Sprite headerS;
    std::vector<engine::Sprite> thumbnailVideoS = std::vector<engine::Sprite>(kPlaylistSize);
    std::vector<std::string> tittleVideoS = std::vector<std::string>(kPlaylistSize);
    std::vector<std::string> urlsVideoS = std::vector<std::string>(kPlaylistSize);
    bool displayAdsSettings = false;
    engine::meta::AssetRef<AdsSettings> adsSettings;
    engine::Handle<AdsController> adsController;
    std::vector<engine::ObjectTemplate> miniGamesPrefabs;
    std::vector<engine::Handle<MiniGameSettings>> miniGames;

    void UpdateMainMenu();
    void SearchObjects();
    void SearchThumbnailsVideo();
    void SearchVideoButtons();
    void SearchTittlesVideo();
    void SearchMiniGames();
    // A missing picture hides the widget (alpha 0) rather than showing a blank.
    static void ChangeGraphic(engine::ui::Image* image, const engine::Sprite& picture);
    void DisableMiniGames();

    // Every backslash of an address becomes a forward slash, so either separator works.
    static std::string ForwardSlashes(std::string address);
};
