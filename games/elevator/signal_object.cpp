#include "games/elevator/signal_object.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/tween/shortcuts.hpp"
#include "engine/ui/widgets.hpp"
#include "games/elevator/world_units.hpp"

namespace Zumbalo::ElevatorOfPipo {

namespace {

// The colour as eight bits a channel, as the sign's picture is tinted.
engine::Color ToEightBits(engine::Color c) {
    const auto q = [](float v) { return std::round(std::clamp(v, 0.0f, 1.0f) * 255.0f) / 255.0f; };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

}  // namespace

void SignalObject::Awake() {
    imageSignal = gameObject().GetComponent<Image>();
    if (imageSignal) imageSignal->SetEnabled(false);
}

void SignalObject::SignalObjectGenerated(engine::Vec3 point, bool verifySide, Image* imageObject) {
    // Inwards from the lane as far as on a portrait screen, scaled to this one's width.
    const float inwards = kInwards * WidthScale(gameObject());
    transform().SetLocalPosition({verifySide ? point.x + inwards : point.x - inwards, point.y, 0});
    if (imageSignal && imageObject) imageSignal->sprite = imageObject->sprite;
    // A warning still up from the last object gives way to this one.
    StopRoutine("ActiveSignal");
    const engine::Color color = imageObject ? imageObject->color : engine::Color::White();
    StartRoutine(ActiveSignal(ToEightBits(color)), "ActiveSignal");
}

engine::Routine SignalObject::ActiveSignal(engine::Color color) {
    if (Image* sign = imageSignal.Get()) {
        sign->SetEnabled(true);
        sign->SetColor({color.r, color.g, color.b, kFadedAlpha});
    }
    FadeTo(1, false);
    co_await engine::WaitSeconds{delayTime};
    // The sign fades back out over the object that is coming, then hides.
    FadeTo(kFadedAlpha, true);
}

void SignalObject::FadeTo(float alpha, bool hideAtEnd) {
    Image* sign = imageSignal.Get();
    if (!sign) return;
    engine::tween::KillTweensOf(sign);
    engine::Handle<Image> handle(sign);
    auto fade = engine::tween::DoFade([handle] { return handle ? handle->color : engine::Color::White(); },
                                      [handle](engine::Color c) {
                                          if (handle) handle->SetColor(c);
                                      },
                                      alpha, kFadeSeconds, sign);
    if (hideAtEnd)
        fade.OnComplete([handle] {
            if (handle) handle->SetEnabled(false);
        });
}

}  // namespace Zumbalo::ElevatorOfPipo
