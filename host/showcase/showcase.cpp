/*
 * Holds the behaviour of the showcase scene's board and contact counter, and registers these two
 * and the example components by name. The board's methods are registered as operations, and each
 * copies the state of a widget or counter to what is shown. Most handles may be empty: the state
 * is still updated, and only the display is skipped.
 */
#include "host/showcase/showcase.hpp"

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/meta/codec.hpp"
#include "host/showcase/example.hpp"

namespace host::showcase {

// Brings the slider's text and the star in line with the widgets' loaded values before anyone
// touches them.
void ShowcaseBoard::Start() {
    ShowSliderValue();
    SyncStar();
}

void ShowcaseBoard::AddClick() {
    ++clicks;
    if (counterText) counterText->SetText("Toques: " + std::to_string(clicks));
}

void ShowcaseBoard::ShowSliderValue() {
    if (!slider || !sliderText) return;
    // A slider from 0 to 10 at 2.5 gives a share of 0.25 and the text "25%". When the range is
    // empty the share is 0, which avoids a division by zero.
    const float share = slider->maxValue > slider->minValue
                            ? (slider->value - slider->minValue) / (slider->maxValue - slider->minValue)
                            : 0;
    sliderText->SetText("Volumen: " + std::to_string(static_cast<int>(std::lround(share * 100))) + "%");
}

void ShowcaseBoard::SyncStar() {
    // Without a toggle the star counts as visible. The flag is set even when there is no star to
    // switch.
    starVisible = !starToggle || starToggle->isOn;
    if (star) star->SetEnabled(starVisible);
}

void ContactCounter::OnCollisionEnter2D(const engine::Collision2D& collision) {
    ++contacts;
    engine::log::Info("{} touched {}", gameObject().name, collision.gameObject ? collision.gameObject->name.str() : "?");
    Show();
    if (burst) {
        // Rewinding first makes each contact play the burst from its beginning, even if the last
        // one is still running.
        burst->Rewind();
        burst->Play();
    }
}

void ContactCounter::Show() {
    if (label) label->SetText("Choques: " + std::to_string(contacts));
}

void RegisterShowcaseTypes() {
    using engine::meta::Register;
    // The strings are the names that data uses for these members, and StateText writes the
    // registered fields, so renaming or dropping one changes both.
    Register<ShowcaseBoard, engine::Component>("ShowcaseBoard")
        .Field("counterText", &ShowcaseBoard::counterText)
        .Field("slider", &ShowcaseBoard::slider)
        .Field("sliderText", &ShowcaseBoard::sliderText)
        .Field("starToggle", &ShowcaseBoard::starToggle)
        .Field("star", &ShowcaseBoard::star)
        .Field("clicks", &ShowcaseBoard::clicks)
        .Field("starVisible", &ShowcaseBoard::starVisible)
        .Op("AddClick", &ShowcaseBoard::AddClick)
        .Op("ShowSliderValue", &ShowcaseBoard::ShowSliderValue)
        .Op("SyncStar", &ShowcaseBoard::SyncStar);
    Register<ContactCounter, engine::Component>("ContactCounter")
        .Field("label", &ContactCounter::label)
        .Field("burst", &ContactCounter::burst)
        .Field("contacts", &ContactCounter::contacts);
    Register<ExampleWalker, engine::Component>("ExampleWalker")
        .Field("pause", &ExampleWalker::pause)
        .Field("stepDuration", &ExampleWalker::stepDuration)
        .Field("area", &ExampleWalker::area)
        .Field("steps", &ExampleWalker::steps)
        .Field("onArrived", &ExampleWalker::onArrived)
        .Routine("Walk", &ExampleWalker::Walk);
    Register<ExampleTally, engine::Component>("ExampleTally").Field("count", &ExampleTally::count).Op("Count", &ExampleTally::Count);
}

}  // namespace host::showcase
