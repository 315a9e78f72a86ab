#include "app/track_video.hpp"

#include <cstdint>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"

void TrackVideo::Awake() { useUniversal = FindSceneSwitch<IUseUniversal>(world()); }

void TrackVideo::Start() {
    videoPlayer = world().FindObjectOfType<engine::video::VideoPlayer>();
    universalMediaPlayer = world().FindObjectOfType<engine::video::MediaPlayer>();
    slider = gameObject().GetComponent<engine::ui::Slider>();
}

void TrackVideo::OnPointerDown(const engine::ui::PointerEvent&) { slide = true; }

// The bar goes away under the finger (the back key, the end of the song): the drag is dropped
// there, or the next song's bar would stand still until the child touched it again.
void TrackVideo::OnDisable() { slide = false; }

void TrackVideo::OnPointerUp(const engine::ui::PointerEvent&) {
    // The late up of a dropped drag seeks nothing: the video it was meant for is stopped, and a
    // seek would open it again behind the playlist.
    if (!slide) return;
    if (!slider) {
        slide = false;
        return;
    }
    const float value = slider->value;
    if (Universal()) {
        if (universalMediaPlayer) universalMediaPlayer->SetPosition(value);
    } else {
        // The count goes to float before the product, and the frame is truncated toward zero.
        frame = value * static_cast<float>(videoPlayer ? videoPlayer->frameCount() : 0U);
        if (videoPlayer) videoPlayer->SetFrame(static_cast<std::int64_t>(frame));
    }
    slide = false;
}

void TrackVideo::Update() {
    // A drag in progress, or a paused or stopped video, leaves the slider where it is.
    if (slide || !slider) return;
    if (Universal()) {
        if (universalMediaPlayer && universalMediaPlayer->isPlaying())
            slider->SetValue(universalMediaPlayer->position());
        return;
    }
    if (!videoPlayer || !videoPlayer->isPlaying()) return;
    const double length = videoPlayer->length();
    if (length <= 0) return;
    slider->SetValue(static_cast<float>(videoPlayer->time() / length));
}
