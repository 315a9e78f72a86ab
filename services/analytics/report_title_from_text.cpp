#include "services/analytics/report_title_from_text.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"

void ReportTitleFromText::Report() {
    auto* event = fireBaseEvent.Get();
    auto* text = titleText.Get();
    if (!event || !text) return;
    // A skin that left the title out has nothing worth an event.
    if (text->text.empty()) {
        engine::log::Warning("{}: no title to report", gameObject().Path());
        return;
    }
    event->LogFireBaseStringEvent(text->text);
}
