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

class SoundStream;
class VideoSurface;

class Playback {
  public:
    Playback();
    ~Playback();

    enum class Step { Running, Ended, Looped };

    // Opens the file unless it is the one already open; false with the reason otherwise.
    // The sound goes to `sound` when it mixes.
    bool Open(const std::string& path, audio::AudioSystem* sound, std::string& error);
    // Lets go of the decoder and the sound; the clock goes back to 0.
    void Close();
    bool isOpen() const { return decoder_ != nullptr; }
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

    // Moves the clock on; Ended once when a video that does not loop reaches its end.
    Step Advance(double delta, bool loop);
    // Hands the picture to the surface when it is new (or the surface is).
    void Present(VideoSurface* surface);
    // The surface this playback last drew on (compared, never dereferenced).
    const void* presentedTo() const { return presentedTo_; }
    void SetVolume(float volume);

    const VideoDecoder* decoder() const { return decoder_.get(); }

  private:
    std::int64_t FrameAt(double seconds) const;
    void ShowFrameAt(double seconds);
    void FeedSound();
    void RestartSound();

    std::unique_ptr<VideoDecoder> decoder_;
    std::unique_ptr<SoundStream> sound_;
    std::string path_;
    double time_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    bool ended_ = false;
    bool newPicture_ = false;
    const void* presentedTo_ = nullptr;
    float volume_ = 1;
};

}  // namespace engine::video
