/*
 * Moves the egg game's menu panels in and out and runs the sound switches, score texts, intro
 * animation and vibration around them. Enabling a panel resets it to its stored position and
 * tweens it to the centre while a routine holds touches back; an icon press runs a routine that
 * ends by sending the panel off to the right. The settings and score panels build on this base.
 * Icons awaiting the end of their routine sit in a shared list, so disabling the panel can restore
 * them. Tweens are cleared for the whole world at once, so a new one must start after the
 * clearing.
 */
#include "games/eggs/panels.hpp"

#include <string>

#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/tween/shortcuts.hpp"
#include "engine/ui/widgets.hpp"

using engine::ui::Image;

namespace Zumbalo::Ovilo {

// --- panels ----------------------------------------------------------------------------------

void MoveObjects::Awake() {
    vectorButton = {1, 150, 1};
    if (!panel) return;
    const engine::Vec3 p = panel->transform().localPosition();
    // The position set in the scene is the start of the slide. The other two stops take over its
    // y, so the panel travels at a constant height.
    vectorPanelLeft = p;
    vectorPanelCenter = {0, p.y, 0};
    vectorPanelRight = {kOffScreenRight, p.y, 0};
}

void MoveObjects::OnEnable() {
    SetTakesTaps(true);
    // The reset must come before the tween, or the panel would slide from wherever its last exit
    // left it.
    ResetPositionPanel();
    BuildAnimationPanelCenter();
    if (panel) StartRoutine(SlideIn(), "SlideIn");
}

engine::Routine MoveObjects::SlideIn() {
    // Touches pass through while it slides (nothing of it greys out), and are its own once it
    // has come to rest.
    if (auto* group = Group()) group->blocksRaycasts = false;
    // The wait equals the length of the slide tween, so touches return as the panel arrives.
    co_await engine::WaitSeconds{kSlideSeconds};
    if (auto* group = Group()) group->blocksRaycasts = true;
}

engine::ui::CanvasGroup* MoveObjects::Group() {
    auto* group = gameObject().GetComponent<engine::ui::CanvasGroup>();
    return group ? group : gameObject().AddComponent<engine::ui::CanvasGroup>();
}

// Undoes whatever SlideIn, Deafen or AnimationIcon have not yet undone themselves, so the panel
// can be enabled again in a usable state. Icons that already got their touches back have left the
// list and are not moved.
void MoveObjects::OnDisable() {
    if (auto* group = gameObject().GetComponent<engine::ui::CanvasGroup>()) group->blocksRaycasts = true;
    for (const DeafIcon& d : deafIcons_)
        if (Image* icon = d.icon.Get()) {
            icon->transform().SetLocalPosition(d.home);
            icon->SetRaycastTarget(true);
        }
    deafIcons_.clear();
    SetTakesTaps(true);
}

void MoveObjects::Deafen(Image& icon, engine::Vec3 home) {
    deafIcons_.push_back({&icon, home});
    icon.SetRaycastTarget(false);
}

// An icon that was entered twice loses both entries here.
void MoveObjects::GiveTouchesBack(const engine::Handle<Image>& icon) {
    std::erase_if(deafIcons_, [&](const DeafIcon& d) { return d.icon == icon; });
    if (icon) icon->SetRaycastTarget(true);
}

// Looks for an existing group and adds none, unlike Group(); without one the call changes nothing.
void MoveObjects::SetTakesTaps(bool on) {
    if (auto* group = gameObject().GetComponent<engine::ui::CanvasGroup>()) group->interactable = on;
}

void MoveObjects::ResetPositionPanel() {
    if (panel) panel->transform().SetLocalPosition(vectorPanelLeft);
}

void MoveObjects::BuildAnimationPanelCenter() {
    if (!panel) return;
    engine::tween::DoLocalMove(panel->transform(), vectorPanelCenter, kSlideSeconds)
        .SetEase(engine::tween::Ease::OutBack)
        .SetAutoKill(false);
}

void MoveObjects::BuildAnimationPanelRight() {
    if (!panel) return;
    engine::tween::DoLocalMove(panel->transform(), vectorPanelRight, kSlideSeconds)
        .SetEase(engine::tween::Ease::InBack)
        .SetAutoKill(false);
}

void MoveObjects::BuildAnimationButton(Image* image) {
    if (!image) return;
    engine::tween::DoPunchPosition(image->transform(), vectorButton, 0.8f, 1, 0.8f)
        .SetEase(engine::tween::Ease::OutQuart)
        .SetAutoKill(false);
}

void MoveObjects::OrderButton(Image* image) {
    if (image) StartRoutine(AnimationIcon(image), "AnimationIcon");
}

// Records nothing in deafIcons_, unlike Deafen, so OnDisable does not give these touches back. The
// int is not used.
void MoveObjects::DisableRaycast(Image* imageButton, int) {
    if (imageButton) imageButton->SetRaycastTarget(false);
}

engine::Routine MoveObjects::AnimationIcon(engine::Handle<Image> image) {
    if (!image) co_return;
    // Its own copy: another icon's routine may overwrite the field meanwhile.
    const engine::Vec3 home = image->transform().localPosition();
    vectorImage = home;
    Deafen(*image, home);
    // The panel is about to leave, so its controls stay off until OnDisable or the next OnEnable
    // turns them on again.
    SetTakesTaps(false);
    co_await engine::WaitSeconds{kIconSeconds};
    // The icon may be gone after the wait, hence the second check. Setting the position directly
    // removes any offset left by a punch that the clearing below cuts short.
    if (image) image->transform().SetLocalPosition(home);
    GiveTouchesBack(image);
    // Must precede the slide to the right, which would otherwise be cleared along with the rest.
    engine::tween::KillAllTweens(world());
    BuildAnimationPanelRight();
}

// --- sound settings --------------------------------------------------------------------------

void PanelConfiguration::ValidateClikcSound() {
    // Zero or less stands for sound on: a call that finds 0 stores 1 and pauses, and the next
    // finds 1, stores 0 and plays. The flag flips even when sounds is not set.
    if (validateClickSound <= 0) {
        validateClickSound = 1;
        if (sounds) sounds->PauseSoundGeneral();
    } else {
        validateClickSound = 0;
        if (sounds) sounds->PlaySoundGeneral();
    }
}

void PanelConfiguration::ValidateClickAudio() {
    if (validateClickAudio <= 0) {
        validateClickAudio = 1;
        if (sounds) {
            sounds->DisableAudioButton();
            sounds->PauseAudioEgg();
        }
    } else {
        validateClickAudio = 0;
        if (sounds) {
            sounds->EnableAudioButton();
            sounds->PlayAudioEgg();
        }
    }
}

void PanelConfiguration::OrderButton2(Image* image) {
    if (!image) return;
    // The flag is copied at this call, so its order with ValidateClikcSound matters: if that has
    // just turned 0 into 1, the picture becomes spriteDisableSound.
    StartRoutine(SwitchIcon(image, imageSound, validateClickSound, spriteEnableSound, spriteDisableSound,
                            &vectorImageSound),
                 "OrderButton2");
}

void PanelConfiguration::OrderButton3(Image* image) {
    if (!image) return;
    StartRoutine(SwitchIcon(image, imageAudio, validateClickAudio, spriteEnableAudio, spriteDisableAudio,
                            &vectorImageAudio),
                 "OrderButton3");
}

// Unlike AnimationIcon, this leaves the panel in place. `saved` points to a field of the panel and
// is read again after the wait, so it must outlive the routine; sound and audio use separate
// fields and cannot overwrite each other's position.
engine::Routine PanelConfiguration::SwitchIcon(engine::Handle<Image> icon, engine::Handle<Image> picture, int state,
                                               engine::Sprite enable, engine::Sprite disable, engine::Vec3* saved) {
    if (!icon) co_return;
    *saved = icon->transform().localPosition();
    Deafen(*icon, *saved);
    if (picture) picture->sprite = state <= 0 ? enable : disable;
    co_await engine::WaitSeconds{kIconSeconds};
    GiveTouchesBack(icon);
    if (icon) icon->transform().SetLocalPosition(*saved);
    engine::tween::KillAllTweens(world());
}

// --- score panels ----------------------------------------------------------------------------

void PanelGameOver::OnEnable() {
    MoveObjects::OnEnable();
    // AssignScore goes first because ValidateMaxScore compares against the valueNewScore it sets.
    AssignScore();
    ValidateMaxScore();
}

void PanelGameOver::AssignScore() {
    valueNewScore = score ? score->score : 0;
    if (newScore) newScore->SetText("Puntaje: " + std::to_string(valueNewScore));
}

void PanelGameOver::ValidateMaxScore() {
    // Raises the best score in memory and leaves the file alone: 12 with a new 15 becomes 15,
    // while an equal or lower score changes nothing.
    if (valueMaxScore < valueNewScore) valueMaxScore = valueNewScore;
    if (maxScore) maxScore->SetText("Máximo Puntaje: " + std::to_string(valueMaxScore));
}

void PanelGameOver::Save() { SaveLoadManager::SavePlayer(*this); }

void PanelGameOver::Load() {
    // An unreadable file leaves the best score in memory as it was.
    if (auto loaded = SaveLoadManager::LoadScore()) valueMaxScore = *loaded;
}

void PanelHighScore::OnEnable() {
    MoveObjects::OnEnable();
    // Shows the best score held by the game-over panel, not one read from the file.
    if (highScore && gameOver) highScore->SetText("Máximo Puntaje: " + std::to_string(gameOver->valueMaxScore));
}

}  // namespace Zumbalo::Ovilo

// --- sounds ----------------------------------------------------------------------------------

void Sounds::PauseSoundGeneral() {
    if (soundGeneral) soundGeneral->Pause();
}

void Sounds::PlaySoundGeneral() {
    if (soundGeneral) soundGeneral->Play();
}

void Sounds::PlayAudioButton(engine::audio::AudioSource* audio) {
    if (audio) audio->Play();
}

void Sounds::MuteButtons(bool mute) {
    for (auto& a : audiosButton)
        if (a) a->mute = mute;
}

// Each egg has two sources, one for the tap and one for the landing, and either may be absent.
void Sounds::MuteEggs(bool mute) {
    for (auto& e : audiosEgg) {
        if (!e) continue;
        if (auto* click = e->AudioClick()) click->mute = mute;
        if (auto* land = e->AudioColFloor()) land->mute = mute;
    }
}

void Sounds::DisableAudioButton() { MuteButtons(true); }
void Sounds::EnableAudioButton() { MuteButtons(false); }
// These two set the mute flags and neither pause nor start a source.
void Sounds::PauseAudioEgg() { MuteEggs(true); }
void Sounds::PlayAudioEgg() { MuteEggs(false); }

// --- intro -----------------------------------------------------------------------------------

void AnimationPipo::Awake() {
    direction1 = {0, 266, 0};
    direction2 = {0, 0, 0};
    direction3 = {0, 1500, 0};
    // Longer than the 0.6 seconds of each move, so the image rests for 0.2 seconds before the next
    // one.
    timeDelay = 0.8f;
    delay = engine::WaitSeconds{timeDelay};
}

void AnimationPipo::Start() { StartRoutine(OrdenAnimation(), "OrdenAnimation"); }

void AnimationPipo::BuildAnimation(engine::tween::Ease ease, engine::Vec3 to) {
    if (!pipo) return;
    engine::tween::DoLocalMove(pipo->transform(), to, 0.6f).SetEase(ease).SetAutoKill(false);
}

engine::Routine AnimationPipo::OrdenAnimation() {
    if (pipo) {
        Image* image = pipo.Get();
        engine::tween::DoFade([image] { return image->color; }, [image](engine::Color c) { image->SetColor(c); }, 1,
                              0.7f, image);
    }
    co_await engine::WaitSeconds{0.5};
    BuildAnimation(engine::tween::Ease::Linear, direction1);
    co_await delay;
    BuildAnimation(engine::tween::Ease::OutBounce, direction2);
    co_await delay;
    BuildAnimation(engine::tween::Ease::InBack, direction3);
    co_await delay;
    Finish();
}

void AnimationPipo::Finish() {
    // Copied to a local so that nothing is read from this component once its object has been
    // switched off.
    engine::Handle<ManagerGame> m = manager;
    gameObject().SetActive(false);
    if (m) m->EnableStart();
}

// --- vibration -------------------------------------------------------------------------------

bool VibrationEgg::Vibrator = false;

void VibrationEgg::Vibrate(long long milliseconds) {
    // The flag is static, so the message is logged once per run, however many objects vibrate.
    if (!Vibrator) {
        Vibrator = true;
        engine::log::Debug("VibrationEgg reaches the vibrator through the platform bridge");
    }
    world().device().Vibrate(milliseconds);
}
