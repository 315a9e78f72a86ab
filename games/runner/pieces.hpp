#pragma once
// The pieces that rise past Tobal: coins for the purse, obstacles from the spawner's pool and
// the limit pieces along the sides, which jump from a reset point above the field back below it.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/routine/routine.hpp"

namespace engine::ui {
class Image;
}
namespace engine::fx {
class ParticleSystem;
}
namespace engine::audio {
class AudioSource;
}

namespace Zumbalo::Tobal {

class LevelUp;
class Sounds;
class CountCoins;
class ManagerGame;

// A piece rises at the level's speed while its image is shown; a hidden piece stands still.
class MoveObjects : public engine::Component {
  public:
    engine::Handle<engine::ui::Image> objectImage;
    engine::Handle<LevelUp> levelUp;
    engine::Handle<engine::GameObject> tobal;
    engine::Handle<Sounds> sounds;
    engine::Handle<engine::audio::AudioSource> mySound;
    float velocity = 0;

    // Kinds take their own sound after running this.
    void Awake() override;
    void Update() override;

  protected:
    bool IsTobal(const engine::Collision2D& collision) const;
    void PlayMySound();
    // Starts the game-over routine on the manager's own object, so it outlives this piece.
    static void StartGameOver(const engine::Handle<ManagerGame>& manager);
};

class Coins : public MoveObjects {
  public:
    engine::Handle<CountCoins> countCoin;
    engine::Handle<engine::GameObject> tobalColCoin;
    engine::Handle<engine::fx::ParticleSystem> particle;
    float delayTime = 0.6f;
    engine::WaitSeconds delay{};
    engine::Vec3 vectorInitial{0, 2450, 0};

    static constexpr float kFadeSeconds = 0.01f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override { taking_ = false; }
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    engine::Routine Coin();

  private:
    // Tobal can leave a coin and touch it again while it is being taken: one coin counts once.
    bool taking_ = false;
};

class Obstacles : public MoveObjects {
  public:
    engine::Handle<ManagerGame> manager;

    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

class ObstaclesLimits : public MoveObjects {
  public:
    engine::Handle<ManagerGame> manager;
    engine::Vec3 resetPosition{};
    engine::Vec3 myPosition{};
    engine::Handle<engine::GameObject> pointResetPosition;

    // Where a limit piece jumps back to, below the visible field.
    static constexpr float kResetHeight = -5400;

    void Awake() override;
    void OnDisable() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

}  // namespace Zumbalo::Tobal
