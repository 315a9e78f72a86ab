/*
 * Makes the video surface and the two players known to the meta registry under string names, so
 * that scene data and the automation driver can reach them without the C++ types. Fields bind
 * straight to data members, properties compute their value through a lambda at each read, and ops
 * bind to methods. The strings are the outside contract: a C++ member can be renamed freely, its
 * string cannot.
 */
#include "engine/meta/codec.hpp"
#include "engine/video/media_player.hpp"
#include "engine/video/video_player.hpp"
#include "engine/video/video_surface.hpp"

// The numbers scene data may give this field.
ZB_ENUM_MEMBERS(engine::video::VideoSource, engine::video::VideoSource::VideoClip,
                engine::video::VideoSource::Url)

namespace engine::video {

void RegisterVideoTypes() {
    using meta::Register;
    // Only the type and its base are registered, with no fields of its own.
    Register<VideoSurface, ui::Graphic>("VideoSurface");

    // The read-only values are properties without a setter: the automation driver reads them,
    // scene data cannot write them.
    Register<VideoPlayer, Component>("VideoPlayer")
        .Field("source", &VideoPlayer::source)
        .Field("clip", &VideoPlayer::clip)
        .Field("url", &VideoPlayer::url)
        .Field("playOnAwake", &VideoPlayer::playOnAwake)
        .Field("isLooping", &VideoPlayer::isLooping)
        .Field("targetSurface", &VideoPlayer::targetSurface)
        .Field("volume", &VideoPlayer::volume)
        .Property<long long>(
            "frame", [](const VideoPlayer& v) { return static_cast<long long>(v.frame()); }, nullptr)
        .Property<long long>(
            "frameCount", [](const VideoPlayer& v) { return static_cast<long long>(v.frameCount()); },
            nullptr)
        .Property<double>(
            "time", [](const VideoPlayer& v) { return v.time(); }, nullptr)
        .Property<double>(
            "length", [](const VideoPlayer& v) { return v.length(); }, nullptr)
        .Property<bool>(
            "isPlaying", [](const VideoPlayer& v) { return v.isPlaying(); }, nullptr)
        .Property<bool>(
            "isOpening", [](const VideoPlayer& v) { return v.isOpening(); }, nullptr)
        .Op("Play", &VideoPlayer::Play)
        .Op("Pause", &VideoPlayer::Pause)
        .Op("Stop", &VideoPlayer::Stop);

    // Writing the path field does not go through SetPath, so a video already playing carries on
    // until the next Play compares paths and opens the new one. The two timeouts are not
    // registered and keep their defaults unless C++ code sets them. Position is read-only here;
    // seeking takes a call to SetPosition.
    Register<MediaPlayer, Component>("MediaPlayer")
        .Field("path", &MediaPlayer::path)
        .Field("autoPlay", &MediaPlayer::autoPlay)
        .Field("loop", &MediaPlayer::loop)
        .Field("targetSurface", &MediaPlayer::targetSurface)
        .Field("volume", &MediaPlayer::volume)
        .Property<float>(
            "position", [](const MediaPlayer& m) { return m.position(); }, nullptr)
        .Property<bool>(
            "isPlaying", [](const MediaPlayer& m) { return m.isPlaying(); }, nullptr)
        .Property<bool>(
            "isOpening", [](const MediaPlayer& m) { return m.isOpening(); }, nullptr)
        .Op("Play", &MediaPlayer::Play)
        .Op("Pause", &MediaPlayer::Pause)
        .Op("Stop", &MediaPlayer::Stop);
}

}  // namespace engine::video
