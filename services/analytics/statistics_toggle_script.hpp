#pragma once
// Binds a toggle to the usage-statistics switch: whether analytics events are collected at all.
// The choice is kept in the stored settings and applied at once; the analytics set-up applies it
// again when the SDK comes up. Works offline: nothing of it needs the network.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/widgets.hpp"

namespace engine {
class StoredSettings;
}

class StatisticsToggleScript : public engine::Component {
  public:
    engine::Handle<engine::ui::Toggle> statisticsToggle;

    static constexpr const char* kStoredKey = "ParentsStatistics";
    // On unless a grown-up switched it off.
    static bool Enabled(const engine::StoredSettings& store);

    void Start() override { Bind(); }
    // Shows the stored value again each time the corner opens.
    void OnEnable() override { Show(); }
    void ToggleValueChanged(engine::ui::Toggle* toggle);

  private:
    void Bind();
    void Show();
    bool bound_ = false;
};
