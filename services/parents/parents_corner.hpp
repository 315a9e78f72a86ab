#pragma once
// The parents' corner, behind the parental gate: the daily screen-time limit and today's and
// this week's figures, extra time or no limit for the day, the app's music and effects, erasing
// the games' progress, the crash-report and usage-statistics switches (components of their own on
// the same object) and the About page.
// Every change is kept at once. While the corner shows, no ad does.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace engine::ui {
class Text;
class Toggle;
class CanvasGroup;
}  // namespace engine::ui

class ScreenTime;
class SoundSwitches;

class ParentsCorner : public engine::Component {
  public:
    engine::Handle<ScreenTime> screenTime;
    engine::Handle<SoundSwitches> sound;
    // A mark on each limit button, in the order off, 15, 30, 60 minutes.
    std::vector<engine::Handle<engine::GameObject>> limitMarks;
    engine::Handle<engine::ui::Text> todayText;
    engine::Handle<engine::ui::Text> weekText;
    // Shown while a limit holds today: more time, or none for the day.
    engine::Handle<engine::GameObject> dayControls;
    // Says how the limit stands today.
    engine::Handle<engine::ui::Text> dayText;
    engine::Handle<engine::ui::Toggle> musicToggle;
    engine::Handle<engine::ui::Toggle> effectsToggle;
    engine::Handle<engine::GameObject> eraseConfirm;
    engine::Handle<engine::GameObject> erasedNote;
    // Shown instead when something could not be erased.
    engine::Handle<engine::GameObject> eraseFailedNote;
    // The version, the licences and what the app keeps and sends; over the corner.
    engine::Handle<engine::GameObject> about;
    // Where the games keep their progress: their data folders by scene name, the files they
    // once shared at the top of the data folder, their stored-settings keys.
    std::vector<std::string> gameDataFolders;
    std::vector<std::string> gameFiles;
    std::vector<std::string> gameSettingsKeys;
    // Takes no taps for a moment after opening, so the second tap of the gate's answer does not
    // land on whatever control stands under the finger.
    engine::Handle<engine::ui::CanvasGroup> controls;
    float openGuard = 0.5f;

    void Open();
    void Close();
    // The back key: the confirmation or the About page first, then the corner.
    void Back();
    void ChooseLimit(int minutes);
    void AddQuarterHour();
    void LiftLimitToday();
    // A sound toggle changed: its state becomes the app's.
    void MusicToggled();
    void EffectsToggled();
    void AskErase();
    void ConfirmErase();
    void CancelErase();
    void OpenAbout();
    void CloseAbout();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // How the corner writes minutes: "0 min", "45 min", "1 h", "2 h 5 min".
    static std::string Minutes(double seconds);

  private:
    void Refresh();
    double openedAt_ = -1;
};
