#pragma once
// The parents' corner's About page: the app's version, the licences of what it ships with and
// what it keeps and sends. The texts are scene data; the version comes from the build.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace engine::ui {
class Text;
}

class AboutPage : public engine::Component {
  public:
    engine::Handle<engine::ui::Text> versionText;

    void OnEnable() override;

    static const char* Version();
};
