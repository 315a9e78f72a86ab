/*
 * Gives the type registry the names, fields and operations of the effect components and the
 * records they are built from, so that scene data and bound calls can reach them by string. A
 * chain of Field and Op calls fills the Type that Register returns, in the order written. A base
 * type is looked up at the moment Register runs, so Component and ui::Graphic must be registered
 * before RegisterFxTypes is called. Otherwise the base pointer stays null and inherited fields,
 * inherited operations and IsA matches are lost without a message.
 */
#include "engine/fx/register.hpp"

#include "engine/fx/animator.hpp"
#include "engine/fx/particle_system.hpp"
#include "engine/fx/tween_animation.hpp"
#include "engine/meta/codec.hpp"

// The numbers scene data may give these fields.
ZB_ENUM_MEMBERS(engine::fx::TweenAnimationType, engine::fx::TweenAnimationType::LocalMove,
                engine::fx::TweenAnimationType::Rotate, engine::fx::TweenAnimationType::Scale,
                engine::fx::TweenAnimationType::Fade, engine::fx::TweenAnimationType::Color,
                engine::fx::TweenAnimationType::PunchPosition, engine::fx::TweenAnimationType::PunchScale,
                engine::fx::TweenAnimationType::PunchRotation, engine::fx::TweenAnimationType::ShakePosition,
                engine::fx::TweenAnimationType::ShakeScale, engine::fx::TweenAnimationType::ShakeRotation)
ZB_ENUM_MEMBERS(engine::tween::LoopType, engine::tween::LoopType::Restart, engine::tween::LoopType::Yoyo,
                engine::tween::LoopType::Incremental)

namespace engine::fx {

// A second run is allowed: Registry::Add clears the members of a known name and keeps its Type, so
// base pointers held by other types stay good. Pointers to the old FieldInfo entries do not.
void RegisterFxTypes() {
    using meta::Register;
    // The quoted names are the keys that FindField compares with scene data. A C++ member can be
    // renamed freely, but changing its string makes existing data miss the field.
    Register<GradientColorKey>("GradientColorKey").Field("color", &GradientColorKey::color).Field("time", &GradientColorKey::time);
    Register<GradientAlphaKey>("GradientAlphaKey").Field("alpha", &GradientAlphaKey::alpha).Field("time", &GradientAlphaKey::time);
    // The key types and Gradient have no base, so they are plain records: Register gives them a
    // createRecord factory if they can be default constructed, and field access casts the instance
    // pointer straight to the type.
    Register<Gradient>("Gradient").Field("colorKeys", &Gradient::colorKeys).Field("alphaKeys", &Gradient::alphaKeys);

    // With ui::Graphic as base, the fields registered for Graphic come first in AllFields,
    // followed by these in the order below. A field here with the same name as an inherited one
    // would win in FindField, which starts at the derived type.
    Register<ParticleSystem, ui::Graphic>("ParticleSystem")
        .Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("endSizeScale", &ParticleSystem::endSizeScale)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("spreadAngle", &ParticleSystem::spreadAngle)
        .Field("sprite", &ParticleSystem::sprite)
        .Field("colorOverLifetimeEnabled", &ParticleSystem::colorOverLifetimeEnabled)
        .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .Op("Play", &ParticleSystem::Play)
        .Op("Stop", &ParticleSystem::Stop)
        .Op("Pause", &ParticleSystem::Pause)
        .Op("Clear", &ParticleSystem::Clear)
        .Op("Rewind", &ParticleSystem::Rewind);

    // A record without a base, so it cannot be the target of a bound call. Its fields have no
    // Range; a limit would have to follow its Field directly, because Range applies to the last
    // field added.
    Register<AnimationClip>("AnimationClip")
        .Field("trigger", &AnimationClip::trigger)
        .Field("duration", &AnimationClip::duration)
        .Field("ease", &AnimationClip::ease)
        .Field("animateRotation", &AnimationClip::animateRotation)
        .Field("rotationFrom", &AnimationClip::rotationFrom)
        .Field("rotationTo", &AnimationClip::rotationTo)
        .Field("animateScale", &AnimationClip::animateScale)
        .Field("scaleFrom", &AnimationClip::scaleFrom)
        .Field("scaleTo", &AnimationClip::scaleTo)
        .Field("animatePosition", &AnimationClip::animatePosition)
        .Field("positionFrom", &AnimationClip::positionFrom)
        .Field("positionTo", &AnimationClip::positionTo)
        .Field("animateAlpha", &AnimationClip::animateAlpha)
        .Field("alphaFrom", &AnimationClip::alphaFrom)
        .Field("alphaTo", &AnimationClip::alphaTo);
    // Op accepts methods that return void and take at most one parameter. The parameter type
    // decides how ConvertArg turns a bound call's constant into the argument.
    Register<Animator, Component>("Animator")
        .Field("clips", &Animator::clips)
        .Field("useUnscaledTime", &Animator::useUnscaledTime)
        .Op("SetTrigger", &Animator::SetTrigger)
        .Op("ResetTrigger", &Animator::ResetTrigger);

    // The private tween_ and built_ stay unregistered, being runtime state that Build creates from
    // these settings. The operations below take no argument; a bound call that carries one still
    // reaches them, because Invoke falls back to a lookup by name alone and the argument is then
    // ignored.
    Register<TweenAnimation, Component>("TweenAnimation")
        .Field("animationType", &TweenAnimation::animationType)
        .Field("endValue", &TweenAnimation::endValue)
        .Field("endAlpha", &TweenAnimation::endAlpha)
        .Field("endColor", &TweenAnimation::endColor)
        .Field("duration", &TweenAnimation::duration)
        .Field("delay", &TweenAnimation::delay)
        .Field("ease", &TweenAnimation::ease)
        .Field("loops", &TweenAnimation::loops)
        .Field("loopType", &TweenAnimation::loopType)
        .Field("isRelative", &TweenAnimation::isRelative)
        .Field("autoPlay", &TweenAnimation::autoPlay)
        .Field("autoKill", &TweenAnimation::autoKill)
        .Field("vibrato", &TweenAnimation::vibrato)
        .Field("elasticity", &TweenAnimation::elasticity)
        .Field("randomness", &TweenAnimation::randomness)
        .Field("fadeOut", &TweenAnimation::fadeOut)
        .Field("onComplete", &TweenAnimation::onComplete)
        .Op("DoPlay", &TweenAnimation::DoPlay)
        .Op("DoPause", &TweenAnimation::DoPause)
        .Op("DoRewind", &TweenAnimation::DoRewind)
        .Op("DoRestart", &TweenAnimation::DoRestart)
        .Op("DoComplete", &TweenAnimation::DoComplete)
        .Op("DoKill", &TweenAnimation::DoKill);
}

}  // namespace engine::fx
