#pragma once
// Decoding of one video file: the picture stream, as I420 pictures on demand, and
// the sound stream, converted to 16-bit stereo. Each stream has its own reader over the file, so
// the picture can seek and skip without disturbing the sound and the other way round.
// Everything runs on the caller's thread; nothing is decoded ahead of what is asked for.
// Only readingFor may be asked from another thread.
// A local path is read through the file protocol only, and only when it names a regular file;
// an address ("https://…") may wait on the network, so its waits are bounded (Waits).
// The decoding itself (FFmpeg) lives in a module loaded on the first Open, so the app starts
// without it.
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/video/picture.hpp"

namespace engine::video {

struct VideoInfo {
    int width = 0;
    int height = 0;
    double frameRate = 0;
    // The frames the file holds: fewer than its container lists when it is cut short, and
    // lowered while playing when its last part turns out not to decode.
    std::int64_t frameCount = 0;
    // frameCount / frameRate: the time just past the last frame.
    double length = 0;
    bool hasAudio = false;
};

// Bounds on the time FFmpeg may wait for data; 0 is no bound.
struct Waits {
    double openSeconds = 0;  // opening, the stream information and the first reads
    double readSeconds = 0;  // each read or seek afterwards
    // Set from another thread to make a wait give up at once.
    std::shared_ptr<const std::atomic<bool>> cancel;
};

class VideoDecoder {
  public:
    // Sound comes out at this rate, interleaved stereo.
    static constexpr int kAudioRate = 48000;
    static constexpr int kAudioChannels = 2;

    enum class Audio { Decode, Skip };

    virtual ~VideoDecoder() = default;
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Null, with the reason in `error`, when the file cannot be opened or has no picture stream,
    // or the decoder module cannot be loaded (logged once).
    static std::unique_ptr<VideoDecoder> Open(const std::string& path, Audio audio, std::string& error,
                                              const Waits& waits = {});
    // A network address ("scheme://…") rather than a file on this device ("file://" is a file).
    static bool IsAddress(const std::string& path) {
        const auto colon = path.find("://");
        if (colon == std::string::npos || colon == 0 || path.compare(0, colon, "file") == 0) return false;
        return std::all_of(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
        });
    }
    // Ends the open's bound (it covers the reads that show the first picture too): from now on
    // each read waits at most this long (0: no bound), and gives up at once when `cancel` is set.
    virtual void SetReadWait(double seconds, std::shared_ptr<const std::atomic<bool>> cancel = {}) = 0;
    // A read or seek gave up because its wait ran out: the stream stopped answering.
    virtual bool stalled() const = 0;
    // Seconds the read under way has been waiting for data; 0 between reads. Safe from any thread.
    virtual double readingFor() const = 0;

    const VideoInfo& info() const { return info_; }
    const std::string& path() const { return path_; }

    // --- picture --------------------------------------------------------------------------
    // Decodes forward to the frame due at `frame` (the last one at or before it) and converts
    // only that one; frames passed over are dropped unconverted. True when a new picture is
    // ready in picture(). Going backwards needs SeekFrame.
    virtual bool DecodeTo(std::int64_t frame) = 0;
    // Jumps to the key frame before `frame` and decodes up to it; true when a picture is ready.
    virtual bool SeekFrame(std::int64_t frame) = 0;
    // Decodes and converts the next picture, whatever its time; false when none is left (or it
    // could not be converted: pictureEnded tells which).
    virtual bool DecodeNext() = 0;
    // The index of the picture in picture(); -1 before the first.
    std::int64_t currentFrame() const { return currentIndex_; }
    // The picture as I420, in the decoder's own buffers where it decodes to I420 (most videos
    // do): copies of it may be kept and handed to other threads; later decoding leaves it be.
    const Picture& picture() const { return planes_; }
    // No picture is left to decode.
    virtual bool pictureEnded() const = 0;
    // Counts of frames decoded and made pictures (tests and the benchmark).
    std::uint64_t framesDecoded() const { return framesDecoded_; }
    std::uint64_t framesConverted() const { return framesConverted_; }

    // --- sound ------------------------------------------------------------------------------
    // Appends interleaved 16-bit stereo samples until the sound reaches `seconds` (or its end).
    // Returns the number of sample frames appended.
    virtual std::size_t ReadAudio(double seconds, std::vector<std::int16_t>& out) = 0;
    // Restarts the sound at `seconds`; the samples before it are dropped.
    virtual void SeekAudio(double seconds) = 0;
    // Seconds of sound handed out so far, counted from the start of the video.
    virtual double audioTime() const = 0;
    virtual bool audioEnded() const = 0;

  protected:
    VideoDecoder() = default;

    std::string path_;
    VideoInfo info_;
    std::int64_t currentIndex_ = -1;
    Picture planes_;
    std::uint64_t framesDecoded_ = 0;
    std::uint64_t framesConverted_ = 0;
};

}  // namespace engine::video
