#pragma once
// One analytics event that scene data wants to log: bound events call it with the value.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace Zumbalo::Ovilo::Detail {

class FireBaseAnalyticsSetup;

class FireBaseEvent : public engine::Component {
  public:
    engine::Handle<FireBaseAnalyticsSetup> setup;
    std::string eventName;
    std::string eventParameter;

    void Start() override { FindSetup(); }

    void LogFireBaseStringEvent(const std::string& value);
    void LogFireBaseIntEvent(int value);
    // Events this instance has reported (automation scripts read it).
    int reportedCount() const { return reported_; }

  private:
    void FindSetup();
    bool CanReport() const;
    int reported_ = 0;
};

}  // namespace Zumbalo::Ovilo::Detail
