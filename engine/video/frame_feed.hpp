#pragma once
// One open video read and decoded ahead on a worker thread of its own, so the frame loop never
// waits on the disk or the network: it takes the picture due at its clock and the sound up to a
// time from short queues the worker keeps filled.
//
// The frame loop still waits for the worker while it is decoding (or reading data that is
// there), so a stepped clock shows exactly the frames a decoder on the frame loop would. It does
// not wait for a read that is taking its time: then the picture holds (behind()) until data
// comes or the read gives up (stalled()).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/video/decoder.hpp"

namespace engine::video {

class FrameFeed {
  public:
    // Takes over an open decoder (its first picture decoded); each read may then wait at most
    // `readWait` seconds (0: no bound).
    FrameFeed(std::unique_ptr<VideoDecoder> decoder, double readWait);
    // Stops the worker (a read under way gives up at once) and joins it.
    ~FrameFeed();
    FrameFeed(const FrameFeed&) = delete;
    FrameFeed& operator=(const FrameFeed&) = delete;

    // The decoder's, as last reported: the length may drop as decoding finds the data ends.
    const VideoInfo& info() const { return info_; }

    // --- picture --------------------------------------------------------------------------
    // Moves to the last picture at or before `frame` (the first one when none is shown yet);
    // true when a new picture is in picture().
    bool TakeUpTo(std::int64_t frame);
    // Jumps to `frame` as VideoDecoder::SeekFrame does; queued pictures are dropped.
    bool SeekFrame(std::int64_t frame);
    std::int64_t currentFrame() const { return current_; }
    // As VideoDecoder::picture: copies may be kept.
    const Picture& picture() const { return picture_; }
    bool pictureEnded() const;
    // The last take found its picture not read yet and gave up waiting for it.
    bool behind() const { return behind_; }
    // A read gave up because its wait ran out: the source stopped answering.
    bool stalled() const;

    // --- sound ------------------------------------------------------------------------------
    // Appends samples (as VideoDecoder::ReadAudio) until the sound handed out reaches `seconds`.
    std::size_t TakeAudio(double seconds, std::vector<std::int16_t>& out);
    void SeekAudio(double seconds);
    double audioTime() const { return audioTime_; }
    bool audioEnded() const;

  private:
    struct Shared;
    // Whether a take that has waited `waited` seconds may wait on: not once the worker is
    // waiting on a slow read.
    bool MayWait(double waited) const;

    std::unique_ptr<Shared> shared_;
    // The longest one take waits for the worker's decoding.
    double longestWait_ = 0;
    VideoInfo info_;
    std::int64_t current_ = -1;
    Picture picture_;
    double audioTime_ = 0;
    bool behind_ = false;
};

}  // namespace engine::video
