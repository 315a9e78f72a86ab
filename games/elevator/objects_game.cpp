/*
 * Decides what a contact does: an enemy ends the game, an item changes the diamond counter, and a
 * fruit removes the sliding object it meets. Enemies and items share the player check and the
 * use-up step of their base class and differ in what they do around them. The objects are hidden,
 * not destroyed, so the generators can send them out again.
 */
#include "games/elevator/objects_game.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/widgets.hpp"

namespace Zumbalo::ElevatorOfPipo {

// --- sliding objects -------------------------------------------------------------------------

void ObjectsGame::Inject(const engine::di::Container& container) {
    player = container.Resolve<IPlayer>();
    playerLife = container.Resolve<IPlayerLife>();
    playAudio = container.Resolve<IPlayAudio>();
}

void ObjectsGame::Awake() {
    imageObjectGame = gameObject().GetComponent<Image>();
}

bool ObjectsGame::TouchesPlayer(const engine::Collision2D& collision) const {
    // The null check on the player's object keeps a collision without an object from matching a
    // missing player.
    return player && player->PlayerGO() && collision.gameObject == player->PlayerGO();
}

void ObjectsGame::UseUp() {
    if (playAudio) playAudio->PlayAudio(mySound.Get());
    if (objectGame) objectGame->SetActive(false);
}

void Enemy::Inject(const engine::di::Container& container) {
    ObjectsGame::Inject(container);
    managerGameOver = container.Resolve<IManagerGameOver>();
    obstacleAudio = container.Resolve<IObstacleAudio>();
}

// Replaces the base Awake, so imageObjectGame is not looked up here and has to be set another way.
// The sound comes from an injected contract, so Inject must have run before.
void Enemy::Awake() {
    mySound = obstacleAudio ? obstacleAudio->ObstacleAudio() : nullptr;
}

void Enemy::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!TouchesPlayer(collision)) return;
    UseUp();
    if (managerGameOver) managerGameOver->EnableGameOver();
    if (playerLife) playerLife->SetLife(false);
}

void Item::Inject(const engine::di::Container& container) {
    ObjectsGame::Inject(container);
    countDiamonds = container.Resolve<ICountDiamonds>();
    diamondAudio = container.Resolve<IDiamondAudio>();
}

void Item::Awake() {
    mySound = diamondAudio ? diamondAudio->DiamondAudio() : nullptr;
}

void Item::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!TouchesPlayer(collision) || !countDiamonds) return;
    const int count = countDiamonds->CountDiamond();
    // This check comes before UseUp, so a thief item that finds 0 diamonds stays visible and the
    // counter cannot go below zero.
    if (!itemSum && count <= 0) return;
    countDiamonds->SetCountDiamond(itemSum ? count + 1 : count - 1);
    UseUp();
}

// --- fruits ----------------------------------------------------------------------------------

void Fruit::Inject(const engine::di::Container& container) {
    objectGame = container.ResolveAll<IObjectSceneObject>();
}

void Fruit::Awake() {
    objectFruit = &gameObject();
    imageFruit = gameObject().GetComponent<Image>();
}

void Fruit::OnCollisionEnter2D(const engine::Collision2D& collision) {
    // Contacts with anything that is not a sliding object, the player included, match no entry and
    // change nothing.
    for (IObjectSceneObject* sliding : objectGame) {
        GameObject* other = sliding ? sliding->ObjectGame() : nullptr;
        if (!other || collision.gameObject != other) continue;
        if (objectFruit) objectFruit->SetActive(false);
        other->SetActive(false);
    }
}

}  // namespace Zumbalo::ElevatorOfPipo
