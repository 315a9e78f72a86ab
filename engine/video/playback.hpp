#pragma once
// What both players share: one open video, its clock, the picture handed to a surface and the
// sound fed to the mixer. The clock moves only by the deltas it is given (the world's scaled
// frame time), so a stepped run is the same run every time and a paused game holds the video.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/video/decoder.hpp"

namespace engine::audio {
class AudioSystem;
}

namespace engine::video {

class FrameFeed;
class SoundStream;
class VideoSurface;

// How long an address may take to open before it counts as failed, in real seconds.
inline constexpr double kNetworkTimeout = 10;
// How long one read of an open address may wait for data before the stream counts as stalled.
// The worker waits, not the frame: meanwhile the picture holds.
inline constexpr double kStreamReadTimeout = 3;

class Playback {
  public:
    Playback();
    ~Playback();

    enum class Step { Running, Ended, Looped, Stalled };
    enum class Opening { Opened, Pending, Failed };

    // Opens the source unless it is the one already open (or opening). A file on this device
    // opens at once; an address opens on a worker thread, so the frame goes on while it waits:
    // Pending, and PollOpen tells the outcome. Failed comes with the reason in `error`.
    // The sound goes to `sound` when it mixes.
    Opening Open(const std::string& path, audio::AudioSystem* sound, std::string& error);
    // While an address opens: Pending until the worker has answered, then Opened or Failed once.
    // An address that does not answer within the timeout has failed, whatever the worker does.
    Opening PollOpen(std::string& error);
    bool isOpening() const { return pending_ != nullptr; }
    // The source being opened; empty when none is.
    const std::string& openingPath() const;
    void SetNetworkTimeout(double seconds) { networkTimeout_ = seconds; }
    // For the next open of an address.
    void SetReadTimeout(double seconds) { readTimeout_ = seconds; }
    // Lets go of the decoder and the sound, or of an open under way; the clock goes back to 0.
    void Close();
    bool isOpen() const { return feed_ != nullptr; }
    const std::string& path() const { return path_; }
    const VideoInfo& info() const;

    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    void Play();
    void Pause();

    double time() const { return time_; }
    // The frame on show; 0 when nothing is open.
    std::int64_t frame() const;
    // Both clamp to the first and the last frame.
    void SeekFrame(std::int64_t frame);
    void SeekTime(double seconds);

    // Moves the clock on; Ended once when a video that does not loop reaches its end, Stalled
    // once when an address stops answering (playback stops there). While the next picture is
    // still on its way the clock and the picture hold.
    Step Advance(double delta, bool loop);
    // Hands the picture to the surface when it is new (or the surface is).
    void Present(VideoSurface* surface);
    // The surface this playback last drew on (compared, never dereferenced).
    const void* presentedTo() const { return presentedTo_; }
    void SetVolume(float volume);

  private:
    struct Pending;
    void Adopt(std::unique_ptr<VideoDecoder> decoder, const std::string& path, audio::AudioSystem* sound);
    void Abandon();
    Step Stalled();
    std::int64_t FrameAt(double seconds) const;
    void ShowFrameAt(double seconds);
    void FeedSound();
    void RestartSound();

    std::unique_ptr<FrameFeed> feed_;
    std::unique_ptr<SoundStream> sound_;
    std::string path_;
    double time_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    bool ended_ = false;
    bool newPicture_ = false;
    const void* presentedTo_ = nullptr;
    float volume_ = 1;
    double networkTimeout_ = kNetworkTimeout;
    double readTimeout_ = kStreamReadTimeout;
    std::shared_ptr<Pending> pending_;
};

}  // namespace engine::video
