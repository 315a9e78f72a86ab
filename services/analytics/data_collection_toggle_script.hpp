#pragma once
// Binds a toggle to the crash reporter's data-collection switch. The crash reporter keeps the
// switch on the device, so it is shown, stored and applied with or without a network.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/widgets.hpp"

class DataCollectionToggleScript : public engine::Component {
  public:
    engine::Handle<engine::ui::Toggle> DataCollectionToggle;

    void Start() override { Bind(); }
    // Shows the kept state again each time the corner opens.
    void OnEnable() override { Show(); }
    void ToggleValueChanged(engine::ui::Toggle* toggle);

  private:
    void Bind();
    void Show();
    bool bound_ = false;
};
