/*
 * Finds the menu's widgets by path and writes the configured pictures, texts and addresses into
 * them. UpdateMainMenu is the full pass: SearchObjects refills the handles from the AppMainMenu
 * root, then the values are copied over. The playlist searches read the AppMainMenu handle, so it
 * has to be set before one of them is called alone. Mini-game roots are found or instantiated in
 * the same pass, and DisableMiniGames can hide them together later. A widget that is not found
 * leaves a null handle, which the writes skip.
 */
#include "app/aplication_setup.hpp"

#include <algorithm>

#include "app/video_commands.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/scene/templates.hpp"

namespace {

// Stops at the open bracket: EntryPath adds the number and closes it, so entry 0 ends in "Video
// (0)".
const std::string kEntryPath = "UIModernMenu/UIPlayList/ScrollView/VerticalLayout/Video (";

// A missing root, object or component gives null alike, so a search can assign the result straight
// to a handle.
template <typename T>
T* ComponentAt(engine::GameObject* root, const std::string& path) {
    if (!root) return nullptr;
    engine::GameObject* o = root->Find(path);
    return o ? o->GetComponent<T>() : nullptr;
}

std::string EntryPath(std::size_t i) { return kEntryPath + std::to_string(i) + ")"; }

}  // namespace

std::string AplicationSetup::ForwardSlashes(std::string address) {
    std::replace(address.begin(), address.end(), '\\', '/');
    return address;
}

void AplicationSetup::SearchObjects() {
    AppMainMenu = world().Find("AppMainMenu");
    engine::GameObject* root = AppMainMenu.Get();
    UIMenu = root ? root->Find("UIMenu") : nullptr;
    UIModernMenu = root ? root->Find("UIModernMenu") : nullptr;
    UIVideo = root ? root->Find("UIVideo") : nullptr;
    adsController = world().FindObjectOfType<AdsController>();
    menuBackground = ComponentAt<engine::ui::Image>(root, "UIMenu/Background");
    videoButton = ComponentAt<engine::ui::Image>(root, "UIMenu/VideoButton");
    gameButton = ComponentAt<engine::ui::Image>(root, "UIMenu/GameButton");
    mainCharacter = ComponentAt<engine::ui::Image>(root, "UIMenu/Background/Character");
    header = ComponentAt<engine::ui::Image>(root, "UIModernMenu/Background/Header");
    // These read the AppMainMenu member, not the local root, so the member has to be assigned
    // before them.
    SearchThumbnailsVideo();
    SearchVideoButtons();
    SearchTittlesVideo();
    SearchMiniGames();
}

void AplicationSetup::SearchThumbnailsVideo() {
    // The vector's present length sets the count: the default 5 looks up Video (0) to Video (4).
    for (std::size_t i = 0; i < thumbnailVideo.size(); ++i)
        thumbnailVideo[i] = ComponentAt<engine::ui::Image>(AppMainMenu.Get(), EntryPath(i) + "/mask/Thumbnail");
}

void AplicationSetup::SearchVideoButtons() {
    for (std::size_t i = 0; i < videoButtons.size(); ++i)
        videoButtons[i] = ComponentAt<SetVideo>(AppMainMenu.Get(), EntryPath(i));
}

void AplicationSetup::SearchTittlesVideo() {
    for (std::size_t i = 0; i < tittleVideo.size(); ++i)
        tittleVideo[i] = ComponentAt<engine::ui::Text>(AppMainMenu.Get(), EntryPath(i) + "/TittleSong");
}

void AplicationSetup::SearchMiniGames() {
    // Without templates the list is left as it stands, not even cleared.
    if (miniGamesPrefabs.empty()) return;
    miniGames.clear();
    for (MiniGameSettings* found : world().FindObjectsOfType<MiniGameSettings>()) miniGames.emplace_back(found);
    // Roots made by an earlier run are reused while they are active.
    if (!miniGames.empty()) return;
    // Slots match the templates by index: if the second of three yields no settings, slot 1 stays
    // null.
    miniGames.assign(miniGamesPrefabs.size(), nullptr);
    for (std::size_t i = 0; i < miniGamesPrefabs.size(); ++i) {
        engine::GameObject* root = engine::scene::Instantiate(world(), miniGamesPrefabs[i]);
        MiniGameSettings* settings = root ? root->GetComponent<MiniGameSettings>() : nullptr;
        miniGames[i] = settings;
        if (settings) settings->SetupMiniGame();
    }
}

void AplicationSetup::ChangeGraphic(engine::ui::Image* image, const engine::Sprite& picture) {
    if (!image) return;
    image->sprite = picture;
    // Only the alpha is overwritten; the rest of the tint survives.
    image->color.a = picture ? 1.0f : 0.0f;
}

void AplicationSetup::UpdateMainMenu() {
    SearchObjects();
    if (adsController) adsController->adsCodes = adsSettings;
    ChangeGraphic(menuBackground.Get(), menuBackgroundS);
    ChangeGraphic(videoButton.Get(), videoButtonS);
    ChangeGraphic(gameButton.Get(), gameButtonS);
    ChangeGraphic(mainCharacter.Get(), characterS);
    ChangeGraphic(header.Get(), headerS);
    // Thumbnails are set directly: a missing one clears the picture and keeps the colour.
    for (std::size_t i = 0; i < std::min(thumbnailVideo.size(), thumbnailVideoS.size()); ++i)
        if (thumbnailVideo[i]) thumbnailVideo[i]->sprite = thumbnailVideoS[i];
    for (std::size_t i = 0; i < std::min(tittleVideo.size(), tittleVideoS.size()); ++i)
        if (tittleVideo[i]) tittleVideo[i]->text = tittleVideoS[i];
    // The shorter list sets the limit: 3 buttons and 5 addresses set the first 3 only. An address
    // videos\a.mp4 is passed on as videos/a.mp4.
    for (std::size_t i = 0; i < std::min(videoButtons.size(), urlsVideoS.size()); ++i)
        if (videoButtons[i]) videoButtons[i]->SetUrl(ForwardSlashes(urlsVideoS[i]));
}

void AplicationSetup::DisableMiniGames() {
    for (const auto& game : miniGames)
        if (game) game->gameObject().SetActive(false);
}
