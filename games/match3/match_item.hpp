#pragma once
// A tile of the board and the particle burst a tile fires when matched at a high combo.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/di/container.hpp"
#include "engine/di/pool.hpp"
#include "engine/routine/routine.hpp"
#include "games/match3/settings.hpp"

namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui
namespace engine::fx {
class ParticleSystem;
}

namespace Zumbalo::Match3::UI {

class UIPoolableParticle : public engine::Component,
                           public engine::di::IPoolable<UIPoolableParticle> {
public:
    using Factory = engine::di::Factory<UIPoolableParticle>;
    // How long one burst stays out of its pool.
    static constexpr float kLifetime = 0.75f;

    engine::Handle<engine::di::Pool<UIPoolableParticle>> pool;
    engine::Handle<engine::fx::ParticleSystem> particle;

    void Awake() override;
    void OnSpawned(engine::di::Pool<UIPoolableParticle>* fromPool) override;
    void OnDespawned() override;
    // Bursts from where the burst stands; the tile places it first.
    void Play();
    void ForceDespawn();

private:
    // The pool's despawn deactivates the object, which stops this wait with it.
    engine::Routine DespawnLater();
};

}  // namespace Zumbalo::Match3::UI

namespace Zumbalo::Match3::Detail {

class MatchItem : public engine::Component,
                  public engine::di::Injectable,
                  public engine::di::IPoolable<MatchItem> {
public:
    using Factory = engine::di::Factory<MatchItem>;
    // The cell of a matched tile: on no board.
    static constexpr int kMatchedCell = -10500;
    static constexpr float kShrinkDuration = 0.25f;

    engine::Handle<engine::GameObject> bonusImage;
    int x = 0;
    int y = 0;
    engine::Handle<engine::ui::Image> myImage;
    engine::Handle<engine::ui::Button> myButton;
    engine::Handle<engine::di::Pool<MatchItem>> pool;
    int item = -1;
    bool isMatched = false;
    bool hasBonus = false;
    engine::Handle<IMatch3GridForItem> grid;
    const Match3Settings* settings = nullptr;
    engine::Handle<IMatch3ForItem> match3;
    engine::Handle<UI::UIPoolableParticle::Factory> factory;

    int Item() const { return item; }
    bool IsMatched() const { return isMatched; }
    bool HasBonus() const { return hasBonus; }
    // The cell from the local position; exact only for a tile at rest on its cell.
    int X() const;
    int Y() const;

    void Inject(const engine::di::Container& c) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnSpawned(engine::di::Pool<MatchItem>* fromPool) override;
    void OnDespawned() override;

    void UpdateItemVisual();
    void SetItem(int newItem);
    void Match();
    void TryShowParticles();
    void ForceDespawn();
    // The tap area's handler.
    void OnTap();

private:
    int CellOf(float local) const;
};

}  // namespace Zumbalo::Match3::Detail
