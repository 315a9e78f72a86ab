/*
 * Takes a board tile from its spawn to its return to the pool, along with the particle burst it
 * may fire on the way. A spawn draws a random kind and a bonus flag; after that, each frame
 * derives the tile's cell from its local position, and a tap hands that cell to the grid. Match()
 * may fire a burst, then shrinks the tile and returns it to its pool when the tween completes.
 * Settings have to be injected before the spawn, or the tile stays without a kind.
 */
#include "games/match3/match_item.hpp"

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/fx/particle_system.hpp"
#include "engine/tween/shortcuts.hpp"
#include "engine/ui/widgets.hpp"

namespace Zumbalo::Match3::UI {

void UIPoolableParticle::Awake() { particle = gameObject().GetComponent<engine::fx::ParticleSystem>(); }

void UIPoolableParticle::OnSpawned(engine::di::Pool<UIPoolableParticle>* fromPool) {
    pool = fromPool;
    // Nothing of the last burst shows; the tile plays this one once it has put it in place.
    if (particle) particle->Rewind();
    // The lifetime counts from the spawn, not from Play(), so a burst that is never played still
    // goes back.
    StartRoutine(DespawnLater(), "DespawnLater");
}

void UIPoolableParticle::Play() {
    if (!particle) return;
    particle->Rewind();
    particle->Play();
}

void UIPoolableParticle::OnDespawned() { pool = nullptr; }

void UIPoolableParticle::ForceDespawn() {
    if (pool) pool->Despawn(this);
}

engine::Routine UIPoolableParticle::DespawnLater() {
    co_await engine::WaitSeconds{kLifetime};
    ForceDespawn();
}

}  // namespace Zumbalo::Match3::UI

namespace Zumbalo::Match3::Detail {

namespace tw = engine::tween;

// Cells count from the middle of the board. With itemSize 128 and gridSize 7 the half is 3, so a
// local -256 gives -2 + 3 = 1. Division truncates toward zero, so anything from -127 to 127 falls
// in cell 3.
int MatchItem::CellOf(float local) const {
    const int s = settings ? settings->itemSize : 0;
    const int h = settings ? settings->gridSize / 2 : 0;
    if (s == 0) return kMatchedCell;  // no settings: no board to stand on
    return static_cast<int>(std::trunc(local)) / s + h;
}

int MatchItem::X() const { return isMatched ? kMatchedCell : CellOf(transform().localPosition().x); }
int MatchItem::Y() const { return isMatched ? kMatchedCell : CellOf(transform().localPosition().y); }

void MatchItem::Inject(const engine::di::Container& c) {
    grid = c.Resolve<IMatch3GridForItem>();
    settings = c.Resolve<Match3Settings>();
    match3 = c.Resolve<IMatch3ForItem>();
    factory = c.Resolve<UI::UIPoolableParticle::Factory>();
}

void MatchItem::Awake() {
    myButton = gameObject().GetComponent<engine::ui::Button>();
    myImage = gameObject().GetComponent<engine::ui::Image>();
    if (!myButton) {
        engine::log::Error("tile {} has no button; it cannot be tapped", gameObject().name);
        return;
    }
    // The listener holds a handle instead of a bare this and resolves it at each tap, so a tap
    // that finds no tile does nothing.
    engine::Handle<MatchItem> self(this);
    myButton->onClick.AddListener([self] {
        if (MatchItem* tile = self.Get()) tile->OnTap();
    });
}

void MatchItem::OnTap() {
    // Reports the cell stored by the last Update(), not one computed at the moment of the tap.
    if (grid) grid->CheckPlay(x, y, false);
}

void MatchItem::Update() {
    x = X();
    y = Y();
}

void MatchItem::OnDestroy() {
    if (myButton) myButton->onClick.RemoveAllListeners();
}

void MatchItem::OnSpawned(engine::di::Pool<MatchItem>* fromPool) {
    // Cleared before the name is built below, because X() and Y() return kMatchedCell while it is
    // set.
    isMatched = false;
    pool = fromPool;
    const int kinds = settings ? static_cast<int>(settings->items.size()) : 0;
    item = world().random().Range(0, kinds);
    if (kinds == 0) item = -1;
    gameObject().name = "[" + std::to_string(X()) + ", " + std::to_string(Y()) + "]";
    hasBonus = settings && world().random().Value() < settings->timeBonusProbability;
    UpdateItemVisual();
}

void MatchItem::OnDespawned() {
    pool = nullptr;
    item = -1;
}

void MatchItem::UpdateItemVisual() {
    if (myImage) {
        const bool shown = settings && item >= 0 && item < static_cast<int>(settings->items.size());
        myImage->sprite = shown ? settings->items[static_cast<std::size_t>(item)] : engine::Sprite{};
    }
    if (bonusImage) bonusImage->SetActive(hasBonus);
}

void MatchItem::SetItem(int newItem) {
    item = newItem;
    UpdateItemVisual();
}

void MatchItem::Match() {
    TryShowParticles();
    isMatched = true;
    // Has to come before DoScale: afterwards it would kill the shrink too, and the tile would not
    // reach its pool through OnComplete.
    tw::KillTweensOf(transform(), false);
    engine::Handle<MatchItem> self(this);
    tw::DoScale(transform(), 0.0f, kShrinkDuration).SetEase(tw::Ease::InBack).OnComplete([self] {
        if (MatchItem* tile = self.Get(); tile && tile->pool) tile->pool->Despawn(tile);
    });
    // The picture is not refreshed here, so the tile shrinks with its old sprite although its kind
    // is already gone.
    item = -1;
}

void MatchItem::TryShowParticles() {
    if (!match3 || !settings || !factory) return;
    // With maxCombo 8, a current combo of 7 fires the burst and 6 does not.
    if (match3->CurrentCombo() + 1 < settings->maxCombo) return;
    UI::UIPoolableParticle* burst = factory->Create();
    if (!burst) return;
    engine::GameObject* board = gameObject().parent();
    engine::GameObject* holder = board ? board->parent() : nullptr;
    // Under the board's holder, so the burst does not move or punch with the board.
    burst->gameObject().SetParent(holder, false);
    // Placed after the change of parent, so that the new parent cannot shift the burst off the
    // tile.
    burst->transform().SetPosition(transform().position());
    burst->transform().SetLocalScale(engine::Vec3::One());
    burst->Play();
}

void MatchItem::ForceDespawn() {
    if (pool) pool->Despawn(this);
}

}  // namespace Zumbalo::Match3::Detail
