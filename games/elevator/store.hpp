/*
 * Declares three parts that reach each other through interfaces from the container. A BuyPlayer
 * reads and lowers the counter of the Store and hands its sprite to PurchaseVerifier; the verifier
 * in turn holds lists of the skins' interfaces, to reset them and to find the first one. Until
 * Inject has filled those lists and the image handle, the verifier changes nothing.
 */
#pragma once
// The store: four skins for the player character, bought with diamonds, and the chooser of
// the skin in use.
#include <vector>

#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/di/container.hpp"
#include "games/elevator/contracts.hpp"
#include "games/elevator/panels.hpp"

namespace engine::ui {
class Text;
}

namespace Zumbalo::ElevatorOfPipo {

// The store keeps its own diamond counter while it is open: opening it takes the diamonds of
// play, closing it gives them back.
class Store : public AnimationUI,
              public engine::di::Injectable,
              public ICountDiamondsStore,
              public IEnableSkyBuy,
              public IDisableSkyBuy,
              public ISkinBuyNo,
              public ISkinBuyYes {
  public:
    engine::Handle<ICountDiamonds> countDiamonds;
    engine::Handle<engine::ui::Text> coin;
    // Message shown after a purchase; skinBuyNo is the one for too few diamonds.
    engine::Handle<GameObject> skinBuyYes;
    engine::Handle<GameObject> skinBuyNo;
    // Current between OnEnable and OnDisable; outside that span it is a leftover copy, and the
    // game's own counter is the one to read.
    int countDiamondsStore = 0;

    void Inject(const engine::di::Container& container) override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    void EnableSkyBuy(GameObject* messageSkinBuy) override;
    void DisableSkyBuy(GameObject* thisObject) override;

    int CountDiamondsStore() const override { return countDiamondsStore; }
    // No lower bound is checked here; Purchase compares with kPrice first, which keeps its
    // subtraction from going below zero.
    void SetCountDiamondsStore(int value) override { countDiamondsStore = value; }
    GameObject* SkinBuyYes() const override { return skinBuyYes.Get(); }
    void SetSkinBuyYes(GameObject* value) override { skinBuyYes = value; }
    GameObject* SkinBuyNo() const override { return skinBuyNo.Get(); }
    void SetSkinBuyNo(GameObject* value) override { skinBuyNo = value; }
};

// One skin of the store.
class BuyPlayer : public engine::Component,
                  public engine::di::Injectable,
                  public IImagePlayerBuy,
                  public IBuy,
                  public IPlayerSelected,
                  public IHighlightTween,
                  public IImageFrameBuy {
  public:
    // In diamonds, the same for every skin: 120 diamonds buy two and leave 20.
    static constexpr int kPrice = 50;

    engine::Handle<IResetUsinPlayer> resetUsinPlayer;
    engine::Handle<IUsePlayer> usePlayer;
    engine::Handle<ICountDiamondsStore> countDiamondsStore;
    engine::Handle<IEnableSkyBuy> enableSkyBuy;
    engine::Handle<ISkinBuyYes> skinBuyYes;
    engine::Handle<ISkinBuyNo> skinBuyNo;
    engine::Handle<ISaveBuy> savaBuy;
    bool playerSelected = false;
    bool buy = false;
    engine::Handle<engine::fx::TweenAnimation> highlightTween;
    // The frame of a bought skin.
    engine::Sprite buyYes;
    engine::Handle<Image> imageFrameBuy;
    engine::Handle<Image> player;
    // Tells SaveBuy which skin was bought, so each skin needs its own number.
    int indexPlayer = 0;

    void Inject(const engine::di::Container& container) override;
    void OnEnable() override;

    void Purchase();
    // Ignored for a skin not yet bought.
    void IsSelected();

    Image* Player() const override { return player.Get(); }
    void SetPlayer(Image* value) override { player = value; }
    bool Buy() const override { return buy; }
    // Changes only the flag; a skin set as bought here gets its frame at the next OnEnable.
    void SetBuy(bool value) override { buy = value; }
    bool PlayerSelected() const override { return playerSelected; }
    void SetPlayerSelected(bool value) override { playerSelected = value; }
    engine::fx::TweenAnimation* HighlightTween() const override { return highlightTween.Get(); }
    void SetHighlightTween(engine::fx::TweenAnimation* value) override { highlightTween = value; }
    Image* ImageFrameBuy() const override { return imageFrameBuy.Get(); }
    void SetImageFrameBuy(Image* value) override { imageFrameBuy = value; }

  private:
    void ShowBought();
};

// The skin chooser: while its object is active the player wears the chosen skin.
class PurchaseVerifier : public engine::Component,
                         public engine::di::Injectable,
                         public IResetUsinPlayer,
                         public IUsePlayer {
  public:
    // Plain pointers that this class does not own, tested for null before use. The front entries
    // here and in highlightTweens have to be the same skin, as Start takes the sprite from one and
    // the highlight from the other.
    std::vector<IImagePlayerBuy*> imagePlayerBuy;
    std::vector<IPlayerSelected*> playerSelecteds;
    std::vector<IHighlightTween*> highlightTweens;
    engine::Handle<IImagePlayer> imagePlayer;
    engine::Sprite usePlayer;

    void Inject(const engine::di::Container& container) override;
    void Start() override;
    void Update() override;

    void ResetUsinPlayer() override;

    engine::Sprite UsePlayer() const override { return usePlayer; }
    // Only stores the sprite; the image changes at the next Update.
    void SetUsePlayer(engine::Sprite value) override { usePlayer = std::move(value); }
};

}  // namespace Zumbalo::ElevatorOfPipo
