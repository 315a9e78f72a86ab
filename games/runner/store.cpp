/*
 * Runs the skin shop: a purchase takes coins from the purse and marks the skin as owned, and a
 * choice hands the skin's sprite to the store. Store::Update copies that sprite onto Tobal's image
 * every frame, and SkinPicture copies it from there to its own picture, so the sprite flows one
 * way. BuyPlayer::Awake looks up the child image that an entry's sprite comes from.
 */
#include "games/runner/store.hpp"

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/fx/tween_animation.hpp"
#include "engine/ui/widgets.hpp"
#include "games/runner/movement.hpp"
#include "games/runner/saved_data.hpp"

namespace Zumbalo::Tobal {

// --- the store -------------------------------------------------------------------------------

void Store::Start() {
    if (!buyPlayers.empty() && buyPlayers.front()) {
        BuyPlayer& first = *buyPlayers.front();
        if (first.player) usePlayer = first.player->sprite;
        if (first.highlightTween) first.highlightTween->DoPlay();
    }
}

void Store::Update() {
    if (coin && countCoins) coin->SetText(std::to_string(countCoins->count));
    if (tobal && usePlayer)
        if (engine::ui::Image* image = tobal->Tobal1()) image->sprite = usePlayer;
}

bool Store::MessageOpen() const {
    return (skinBuyYes && skinBuyYes->activeSelf()) || (skinBuyNo && skinBuyNo->activeSelf());
}

void Store::ResetUsinPlayer() {
    for (auto& entry : buyPlayers) {
        if (!entry) continue;
        entry->playerSelected = false;
        if (entry->highlightTween) entry->highlightTween->DoRewind();
    }
}

void Store::EnableSkyBuy(engine::GameObject* messageSkinBuy) {
    if (messageSkinBuy) messageSkinBuy->SetActive(true);
}

void Store::DisableSkyBuy(engine::GameObject* thisObject) {
    if (thisObject) thisObject->SetActive(false);
}

// --- one skin --------------------------------------------------------------------------------

void BuyPlayer::Awake() {
    thisBuyPlayer = gameObject().GetComponent<engine::ui::Image>();
    // The first child carries both the highlight and the skin's picture; without a child both
    // handles keep what they held.
    if (engine::GameObject* child = gameObject().childCount() > 0 ? gameObject().GetChild(0) : nullptr) {
        highlightTween = child->GetComponent<engine::fx::TweenAnimation>();
        player = child->GetComponent<engine::ui::Image>();
    }
}

void BuyPlayer::OnEnable() { ShowOwned(buy); }

void BuyPlayer::ShowOwned(bool owned) {
    if (owned && thisBuyPlayer) thisBuyPlayer->sprite = buyYes;
    if (buyButton) buyButton->SetActive(!owned);
    if (ownedMark) ownedMark->SetActive(owned);
}

void BuyPlayer::Purchase() {
    if (buy || !store || !store->countCoins || store->MessageOpen()) return;
    CountCoins& purse = *store->countCoins;
    // The floor and the price differ: 49 coins bring up the refusal message, while 50 buy the skin
    // and leave 40.
    if (purse.count < kPurchaseFloor) {
        store->EnableSkyBuy(store->skinBuyNo.Get());
        return;
    }
    // Must be set before SaveBuy, which reads this flag back from the store entry at indexPlayer;
    // that index has to match this entry's place in the store's list.
    buy = true;
    if (dataGame) dataGame->SaveBuy(indexPlayer);
    ShowOwned(true);
    purse.count -= kPrice;
    store->EnableSkyBuy(store->skinBuyYes.Get());
}

void BuyPlayer::IsSelected() {
    if (!buy || (store && store->MessageOpen())) return;
    // Rewinds the highlight of every entry, this one included, so the new highlight has to start
    // afterwards.
    if (store) store->ResetUsinPlayer();
    if (highlightTween) highlightTween->DoPlay();
    if (store && player) store->usePlayer = player->sprite;
}

// --- pictures of Tobal -----------------------------------------------------------------------

void SkinPicture::Follow() {
    const engine::ui::Image* worn = tobal ? tobal->Tobal1() : nullptr;
    if (!worn || !worn->sprite) return;
    skin = worn->sprite;
    if (auto* image = gameObject().GetComponent<engine::ui::Image>()) image->sprite = skin;
}

}  // namespace Zumbalo::Tobal
