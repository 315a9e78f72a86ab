/*
 * Runs the buying and choosing of skins. Purchase checks the store's counter, marks the skin
 * bought, has it saved, pays and opens a yes or no message. IsSelected has the chooser reset the
 * skins, starts its own highlight and hands over its sprite, which the chooser puts on the
 * player's image at each Update. Store copies the diamonds on enabling and writes them back on
 * disabling, so a purchase reaches the game's counter only at closing.
 */
#include "games/elevator/store.hpp"

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/fx/tween_animation.hpp"
#include "engine/ui/widgets.hpp"

namespace Zumbalo::ElevatorOfPipo {

// --- the store -------------------------------------------------------------------------------

void Store::Inject(const engine::di::Container& container) {
    countDiamonds = container.Resolve<ICountDiamonds>();
}

void Store::OnEnable() {
    AnimationUI::OnEnable();
    // Without a game counter the store keeps the count it had.
    if (countDiamonds) countDiamondsStore = countDiamonds->CountDiamond();
}

void Store::Update() {
    if (coin) coin->SetText(std::to_string(countDiamondsStore));
}

void Store::OnDisable() {
    AnimationUI::OnDisable();
    if (countDiamonds) countDiamonds->SetCountDiamond(countDiamondsStore);
    engine::log::Debug("Si a guardado");
}

void Store::EnableSkyBuy(GameObject* messageSkinBuy) {
    if (messageSkinBuy) messageSkinBuy->SetActive(true);
}

void Store::DisableSkyBuy(GameObject* thisObject) {
    if (thisObject) thisObject->SetActive(false);
}

// --- one skin --------------------------------------------------------------------------------

void BuyPlayer::Inject(const engine::di::Container& container) {
    resetUsinPlayer = container.Resolve<IResetUsinPlayer>();
    usePlayer = container.Resolve<IUsePlayer>();
    countDiamondsStore = container.Resolve<ICountDiamondsStore>();
    enableSkyBuy = container.Resolve<IEnableSkyBuy>();
    skinBuyYes = container.Resolve<ISkinBuyYes>();
    skinBuyNo = container.Resolve<ISkinBuyNo>();
    savaBuy = container.Resolve<ISaveBuy>();
}

void BuyPlayer::OnEnable() {
    // A skin marked as bought before this moment gets its frame here, without a new purchase.
    if (buy) ShowBought();
}

void BuyPlayer::ShowBought() {
    if (imageFrameBuy) imageFrameBuy->sprite = buyYes;
}

void BuyPlayer::Purchase() {
    if (buy || !countDiamondsStore) return;
    const int diamonds = countDiamondsStore->CountDiamondsStore();
    // Exactly 50 is enough and leaves 0; 49 opens the message for a failed purchase and changes
    // nothing.
    if (diamonds < kPrice) {
        if (enableSkyBuy && skinBuyNo) enableSkyBuy->EnableSkyBuy(skinBuyNo->SkinBuyNo());
        return;
    }
    // Set before SaveBuy, so a save that reads Buy() already sees the skin as bought.
    buy = true;
    if (savaBuy) savaBuy->SaveBuy(indexPlayer);
    ShowBought();
    countDiamondsStore->SetCountDiamondsStore(diamonds - kPrice);
    if (enableSkyBuy && skinBuyYes) enableSkyBuy->EnableSkyBuy(skinBuyYes->SkinBuyYes());
}

void BuyPlayer::IsSelected() {
    if (!buy) return;
    playerSelected = true;
    if (resetUsinPlayer) resetUsinPlayer->ResetUsinPlayer();
    // Has to follow the reset, which rewinds the highlight tweens of the skins and would undo this
    // one.
    if (highlightTween) highlightTween->DoPlay();
    if (usePlayer && player) usePlayer->SetUsePlayer(player->sprite);
}

// --- the chooser -----------------------------------------------------------------------------

void PurchaseVerifier::Inject(const engine::di::Container& container) {
    imagePlayerBuy = container.ResolveAll<IImagePlayerBuy>();
    playerSelecteds = container.ResolveAll<IPlayerSelected>();
    highlightTweens = container.ResolveAll<IHighlightTween>();
    imagePlayer = container.Resolve<IImagePlayer>();
}

void PurchaseVerifier::Start() {
    // The first skin the container returned is the starting one, whether or not it is bought.
    if (!imagePlayerBuy.empty() && imagePlayerBuy.front())
        if (Image* first = imagePlayerBuy.front()->Player()) usePlayer = first->sprite;
    if (!highlightTweens.empty() && highlightTweens.front())
        if (auto* tween = highlightTweens.front()->HighlightTween()) tween->DoPlay();
}

void PurchaseVerifier::Update() {
    // With no sprite chosen the image keeps the one it has.
    if (!imagePlayer || !usePlayer) return;
    if (Image* image = imagePlayer->PlayerImage()) image->sprite = usePlayer;
}

void PurchaseVerifier::ResetUsinPlayer() {
    for (IPlayerSelected* entry : playerSelecteds)
        if (entry) entry->SetPlayerSelected(false);
    for (IHighlightTween* entry : highlightTweens)
        if (entry)
            if (auto* tween = entry->HighlightTween()) tween->DoRewind();
}

}  // namespace Zumbalo::ElevatorOfPipo
