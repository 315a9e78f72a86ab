#pragma once
// The seek bar: follows the selected player while the finger is off it and seeks when the
// finger is lifted.
#include "app/video_commands.hpp"
#include "engine/ui/pointer.hpp"
#include "engine/ui/widgets.hpp"

class TrackVideo : public engine::Component, public engine::ui::IPointerDownHandler, public engine::ui::IPointerUpHandler {
public:
    engine::Handle<engine::video::MediaPlayer> universalMediaPlayer;
    engine::Handle<engine::video::VideoPlayer> videoPlayer;
    engine::Handle<engine::ui::Slider> slider;
    bool slide = false;
    float frame = 0;
    InterfaceRef<IUseUniversal> useUniversal;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnPointerDown(const engine::ui::PointerEvent& e) override;
    void OnPointerUp(const engine::ui::PointerEvent& e) override;

private:
    bool Universal() const { return useUniversal && useUniversal->UseUniversal(); }
};
