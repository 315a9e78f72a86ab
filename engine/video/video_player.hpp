#pragma once
// The engine's video player: plays a packed clip or an address (a file path), decoding with
// FFmpeg, drawing each frame on its target surface and playing the video's sound.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/video/playback.hpp"

namespace engine::video {

class VideoSurface;
class VideoDecoder;

enum class VideoSource { VideoClip, Url };

class VideoPlayer : public Component {
public:
    VideoPlayer();
    ~VideoPlayer() override;

    // Scene data.
    VideoSource source = VideoSource::Url;
    VideoClip clip;       // a video packed with the app, by its path under assets/
    std::string url;      // an absolute path, or a path under the working folder
    bool playOnAwake = false;
    bool isLooping = false;
    Handle<VideoSurface> targetSurface;
    float volume = 1;
    // Real seconds an address may take to open; then it has failed (errorReceived).
    double networkTimeout = kNetworkTimeout;
    // Real seconds a read of an open address may wait for data; then it has failed (errorReceived).
    double readTimeout = kStreamReadTimeout;

    // Setting a clip or an address makes it the source and drops what was loaded.
    void SetClip(const VideoClip& c);
    void SetUrl(const std::string& address);

    void Play();
    void Pause();
    void Stop();
    // Opens the source without playing; false (logged) when it cannot be opened. An address
    // opens in the background: false while it is opening (isOpening), and a Play asked for
    // meanwhile starts once it is open; a failure then raises errorReceived from Update.
    bool Prepare();

    bool isPlaying() const;
    bool isPaused() const;
    bool isPrepared() const;
    bool isOpening() const;
    // Frames and time of the loaded video; 0 when nothing is loaded.
    std::uint64_t frameCount() const;
    double frameRate() const;
    double length() const;
    std::int64_t frame() const;
    double time() const;
    // Seeks; a frame past the end is clamped to the last one.
    void SetFrame(std::int64_t frame);
    void SetTime(double seconds);

    // Raised once when playback reaches the end of a video that does not loop.
    Event<VideoPlayer*> loopPointReached;
    // Raised with the reason when the source cannot be opened or decoded.
    Event<VideoPlayer*, const std::string&> errorReceived;

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Fail(const std::string& reason);

    struct State;
    std::unique_ptr<State> state_;
};

void RegisterVideoTypes();

}  // namespace engine::video
