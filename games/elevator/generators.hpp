#pragma once
// The two generators: one sends the sliding objects out one at a time on random lanes after a
// warning, the other drops the fruits at random points. Both stop for good once the player is
// dead and start again with the next game.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/di/container.hpp"
#include "engine/routine/routine.hpp"
#include "games/elevator/contracts.hpp"

namespace Zumbalo::ElevatorOfPipo {

class Generator : public engine::Component, public engine::di::Injectable {
  public:
    engine::Handle<IPlayerLife> player;
    // The lanes or drop points.
    std::vector<engine::Handle<GameObject>> pointsOrigin;
    float timeDelay = 3;
    float timeInitial = 1;
    engine::WaitSeconds delayTimeInitial{};
    int countObjects = 0;
    int numberRandom = 0;

    void Inject(const engine::di::Container& container) override;
    void Awake() override;

    virtual void ResetPosition() = 0;
    virtual engine::Routine RandomInstanceObject() = 0;
    virtual float TimeDelay() const { return timeDelay; }
    virtual void SetTimeDelay(float value) { timeDelay = value; }

  protected:
    bool PlayerAlive() const { return player && player->Life(); }
    // The point's position in its parent, or nothing for a point the scene does not have.
    bool PointPosition(int index, engine::Vec3& out) const;
};

class GeneratorGeneral : public Generator,
                         public IObjectVelocity,
                         public ITimeDelayObject,
                         public ITimeDelaySignal {
  public:
    // What every game starts from; the level-up rule changes them during a game.
    static constexpr float kStartTimeDelay = 3;
    static constexpr float kStartObjectVelocity = 3.2f;
    static constexpr float kStartTimeSignal = 0.7f;
    // Lanes below this index are on the right edge, the others on the left.
    static constexpr int kRightLanes = 3;

    std::vector<IObjectsPosition*> objectImages;
    std::vector<IObjectSceneObject*> objectsSceneObjects;
    engine::Handle<IMoveSignal> moveSignal;
    engine::Handle<IImageSignal> imageSignal;
    bool isLeft = false;
    float objectVelocity = kStartObjectVelocity;
    float timeSignal = kStartTimeSignal;

    void Inject(const engine::di::Container& container) override;
    void OnEnable() override;
    void Update() override { VerifiDirection(); }
    void OnDisable() override;

    void ResetPosition() override;
    engine::Routine RandomInstanceObject() override;
    void VerifiDirection();

    float ObjectVelocity() const override { return objectVelocity; }
    void SetObjectVelocity(float value) override { objectVelocity = value; }
    float TimeDelay() const override { return timeDelay; }
    void SetTimeDelay(float value) override { timeDelay = value; }
    float TimeSignal() const override { return timeSignal; }
    void SetTimeSignal(float value) override { timeSignal = value; }
};

class GeneratorFruits : public Generator, public ITimeDelayFruit, public IVelocityFruit {
  public:
    static constexpr float kStartVelocityFruit = 4;
    static constexpr float kStartTimeDelay = 3;

    std::vector<IObjectFruit*> objectFruits;
    std::vector<IImageFruit*> imageFruits;
    float velocityFruit = kStartVelocityFruit;

    void Inject(const engine::di::Container& container) override;
    void OnEnable() override;
    void Update() override { MoveFruit(); }
    void OnDisable() override;

    void ResetPosition() override;
    engine::Routine RandomInstanceObject() override;
    void MoveFruit();

    float TimeDelay() const override { return timeDelay; }
    void SetTimeDelay(float value) override { timeDelay = value; }
    float VelocityFruit() const override { return velocityFruit; }
    void SetVelocityFruit(float value) override { velocityFruit = value; }
};

}  // namespace Zumbalo::ElevatorOfPipo
