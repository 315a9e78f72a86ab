#pragma once
// The warning sign: the next object's picture, shown at its lane a moment before it comes out.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/routine/routine.hpp"
#include "games/elevator/contracts.hpp"

namespace Zumbalo::ElevatorOfPipo {

class SignalObject : public engine::Component,
                     public IMoveSignal,
                     public IImageSignal,
                     public IDelayTimeSignal {
  public:
    // From the lane's edge point towards the middle.
    static constexpr float kInwards = 600;
    static constexpr float kFadeSeconds = 0.5f;
    // The sign fades between this alpha and full.
    static constexpr float kFadedAlpha = 100.0f / 255.0f;

    engine::Handle<Image> imageSignal;
    float delayTime = 0.5f;

    void Awake() override;

    void SignalObjectGenerated(engine::Vec3 point, bool verifySide, Image* imageObject) override;
    engine::Routine ActiveSignal(engine::Color color);

    Image* ImageSignal() const override { return imageSignal.Get(); }
    void SetImageSignal(Image* value) override { imageSignal = value; }
    float DelayTime() const override { return delayTime; }
    void SetDelayTime(float value) override { delayTime = value; }

  private:
    void FadeTo(float alpha, bool hideAtEnd);
};

}  // namespace Zumbalo::ElevatorOfPipo
