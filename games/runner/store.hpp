#pragma once
// The store: four skins for Tobal, bought with the coins of the purse, and the chooser of the
// skin in use.
#include <vector>

#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "games/runner/panels.hpp"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
namespace engine::fx {
class TweenAnimation;
}

namespace Zumbalo::Tobal {

class BuyPlayer;
class CountCoins;
class Tobal;
class DataGame;

class Store : public AnimationUI {
  public:
    std::vector<engine::Handle<BuyPlayer>> buyPlayers;
    engine::Handle<CountCoins> countCoins;
    engine::Handle<Tobal> tobal;
    engine::Handle<engine::ui::Text> coin;
    engine::Handle<engine::GameObject> skinBuyYes;
    engine::Handle<engine::GameObject> skinBuyNo;
    // The skin Tobal wears while the store is open; it stays on after the store closes.
    engine::Sprite usePlayer;

    void Start() override;
    void Update() override;

    // While a message is up, the store under it takes no purchase and no choice.
    bool MessageOpen() const;

    void ResetUsinPlayer();
    void EnableSkyBuy(engine::GameObject* messageSkinBuy);
    void DisableSkyBuy(engine::GameObject* thisObject);
};

class BuyPlayer : public engine::Component {
  public:
    // A skin can be bought once the purse holds kPurchaseFloor coins, and costs kPrice of them.
    static constexpr int kPurchaseFloor = 50;
    static constexpr int kPrice = 10;

    bool playerSelected = false;
    bool buy = false;
    engine::Handle<Store> store;
    engine::Handle<engine::fx::TweenAnimation> highlightTween;
    // The frame of a bought skin.
    engine::Sprite buyYes;
    engine::Handle<DataGame> dataGame;
    int indexPlayer = 0;
    engine::Handle<engine::ui::Image> thisBuyPlayer;
    engine::Handle<engine::ui::Image> player;
    // The buy button, put away once the skin is owned so a tap there chooses it, and the mark
    // that shows it is owned.
    engine::Handle<engine::GameObject> buyButton;
    engine::Handle<engine::GameObject> ownedMark;

    bool PlayerSelected() const { return playerSelected; }
    void SetPlayerSelected(bool value) { playerSelected = value; }
    bool Buy() const { return buy; }
    void SetBuy(bool value) { buy = value; }

    void Awake() override;
    void OnEnable() override;

    void Purchase();
    void IsSelected();

  private:
    void ShowOwned(bool owned);
};

// A picture of Tobal on a panel: it wears the skin Tobal wears in the game.
class SkinPicture : public engine::Component {
  public:
    engine::Handle<Tobal> tobal;
    // The skin shown now.
    engine::Sprite skin;

    void OnEnable() override { Follow(); }
    void Update() override { Follow(); }

  private:
    void Follow();
};

}  // namespace Zumbalo::Tobal
