#pragma once
// Shared by the sound tests: clips generated into a temporary assets folder, a log catcher and
// measurements of the loopback output.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"
#include "engine/core/paths.hpp"
#include "engine/core/world.hpp"

namespace engine::audio::tests {

struct Tone {
    double seconds = 0.5;
    int rate = 48000;
    int channels = 1;
    float amplitude = 0.5f;
    float frequency = 440;
    bool rightSilent = false;  // stereo: the tone on the left channel only
    int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
};

inline void WriteTone(const std::string& path, const Tone& tone) {
    SF_INFO info{};
    info.samplerate = tone.rate;
    info.channels = tone.channels;
    info.format = tone.format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    const auto frames = static_cast<sf_count_t>(std::lround(tone.seconds * tone.rate));
    std::vector<float> samples(static_cast<std::size_t>(frames * tone.channels));
    for (sf_count_t i = 0; i < frames; ++i) {
        const float v = tone.amplitude *
                        static_cast<float>(std::sin(2 * std::numbers::pi * tone.frequency * i / tone.rate));
        for (int c = 0; c < tone.channels; ++c)
            samples[static_cast<std::size_t>(i * tone.channels + c)] =
                (tone.rightSilent && c == 1) ? 0.0f : v;
    }
    EXPECT_EQ(sf_writef_float(f, samples.data(), frames), frames);
    sf_close(f);
}

// A temporary assets folder holding generated clips, and every log line written meanwhile.
class AudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "zb-audio-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        previousAssets_ = paths::AssetsFolder();
        paths::SetAssetsFolder(folder_);
        listener_ = log::AddListener([this](log::Level level, std::string_view text) {
            if (level >= log::Level::Warning) lines_.emplace_back(text);
        });
        WriteTone(Path("tone.wav"), {});
        WriteTone(Path("low.wav"), {.seconds = 2.0, .amplitude = 0.25f, .frequency = 220});
    }
    void TearDown() override {
        log::RemoveListener(listener_);
        paths::SetAssetsFolder(previousAssets_);
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    std::string Path(const std::string& name) const { return paths::Join(folder_, name); }
    int LinesMentioning(const std::string& what) const {
        int n = 0;
        for (const auto& l : lines_) n += l.find(what) != std::string::npos ? 1 : 0;
        return n;
    }

    std::string folder_;
    std::string previousAssets_;
    int listener_ = 0;
    std::vector<std::string> lines_;
};

// A world whose sound goes to the loopback device, so a test hears what it plays.
class LoopbackTest : public AudioTest {
  protected:
    void SetUp() override {
        AudioTest::SetUp();
        if (HasFatalFailure()) return;
        audio_ = &world_.AddSystem<AudioSystem>(AudioOutput::Loopback);
        if (!audio_->isLoopback())
            GTEST_SKIP() << "OpenAL has no ALC_SOFT_loopback device here; nothing can be heard";
        world_.CreateScene("Test");
    }

    AudioSource* NewSource(const std::string& clip = "tone.wav") {
        auto* source = world_.CreateObject("Speaker")->AddComponent<AudioSource>();
        source->playOnAwake = false;
        source->clip = AudioClip{clip};
        return source;
    }
    std::vector<float> Listen(double seconds) {
        return audio_->Render(static_cast<int>(std::lround(seconds * AudioSystem::kLoopbackRate)));
    }
    // Pushes this frame's field changes to the mixer, as the end of a frame does.
    void EndFrame() { world_.Tick(1.0 / 60); }
    // As EndFrame, then lets the mixer's gain ramp (some 45 ms) run out before measuring.
    void ApplyFields() {
        EndFrame();
        Listen(0.06);
    }

    World world_;
    AudioSystem* audio_ = nullptr;
};

// Root mean square of one channel of interleaved stereo output.
inline double Rms(const std::vector<float>& out, int channel = 0, std::size_t firstFrame = 0,
                  std::size_t frames = SIZE_MAX) {
    const std::size_t total = out.size() / AudioSystem::kLoopbackChannels;
    const std::size_t end = std::min(total, frames == SIZE_MAX ? total : firstFrame + frames);
    if (firstFrame >= end) return 0;
    double sum = 0;
    for (std::size_t i = firstFrame; i < end; ++i) {
        const double v = out[i * AudioSystem::kLoopbackChannels + static_cast<std::size_t>(channel)];
        sum += v * v;
    }
    return std::sqrt(sum / static_cast<double>(end - firstFrame));
}

// How long the output carries sound, counted in 10 ms windows that are not silent.
inline double SoundingSeconds(const std::vector<float>& out, double threshold = 0.01) {
    constexpr std::size_t window = AudioSystem::kLoopbackRate / 100;
    const std::size_t frames = out.size() / AudioSystem::kLoopbackChannels;
    int sounding = 0;
    for (std::size_t start = 0; start + window <= frames; start += window)
        sounding += Rms(out, 0, start, window) > threshold ? 1 : 0;
    return sounding / 100.0;
}

inline std::size_t Frames(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * AudioSystem::kLoopbackRate));
}

}  // namespace engine::audio::tests
