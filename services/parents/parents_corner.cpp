/*
 * Drives a settings panel with sound switches, a daily play limit, an About page and the erasing
 * of game progress. Open and Close only switch the object on and off; OnEnable puts the panel into
 * its starting state. Limit choices go to the screen-time object, and Refresh reads its state back
 * into the texts and marks, after each choice and on every update. An unset widget or service
 * handle just leaves out the part that needs it.
 */
#include "services/parents/parents_corner.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/paths.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/widgets.hpp"
#include "services/ads/ads_controller.hpp"
#include "services/parents/parents_store.hpp"
#include "services/parents/progress_eraser.hpp"
#include "services/parents/screen_time.hpp"
#include "services/parents/sound_switches.hpp"

namespace {

// The toggle shows the state without raising its change: nothing was changed by a grown-up.
void Show(engine::ui::Toggle* toggle, bool on) {
    if (!toggle) return;
    toggle->isOn = on;
    toggle->ApplyLayout();
}

void SetActive(const engine::Handle<engine::GameObject>& o, bool on) {
    if (auto* p = o.Get()) p->SetActive(on);
}

}  // namespace

std::string ParentsCorner::Minutes(double seconds) {
    // Whole minutes, rounded down, with negative input counted as 0: 59 s gives "0 min", 3600 s "1
    // h" and 5400 s "1 h 30 min".
    const long minutes = static_cast<long>(std::floor(std::max(0.0, seconds) / 60));
    if (minutes < 60) return std::to_string(minutes) + " min";
    const long h = minutes / 60, m = minutes % 60;
    return std::to_string(h) + " h" + (m ? " " + std::to_string(m) + " min" : "");
}

void ParentsCorner::Open() { gameObject().SetActive(true); }

void ParentsCorner::Close() { gameObject().SetActive(false); }

void ParentsCorner::Back() {
    // Closes one layer per call, in a fixed order: the erase question, then the About page, then
    // the corner itself.
    if (eraseConfirm && eraseConfirm->activeSelf()) {
        CancelErase();
        return;
    }
    if (about && about->activeSelf()) {
        CloseAbout();
        return;
    }
    Close();
}

void ParentsCorner::OpenAbout() {
    // An open erase question has to be answered or cancelled before the About page can show.
    if (!isActiveAndEnabled() || (eraseConfirm && eraseConfirm->activeSelf())) return;
    SetActive(about, true);
}

void ParentsCorner::CloseAbout() { SetActive(about, false); }

void ParentsCorner::OnEnable() {
    if (auto* ads = world().FindObjectOfType<AdsController>()) ads->HoldAds(*this);
    // Clears what the last visit may have left showing, so an old erase result is not taken for a
    // new one.
    SetActive(eraseConfirm, false);
    SetActive(erasedNote, false);
    SetActive(eraseFailedNote, false);
    SetActive(about, false);
    openedAt_ = world().time().unscaledTime;
    // The controls ignore input until Update sees that openGuard seconds have passed, so a tap
    // carried over from the screen before cannot change a setting.
    if (auto* group = controls.Get()) group->interactable = false;
    if (auto* s = sound.Get()) {
        Show(musicToggle.Get(), s->music());
        Show(effectsToggle.Get(), s->effects());
    }
    Refresh();
    engine::log::Info("parents' corner opened");
}

void ParentsCorner::OnDisable() {
    if (auto* ads = world().FindObjectOfType<AdsController>()) ads->ReleaseAds(*this);
}

void ParentsCorner::Update() {
    if (auto* group = controls.Get(); group && !group->interactable &&
                                      world().time().unscaledTime - openedAt_ >= openGuard)
        group->interactable = true;
    Refresh();
}

void ParentsCorner::Refresh() {
    const ScreenTime* st = screenTime.Get();
    if (!st) return;
    const parents::DailyLimit& limit = st->limit();
    // Marks pair with kLimitChoices by position. A mark past the end of the choices is switched
    // off, and none lights up when the limit matches no choice.
    for (std::size_t i = 0; i < limitMarks.size(); ++i)
        if (auto* mark = limitMarks[i].Get())
            mark->SetActive(i < std::size(parents::kLimitChoices) && parents::kLimitChoices[i] == limit.minutes);
    if (auto* t = todayText.Get()) t->text = "Hoy: " + Minutes(st->playedToday());
    if (auto* t = weekText.Get()) t->text = "Esta semana: " + Minutes(st->playedThisWeek());
    SetActive(dayControls, limit.active());
    if (auto* t = dayText.Get()) {
        // Zero minutes means no limit is chosen, so it is tested first; lifted matters only when
        // there is a limit to lift.
        if (limit.minutes == 0)
            t->text = "Elige cuánto tiempo al día";
        else if (limit.lifted)
            t->text = "Hoy sin límite";
        else
            t->text = "Límite de hoy: " + Minutes(limit.allowedSeconds());
    }
}

void ParentsCorner::ChooseLimit(int minutes) {
    // The limit is set before Refresh, so the mark and texts show the new choice at once.
    if (auto* st = screenTime.Get()) st->SetLimitMinutes(minutes);
    Refresh();
}

void ParentsCorner::AddQuarterHour() {
    if (auto* st = screenTime.Get()) st->AddQuarterHour();
    Refresh();
}

void ParentsCorner::LiftLimitToday() {
    if (auto* st = screenTime.Get()) st->LiftLimitToday();
    Refresh();
}

void ParentsCorner::MusicToggled() {
    // Passes on the toggle's own state instead of flipping the stored one, so a repeated call
    // sends the same value again.
    if (auto* s = sound.Get(); s && musicToggle) s->SetMusic(musicToggle->isOn);
}

void ParentsCorner::EffectsToggled() {
    if (auto* s = sound.Get(); s && effectsToggle) s->SetEffects(effectsToggle->isOn);
}

void ParentsCorner::AskErase() {
    SetActive(erasedNote, false);
    SetActive(eraseFailedNote, false);
    SetActive(eraseConfirm, true);
}

void ParentsCorner::CancelErase() { SetActive(eraseConfirm, false); }

void ParentsCorner::ConfirmErase() {
    // Erasing needs the question to be really on show: activeInHierarchy also fails when a parent
    // object is inactive, which activeSelf would miss.
    if (!eraseConfirm || !eraseConfirm->activeInHierarchy()) return;
    // Hidden before the erasing starts, so a repeated call stops at the check above.
    SetActive(eraseConfirm, false);
    const bool erased = parents::EraseGameProgress(engine::paths::DataFolder(),
                                                   {gameDataFolders, gameFiles, gameSettingsKeys}, world().settings());
    // Exactly one of the two notes is switched on, according to the result.
    SetActive(erasedNote, erased);
    SetActive(eraseFailedNote, !erased);
}
