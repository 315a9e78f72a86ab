#pragma once
// The media-player package's player: plays a file by its path, with a normalised position
// (0 at the start, 1 at the end) for seek bars. Same decoding and drawing as the engine player.
#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/video/playback.hpp"

namespace engine::video {

class VideoSurface;

class MediaPlayer : public Component {
public:
    MediaPlayer();
    ~MediaPlayer() override;

    std::string path;
    bool autoPlay = false;
    bool loop = false;
    Handle<VideoSurface> targetSurface;
    float volume = 1;
    // Real seconds an address may take to open; then it has failed (onError).
    double networkTimeout = kNetworkTimeout;
    // Real seconds a read of an open address may wait for data; then it has failed (onError).
    double readTimeout = kStreamReadTimeout;

    // Setting the path drops what was loaded; the next Play opens the new file.
    void SetPath(const std::string& p);
    void Play();
    void Pause();
    void Stop();

    bool isPlaying() const;
    // An address opens in the background; a Play asked for meanwhile starts once it is open.
    bool isOpening() const;
    // 0 … 1; 0 when nothing is loaded.
    float position() const;
    void SetPosition(float normalised);
    double length() const;

    Event<MediaPlayer*> onEnd;
    // Raised with the reason when the file cannot be opened.
    Event<MediaPlayer*, const std::string&> onError;

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Opens the path unless it is open already; false (logged, onError raised) when it cannot,
    // and false while an address is still opening.
    bool Open();
    void Fail(const std::string& reason);

    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine::video
