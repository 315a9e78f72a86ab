#pragma once
// What slides across the lanes (enemies, diamonds, thief items) and the fruits that fall on
// them, with what each does on a contact.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/di/container.hpp"
#include "games/elevator/contracts.hpp"

namespace Zumbalo::ElevatorOfPipo {

// The base of every sliding object.
class ObjectsGame : public engine::Component,
                    public engine::di::Injectable,
                    public IObjectSceneObject,
                    public IObjectsPosition {
  public:
    engine::Handle<IPlayer> player;
    engine::Handle<IPlayerLife> playerLife;
    engine::Handle<IPlayAudio> playAudio;
    // Hidden when the object is used up.
    engine::Handle<GameObject> objectGame;
    // Placed and moved by the generator.
    engine::Handle<Image> imageObjectGame;
    engine::Handle<AudioSource> mySound;
    bool isLeft = false;

    void Inject(const engine::di::Container& container) override;
    void Awake() override;

    bool IsLeft() const override { return isLeft; }
    void SetIsLeft(bool value) override { isLeft = value; }
    GameObject* ObjectGame() const override { return objectGame.Get(); }
    void SetObjectGame(GameObject* value) override { objectGame = value; }
    Image* ImageObjectGame() const override { return imageObjectGame.Get(); }
    void SetImageObjectGame(Image* value) override { imageObjectGame = value; }

  protected:
    bool TouchesPlayer(const engine::Collision2D& collision) const;
    void UseUp();
};

// Ends the game on its first touch of the player.
class Enemy : public ObjectsGame {
  public:
    engine::Handle<IManagerGameOver> managerGameOver;
    engine::Handle<IObstacleAudio> obstacleAudio;

    void Inject(const engine::di::Container& container) override;
    void Awake() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

// A diamond (itemSum) adds one to the counter; a thief item takes one away, and with none left
// it is not used up and passes on.
class Item : public ObjectsGame {
  public:
    engine::Handle<ICountDiamonds> countDiamonds;
    engine::Handle<IDiamondAudio> diamondAudio;
    bool itemSum = true;

    void Inject(const engine::di::Container& container) override;
    void Awake() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

// A falling fruit clears the sliding object it meets, and itself with it.
class Fruit : public engine::Component,
              public engine::di::Injectable,
              public IObjectFruit,
              public IImageFruit {
  public:
    std::vector<IObjectSceneObject*> objectGame;
    engine::Handle<GameObject> objectFruit;
    engine::Handle<Image> imageFruit;

    void Inject(const engine::di::Container& container) override;
    void Awake() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

    GameObject* ObjectFruit() const override { return objectFruit.Get(); }
    void SetObjectFruit(GameObject* value) override { objectFruit = value; }
    Image* ImageFruit() const override { return imageFruit.Get(); }
    void SetImageFruit(Image* value) override { imageFruit = value; }
};

}  // namespace Zumbalo::ElevatorOfPipo
