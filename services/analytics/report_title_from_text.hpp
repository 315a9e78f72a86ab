#pragma once
// Reports the title a text widget shows through a FireBaseEvent, so an event takes the title
// from the entry the child sees rather than from a copy typed into scene data.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/widgets.hpp"
#include "services/analytics/fire_base_event.hpp"

class ReportTitleFromText : public engine::Component {
  public:
    engine::Handle<Zumbalo::Ovilo::Detail::FireBaseEvent> fireBaseEvent;
    engine::Handle<engine::ui::Text> titleText;

    void Report();
};
