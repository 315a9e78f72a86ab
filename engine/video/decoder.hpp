#pragma once
// Decoding of one video file with FFmpeg: the picture stream, converted to RGBA on demand, and
// the sound stream, converted to 16-bit stereo. Each stream has its own reader over the file, so
// the picture can seek and skip without disturbing the sound and the other way round.
// Everything runs on the caller's thread; nothing is decoded ahead of what is asked for.
// Only readingFor may be asked from another thread.
// A local path is read through the file protocol only, and only when it names a regular file;
// an address ("https://…") may wait on the network, so its waits are bounded (Waits).
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Null, with the reason in `error`, when the file cannot be opened or has no picture stream.
    static std::unique_ptr<VideoDecoder> Open(const std::string& path, Audio audio, std::string& error,
                                              const Waits& waits = {});
    // A network address ("scheme://…") rather than a file on this device ("file://" is a file).
    static bool IsAddress(const std::string& path);
    // Ends the open's bound (it covers the reads that show the first picture too): from now on
    // each read waits at most this long (0: no bound), and gives up at once when `cancel` is set.
    void SetReadWait(double seconds, std::shared_ptr<const std::atomic<bool>> cancel = {});
    // A read or seek gave up because its wait ran out: the stream stopped answering.
    bool stalled() const;
    // Seconds the read under way has been waiting for data; 0 between reads. Safe from any thread.
    double readingFor() const;

    const VideoInfo& info() const { return info_; }
    const std::string& path() const { return path_; }

    // --- picture --------------------------------------------------------------------------
    // Decodes forward to the frame due at `frame` (the last one at or before it) and converts
    // only that one; frames passed over are dropped unconverted. True when a new picture is
    // ready in rgba(). Going backwards needs SeekFrame.
    bool DecodeTo(std::int64_t frame);
    // Jumps to the key frame before `frame` and decodes up to it; true when a picture is ready.
    bool SeekFrame(std::int64_t frame);
    // Decodes and converts the next picture, whatever its time; false when none is left (or it
    // could not be converted: pictureEnded tells which).
    bool DecodeNext();
    // The index of the picture in rgba(); -1 before the first.
    std::int64_t currentFrame() const { return currentIndex_; }
    const std::vector<std::uint8_t>& rgba() const { return rgba_; }
    // Hands the picture over in exchange for `spare`'s storage, so no frame allocates.
    void SwapRgba(std::vector<std::uint8_t>& spare) { rgba_.swap(spare); }
    // No picture is left to decode.
    bool pictureEnded() const;
    // Counts of frames decoded and converted (tests and the benchmark).
    std::uint64_t framesDecoded() const { return framesDecoded_; }
    std::uint64_t framesConverted() const { return framesConverted_; }

    // --- sound ------------------------------------------------------------------------------
    // Appends interleaved 16-bit stereo samples until the sound reaches `seconds` (or its end).
    // Returns the number of sample frames appended.
    std::size_t ReadAudio(double seconds, std::vector<std::int16_t>& out);
    // Restarts the sound at `seconds`; the samples before it are dropped.
    void SeekAudio(double seconds);
    // Seconds of sound handed out so far, counted from the start of the video.
    double audioTime() const;
    bool audioEnded() const;

  private:
    struct Reader;
    VideoDecoder();
    bool DecodeOne();
    bool Present();
    std::int64_t IndexOf(std::int64_t pts) const;

    std::string path_;
    VideoInfo info_;
    std::unique_ptr<Reader> picture_;
    std::unique_ptr<Reader> sound_;
    struct Frames;
    std::unique_ptr<Frames> frames_;
    std::int64_t currentIndex_ = -1;
    std::int64_t pendingIndex_ = -1;
    // The highest frame decoded since the last seek: where the data ran out, the true last frame.
    std::int64_t lastSinceSeek_ = -1;
    bool havePending_ = false;
    // Steady-clock nanoseconds at which the read under way began; 0 between reads.
    std::atomic<std::int64_t> readingSince_{0};
    std::vector<std::uint8_t> rgba_;
    std::uint64_t framesDecoded_ = 0;
    std::uint64_t framesConverted_ = 0;
};

}  // namespace engine::video
