#pragma once
// Binds a toggle to the crash reporter's data-collection switch.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/widgets.hpp"

class DataCollectionToggleScript : public engine::Component {
  public:
    engine::Handle<engine::ui::Toggle> DataCollectionToggle;

    void Start() override { Bind(); }
    void ToggleValueChanged(engine::ui::Toggle* toggle);

  private:
    void Bind();
};
