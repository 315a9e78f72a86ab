#include "engine/video/decoder_module.hpp"

#include <sys/stat.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdarg>
#include <string_view>
#include <vector>

namespace engine::video {

// The module's lines go to the app's log through the host it was opened with.
namespace log {
namespace {
// Set by every open, from whichever thread opens: always the same host.
std::atomic<const DecoderHost*> host{nullptr};
template <typename... Args>
void Send(engine::log::Level level, fmt::format_string<Args...> f, Args&&... args) {
    const DecoderHost* h = host.load();
    if (!h) return;
    const std::string text = fmt::format(f, std::forward<Args>(args)...);
    h->write(level, text.data(), text.size());
}
}  // namespace
template <typename... Args>
void Debug(fmt::format_string<Args...> f, Args&&... args) {
    Send(engine::log::Level::Debug, f, std::forward<Args>(args)...);
}
template <typename... Args>
void Error(fmt::format_string<Args...> f, Args&&... args) {
    Send(engine::log::Level::Error, f, std::forward<Args>(args)...);
}
}  // namespace log

namespace {

// FFmpeg's own messages are detail for developers: they go to the app log as debug lines, and
// the failures that matter are reported once by the callers in their own words.
void ForwardFfmpegLog(void* context, int level, const char* format, va_list args) {
    if (level > AV_LOG_WARNING) return;
    char line[1024];
    int prefix = 1;
    av_log_format_line2(context, level, format, args, line, sizeof line, &prefix);
    std::string_view text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    if (!text.empty()) log::Debug("ffmpeg: {}", text);
}

void RouteFfmpegLog() {
    static const bool routed = [] {
        av_log_set_callback(ForwardFfmpegLog);
        return true;
    }();
    (void)routed;
}

std::string AvErrorText(int error) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return text;
}

}  // namespace

class FfmpegDecoder final : public VideoDecoder {
  public:
    ~FfmpegDecoder() override;
    static std::unique_ptr<FfmpegDecoder> Open(const std::string& path, Audio audio, std::string& error,
                                               const Waits& waits);

    void SetReadWait(double seconds, std::shared_ptr<const std::atomic<bool>> cancel) override;
    bool stalled() const override;
    double readingFor() const override;
    bool DecodeTo(std::int64_t frame) override;
    bool SeekFrame(std::int64_t frame) override;
    bool DecodeNext() override;
    bool pictureEnded() const override;
    std::size_t ReadAudio(double seconds, std::vector<std::int16_t>& out) override;
    void SeekAudio(double seconds) override;
    double audioTime() const override;
    bool audioEnded() const override;

  private:
    struct Reader;
    struct Frames;
    FfmpegDecoder();
    bool DecodeOne();
    bool Present();
    std::int64_t IndexOf(std::int64_t pts) const;

    std::unique_ptr<Reader> picture_;
    std::unique_ptr<Reader> sound_;
    std::unique_ptr<Frames> frames_;
    std::int64_t pendingIndex_ = -1;
    // The highest frame decoded since the last seek: where the data ran out, the true last frame.
    std::int64_t lastSinceSeek_ = -1;
    bool havePending_ = false;
    // Steady-clock nanoseconds at which the read under way began; 0 between reads.
    std::atomic<std::int64_t> readingSince_{0};
};

// One demuxer and decoder over the file, for one of its streams; the others are discarded so
// the demuxer skips their packets.
struct FfmpegDecoder::Reader {
    using Clock = std::chrono::steady_clock;

    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    bool flushing = false;  // the demuxer ran out; the decoder is being drained
    bool opening = true;    // reads still count against the open's bound
    bool ended = false;
    bool errorLogged = false;
    // FFmpeg asks Interrupted while it waits on the network; past the deadline the wait ends.
    Waits waits;
    bool armed = false;
    Clock::time_point deadline{};
    bool stalled = false;
    std::atomic<std::int64_t>* readingSince = nullptr;

    bool cancelled() const { return waits.cancel && waits.cancel->load(); }

    // Marks the time a read or seek spends waiting, for a caller on another thread.
    struct Reading {
        std::atomic<std::int64_t>* since;
        explicit Reading(std::atomic<std::int64_t>* s) : since(s) {
            if (since) since->store(std::max<std::int64_t>(1, Clock::now().time_since_epoch().count()));
        }
        ~Reading() {
            if (since) since->store(0);
        }
    };

    static int Interrupted(void* opaque) {
        auto* r = static_cast<Reader*>(opaque);
        if (r->waits.cancel && r->waits.cancel->load()) return 1;
        if (!r->armed || Clock::now() < r->deadline) return 0;
        r->stalled = true;
        return 1;
    }
    void Arm(double seconds) {
        armed = seconds > 0;
        if (armed)
            deadline = Clock::now() +
                       std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    }

    ~Reader() {
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }

    // No screen shows more than this a side; a larger picture would take gigabytes to decode.
    static constexpr int kMostSide = 4096;
    static constexpr std::int64_t kMostPixels = std::int64_t{kMostSide} * kMostSide;

    // Why the file's pictures are too large to play; empty when they are not (or not known yet).
    std::string TooLarge() const {
        for (unsigned i = 0; i < format->nb_streams; ++i) {
            const AVCodecParameters* c = format->streams[i]->codecpar;
            if (c->codec_type != AVMEDIA_TYPE_VIDEO) continue;
            if (c->width > kMostSide || c->height > kMostSide)
                return "its pictures are " + std::to_string(c->width) + "x" + std::to_string(c->height) +
                       ", larger than " + std::to_string(kMostSide) + "x" + std::to_string(kMostSide);
        }
        return {};
    }

    // An empty string when the stream is open; otherwise why not.
    std::string Open(const std::string& url, AVMediaType type, const Waits& w) {
        waits = w;
        format = avformat_alloc_context();
        if (!format) return "out of memory";
        format->interrupt_callback = {&Reader::Interrupted, this};
        // Opening reads the header, the stream information and, for a file cut short, its end:
        // all of it counts against the open's bound.
        Arm(waits.openSeconds);
        int ret = avformat_open_input(&format, url.c_str(), nullptr, nullptr);
        if (ret < 0) return stalled ? "no answer in time" : AvErrorText(ret);
        if (std::string too = TooLarge(); !too.empty()) return too;
        // Reading the stream information decodes a picture or two: held to the same bound, so a
        // header that lies about its size cannot make it allocate gigabytes.
        std::vector<AVDictionary*> options(format->nb_streams, nullptr);
        for (AVDictionary*& o : options) av_dict_set_int(&o, "max_pixels", kMostPixels, 0);
        ret = avformat_find_stream_info(format, options.empty() ? nullptr : options.data());
        for (AVDictionary*& o : options) av_dict_free(&o);
        if (ret < 0) return stalled ? "no answer in time" : "no stream information: " + AvErrorText(ret);
        if (std::string too = TooLarge(); !too.empty()) return too;
        const AVCodec* decoder = nullptr;
        const int index = av_find_best_stream(format, type, -1, -1, &decoder, 0);
        if (index < 0 || !decoder)
            return type == AVMEDIA_TYPE_VIDEO ? "no picture stream" : "no sound stream";
        for (unsigned i = 0; i < format->nb_streams; ++i)
            if (static_cast<int>(i) != index) format->streams[i]->discard = AVDISCARD_ALL;
        stream = format->streams[index];
        codec = avcodec_alloc_context3(decoder);
        packet = av_packet_alloc();
        frame = av_frame_alloc();
        if (!codec || !packet || !frame) return "out of memory";
        ret = avcodec_parameters_to_context(codec, stream->codecpar);
        if (ret < 0) return AvErrorText(ret);
        // One thread: frame threads would hold pictures back and the main loop asks for one at a time.
        codec->thread_count = 1;
        codec->pkt_timebase = stream->time_base;
        // A later picture larger than the first is refused by the decoder, not allocated.
        codec->max_pixels = kMostPixels;
        ret = avcodec_open2(codec, decoder, nullptr);
        if (ret < 0) return "the decoder cannot start: " + AvErrorText(ret);
        return {};
    }

    // The next decoded frame into `frame`; false at the end of the stream.
    bool Receive(const std::string& path) {
        while (!ended) {
            int ret = avcodec_receive_frame(codec, frame);
            if (ret == 0) return true;
            if (ret != AVERROR(EAGAIN)) {
                if (ret != AVERROR_EOF) LogOnce(path, ret);
                ended = true;
                break;
            }
            if (flushing) {
                ended = true;
                break;
            }
            if (!opening) Arm(waits.readSeconds);
            {
                const Reading reading(readingSince);
                ret = av_read_frame(format, packet);
            }
            if (ret < 0) {
                // End of file (or a read error, which ends the stream the same way): drain. A
                // stream that stopped answering is reported by the player; a cancelled read
                // belongs to a video being closed.
                if (ret != AVERROR_EOF && !stalled && !cancelled()) LogOnce(path, ret);
                avcodec_send_packet(codec, nullptr);
                flushing = true;
                continue;
            }
            if (packet->stream_index == stream->index) {
                ret = avcodec_send_packet(codec, packet);
                // A damaged packet is skipped; the decoder recovers at the next key frame.
                if (ret < 0 && ret != AVERROR(EAGAIN)) LogOnce(path, ret);
            }
            av_packet_unref(packet);
        }
        return false;
    }

    // Goes back to the key frame at or before `timestamp` (in the stream's time base).
    bool Seek(std::int64_t timestamp, const std::string& path) {
        if (!opening) Arm(waits.readSeconds);
        int ret = 0;
        {
            const Reading reading(readingSince);
            ret = av_seek_frame(format, stream->index, timestamp, AVSEEK_FLAG_BACKWARD);
            if (ret < 0)
                ret = av_seek_frame(format, stream->index, timestamp, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY);
        }
        avcodec_flush_buffers(codec);
        flushing = false;
        ended = false;
        if (ret < 0) {
            if (cancelled()) return false;
            log::Error("video {}: seek failed: {}", path, AvErrorText(ret));
            return false;
        }
        return true;
    }

    void LogOnce(const std::string& path, int error) {
        if (errorLogged) return;
        errorLogged = true;
        log::Error("video {}: decoding error in the {} stream: {}", path,
                   codec && codec->codec_type == AVMEDIA_TYPE_AUDIO ? "sound" : "picture",
                   AvErrorText(error));
    }

    // A file cut short (a copy or a download that stopped) keeps the index of the whole video,
    // so it lists pictures whose data is not there. Returns the presentation time of the last
    // picture that is whole in the file, or AV_NOPTS_VALUE when none is missing. Reads packets
    // from the last whole key frame on, then goes back to the start.
    std::int64_t LastWholePicture() {
        const std::int64_t size = avio_size(format->pb);
        const int entries = avformat_index_get_entries_count(stream);
        if (size <= 0 || entries <= 0) return AV_NOPTS_VALUE;
        int lastKey = -1;
        bool missing = false;
        for (int i = 0; i < entries && !missing; ++i) {
            const AVIndexEntry* e = avformat_index_get_entry(stream, i);
            missing = e->pos + e->size > size;
            if (!missing && (e->flags & AVINDEX_KEYFRAME)) lastKey = i;
        }
        if (!missing || lastKey < 0) return AV_NOPTS_VALUE;
        const std::int64_t first = avformat_index_get_entry(stream, 0)->timestamp;
        if (av_seek_frame(format, stream->index, avformat_index_get_entry(stream, lastKey)->timestamp,
                          AVSEEK_FLAG_BACKWARD) < 0)
            return AV_NOPTS_VALUE;
        std::int64_t last = AV_NOPTS_VALUE;
        while (av_read_frame(format, packet) >= 0) {
            // The picture the file cuts through comes out short and marked corrupt.
            if (packet->stream_index == stream->index && !(packet->flags & AV_PKT_FLAG_CORRUPT) &&
                packet->pts != AV_NOPTS_VALUE)
                last = last == AV_NOPTS_VALUE ? packet->pts : std::max(last, packet->pts);
            av_packet_unref(packet);
        }
        av_seek_frame(format, stream->index, first, AVSEEK_FLAG_BACKWARD);
        return last;
    }

    double StartSeconds() const {
        return stream->start_time == AV_NOPTS_VALUE
                   ? 0.0
                   : static_cast<double>(stream->start_time) * av_q2d(stream->time_base);
    }
};

struct FfmpegDecoder::Frames {
    AVFrame* current = nullptr;
    AVFrame* pending = nullptr;
    SwsContext* sws = nullptr;
    SwrContext* swr = nullptr;
    double origin = 0;  // seconds of the picture stream's first frame; sound is timed from it too
    // The sound hands out samples from `audioBase` on; those before `dropUntil` are cut.
    double audioBase = 0;
    double dropUntil = 0;
    std::uint64_t samplesOut = 0;
    std::vector<std::int16_t> scratch;
    // Planes of pictures scaled to I420 (a video of another format); reused once let go.
    std::vector<std::shared_ptr<std::vector<std::uint8_t>>> converted;

    ~Frames() {
        av_frame_free(&current);
        av_frame_free(&pending);
        sws_freeContext(sws);
        swr_free(&swr);
    }
};

FfmpegDecoder::FfmpegDecoder() = default;
FfmpegDecoder::~FfmpegDecoder() = default;

std::unique_ptr<FfmpegDecoder> FfmpegDecoder::Open(const std::string& path, Audio audio, std::string& error,
                                                   const Waits& waits) {
    RouteFfmpegLog();
    std::string url = path;
    if (!IsAddress(path)) {
        // A FIFO or a device would hold the open until someone writes to it, and a name such as
        // "pipe:0" would select another protocol: a file on this device is a regular file, read
        // through the file protocol.
        const std::string file = path.rfind("file://", 0) == 0 ? path.substr(7) : path;
        struct stat st {};
        if (::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            error = "not a regular file";
            return nullptr;
        }
        url = "file:" + file;
    }
    std::unique_ptr<FfmpegDecoder> d(new FfmpegDecoder());
    d->path_ = path;
    d->picture_ = std::make_unique<Reader>();
    error = d->picture_->Open(url, AVMEDIA_TYPE_VIDEO, waits);
    if (!error.empty()) return nullptr;

    Reader& p = *d->picture_;
    VideoInfo& info = d->info_;
    info.width = p.codec->width;
    info.height = p.codec->height;
    if (info.width <= 0 || info.height <= 0) {
        error = "the picture has no size";
        return nullptr;
    }
    const AVRational rate = av_guess_frame_rate(p.format, p.stream, nullptr);
    info.frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 25.0;
    if (p.stream->nb_frames > 0)
        info.frameCount = p.stream->nb_frames;
    else if (p.stream->duration != AV_NOPTS_VALUE)
        info.frameCount = std::llround(static_cast<double>(p.stream->duration) * av_q2d(p.stream->time_base) *
                                       info.frameRate);
    else if (p.format->duration != AV_NOPTS_VALUE)
        info.frameCount =
            std::llround(static_cast<double>(p.format->duration) / AV_TIME_BASE * info.frameRate);
    if (const std::int64_t last = p.LastWholePicture(); last != AV_NOPTS_VALUE) {
        const double seconds = static_cast<double>(last) * av_q2d(p.stream->time_base) - p.StartSeconds();
        const std::int64_t held = std::llround(seconds * info.frameRate) + 1;
        if (held > 0 && held < info.frameCount) {
            log::Error("video {}: the file ends early; it holds {} of its {} frames", path, held,
                       info.frameCount);
            info.frameCount = held;
        }
    }
    info.length = static_cast<double>(info.frameCount) / info.frameRate;

    d->frames_ = std::make_unique<Frames>();
    d->frames_->current = av_frame_alloc();
    d->frames_->pending = av_frame_alloc();
    d->frames_->origin = p.StartSeconds();
    if (!d->frames_->current || !d->frames_->pending) {
        error = "out of memory";
        return nullptr;
    }

    if (audio == Audio::Decode) {
        auto s = std::make_unique<Reader>();
        // A video without sound plays silently; that is not a failure.
        if (s->Open(url, AVMEDIA_TYPE_AUDIO, waits).empty()) {
            AVChannelLayout in{};
            if (s->codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || s->codec->ch_layout.nb_channels <= 0)
                av_channel_layout_default(&in, std::max(1, s->codec->ch_layout.nb_channels));
            else
                av_channel_layout_copy(&in, &s->codec->ch_layout);
            AVChannelLayout out = AV_CHANNEL_LAYOUT_STEREO;
            const int ret = swr_alloc_set_opts2(&d->frames_->swr, &out, AV_SAMPLE_FMT_S16, kAudioRate, &in,
                                                s->codec->sample_fmt, s->codec->sample_rate, 0, nullptr);
            av_channel_layout_uninit(&in);
            if (ret < 0 || swr_init(d->frames_->swr) < 0) {
                log::Error("video {}: the sound cannot be converted; it plays silently", path);
                swr_free(&d->frames_->swr);
            } else {
                d->sound_ = std::move(s);
                info.hasAudio = true;
            }
        }
    }
    return d;
}

void FfmpegDecoder::SetReadWait(double seconds, std::shared_ptr<const std::atomic<bool>> cancel) {
    for (Reader* r : {picture_.get(), sound_.get()}) {
        if (!r) continue;
        r->waits.readSeconds = seconds;
        r->waits.cancel = cancel;
        r->opening = false;
        r->readingSince = &readingSince_;
    }
}

double FfmpegDecoder::readingFor() const {
    const std::int64_t since = readingSince_.load();
    if (since == 0) return 0;
    const auto now = Reader::Clock::now().time_since_epoch().count();
    return std::chrono::duration<double>(Reader::Clock::duration(std::max<std::int64_t>(0, now - since)))
        .count();
}

bool FfmpegDecoder::stalled() const {
    return picture_->stalled || (sound_ && sound_->stalled);
}

std::int64_t FfmpegDecoder::IndexOf(std::int64_t pts) const {
    if (pts == AV_NOPTS_VALUE) return std::max(currentIndex_, pendingIndex_) + 1;
    const double seconds = static_cast<double>(pts) * av_q2d(picture_->stream->time_base) - frames_->origin;
    return std::llround(seconds * info_.frameRate);
}

bool FfmpegDecoder::DecodeOne() {
    if (!picture_->Receive(path_)) {
        // Decoded on to the end of the data, the last frame that came out is the video's last,
        // whatever the container promised (a damaged tail decodes to nothing).
        // A stream that stopped answering, or was let go, says nothing of the video's length.
        if (picture_->ended && !picture_->stalled && !picture_->cancelled() && lastSinceSeek_ >= 0 &&
            lastSinceSeek_ + 1 < info_.frameCount) {
            log::Error("video {}: no picture decodes after frame {} of {}", path_, lastSinceSeek_,
                       info_.frameCount);
            info_.frameCount = lastSinceSeek_ + 1;
            info_.length = static_cast<double>(info_.frameCount) / info_.frameRate;
        }
        return false;
    }
    av_frame_unref(frames_->pending);
    av_frame_move_ref(frames_->pending, picture_->frame);
    pendingIndex_ = IndexOf(frames_->pending->best_effort_timestamp);
    lastSinceSeek_ = std::max(lastSinceSeek_, pendingIndex_);
    havePending_ = true;
    ++framesDecoded_;
    return true;
}

bool FfmpegDecoder::DecodeTo(std::int64_t frame) {
    bool advanced = false;
    while (currentIndex_ < frame) {
        if (!havePending_ && !DecodeOne()) break;
        // A frame that is not due yet waits, unless nothing has been shown at all.
        if (pendingIndex_ > frame && currentIndex_ >= 0) break;
        av_frame_unref(frames_->current);
        av_frame_move_ref(frames_->current, frames_->pending);
        currentIndex_ = pendingIndex_;
        havePending_ = false;
        advanced = true;
    }
    return advanced && Present();
}

bool FfmpegDecoder::DecodeNext() {
    if (!havePending_ && !DecodeOne()) return false;
    av_frame_unref(frames_->current);
    av_frame_move_ref(frames_->current, frames_->pending);
    currentIndex_ = pendingIndex_;
    havePending_ = false;
    return Present();
}

bool FfmpegDecoder::SeekFrame(std::int64_t frame) {
    if (info_.frameCount > 0) frame = std::clamp<std::int64_t>(frame, 0, info_.frameCount - 1);
    frame = std::max<std::int64_t>(frame, 0);
    const AVStream* s = picture_->stream;
    const double seconds = frames_->origin + static_cast<double>(frame) / info_.frameRate;
    const auto ts = static_cast<std::int64_t>(std::floor(seconds / av_q2d(s->time_base)));
    picture_->Seek(ts, path_);
    av_frame_unref(frames_->current);
    av_frame_unref(frames_->pending);
    havePending_ = false;
    currentIndex_ = -1;
    pendingIndex_ = -1;
    lastSinceSeek_ = -1;
    return DecodeTo(frame);
}

bool FfmpegDecoder::pictureEnded() const {
    return picture_->ended && !havePending_;
}

bool FfmpegDecoder::Present() {
    AVFrame* f = frames_->current;
    const int w = info_.width, h = info_.height;
    Picture p;
    p.width = w;
    p.height = h;
    // Most videos decode to I420 already: the picture is the decoder's own frame, kept by a
    // reference of its own (the decoder writes a new frame into new buffers).
    if (f->format == AV_PIX_FMT_YUV420P && f->width == w && f->height == h && f->linesize[0] > 0 &&
        f->linesize[1] > 0 && f->linesize[2] > 0) {
        AVFrame* kept = av_frame_clone(f);
        if (!kept) {
            picture_->LogOnce(path_, AVERROR(ENOMEM));
            return false;
        }
        for (int i = 0; i < 3; ++i) {
            p.planes[static_cast<std::size_t>(i)] = kept->data[i];
            p.pitches[static_cast<std::size_t>(i)] = kept->linesize[i];
        }
        p.storage = std::shared_ptr<const void>(kept, [](const void* frame) {
            AVFrame* owned = static_cast<AVFrame*>(const_cast<void*>(frame));
            av_frame_free(&owned);
        });
        planes_ = std::move(p);
        ++framesConverted_;
        return true;
    }
    // Anything else is scaled to I420 into planes of our own; a set nobody holds any more is
    // filled again.
    const int cw = (w + 1) / 2, ch = (h + 1) / 2;
    const std::size_t luma = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    const std::size_t chroma = static_cast<std::size_t>(cw) * static_cast<std::size_t>(ch);
    std::shared_ptr<std::vector<std::uint8_t>> packed;
    for (auto& spare : frames_->converted)
        if (spare.use_count() == 1) packed = spare;
    if (!packed) packed = frames_->converted.emplace_back(std::make_shared<std::vector<std::uint8_t>>());
    packed->resize(luma + 2 * chroma);
    std::uint8_t* dst[4] = {packed->data(), packed->data() + luma, packed->data() + luma + chroma, nullptr};
    int dstStride[4] = {w, cw, cw, 0};
    frames_->sws =
        sws_getCachedContext(frames_->sws, f->width, f->height, static_cast<AVPixelFormat>(f->format), w, h,
                             AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!frames_->sws) {
        picture_->LogOnce(path_, AVERROR(EINVAL));
        return false;
    }
    sws_scale(frames_->sws, f->data, f->linesize, 0, f->height, dst, dstStride);
    planes_ = Picture::FromPacked(std::move(packed), w, h);
    ++framesConverted_;
    return true;
}

// --- sound --------------------------------------------------------------------------------

double FfmpegDecoder::audioTime() const {
    if (!frames_) return 0;
    return frames_->audioBase + static_cast<double>(frames_->samplesOut) / kAudioRate;
}

bool FfmpegDecoder::audioEnded() const {
    return !sound_ || sound_->ended;
}

std::size_t FfmpegDecoder::ReadAudio(double seconds, std::vector<std::int16_t>& out) {
    if (!sound_) return 0;
    Frames& fr = *frames_;
    std::size_t appended = 0;
    while (audioTime() < seconds && sound_->Receive(path_)) {
        AVFrame* f = sound_->frame;
        const int capacity = swr_get_out_samples(fr.swr, f->nb_samples);
        if (capacity <= 0) {
            av_frame_unref(f);
            continue;
        }
        fr.scratch.resize(static_cast<std::size_t>(capacity) * kAudioChannels);
        auto* dst = reinterpret_cast<std::uint8_t*>(fr.scratch.data());
        const int got = swr_convert(fr.swr, &dst, capacity,
                                    const_cast<const std::uint8_t**>(f->extended_data), f->nb_samples);
        std::int64_t first = 0;
        if (got > 0 && f->best_effort_timestamp != AV_NOPTS_VALUE && fr.dropUntil > 0) {
            // After a seek the key frame lies before the target: cut the samples up to it.
            const double start =
                static_cast<double>(f->best_effort_timestamp) * av_q2d(sound_->stream->time_base) - fr.origin;
            first = std::clamp<std::int64_t>(std::llround((fr.dropUntil - start) * kAudioRate), 0, got);
            if (first < got) fr.dropUntil = 0;
        }
        av_frame_unref(f);
        if (got <= first) continue;
        out.insert(out.end(), fr.scratch.begin() + first * kAudioChannels,
                   fr.scratch.begin() + std::int64_t{got} * kAudioChannels);
        fr.samplesOut += static_cast<std::uint64_t>(got - first);
        appended += static_cast<std::size_t>(got - first);
    }
    return appended;
}

void FfmpegDecoder::SeekAudio(double seconds) {
    if (!sound_) return;
    seconds = std::max(0.0, seconds);
    Frames& fr = *frames_;
    const AVStream* s = sound_->stream;
    const auto ts = static_cast<std::int64_t>(std::floor((seconds + fr.origin) / av_q2d(s->time_base)));
    sound_->Seek(ts, path_);
    // Samples held inside the converter belong to the old position.
    swr_close(fr.swr);
    swr_init(fr.swr);
    fr.audioBase = seconds;
    fr.dropUntil = seconds;
    fr.samplesOut = 0;
}

}  // namespace engine::video

// The app compares this with its own before it calls anything here.
extern "C" __attribute__((visibility("default"))) const engine::video::DecoderStamp zb_video_module_stamp =
    engine::video::MakeDecoderStamp(ZB_VERSION);

extern "C" __attribute__((visibility("default"))) engine::video::VideoDecoder* zb_open_video_decoder(
    const engine::video::DecoderHost& host, const std::string& path, engine::video::VideoDecoder::Audio audio,
    std::string& error, const engine::video::Waits& waits) {
    engine::video::log::host.store(&host);
    return engine::video::FfmpegDecoder::Open(path, audio, error, waits).release();
}
