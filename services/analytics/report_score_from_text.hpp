#pragma once
// Reports the score a game-over panel shows through a FireBaseEvent, so scene data alone can
// send "game finished" with the number the child saw.
#include <optional>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/widgets.hpp"
#include "services/analytics/fire_base_event.hpp"

class ReportScoreFromText : public engine::Component {
  public:
    engine::Handle<Zumbalo::Ovilo::Detail::FireBaseEvent> fireBaseEvent;
    engine::Handle<engine::ui::Text> scoreText;

    void Report();
    // The digits of a shown number ("1.234", "57"); nothing when there are none or too many.
    static std::optional<int> ParseShownNumber(const std::string& text);
};
