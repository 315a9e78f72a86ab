#pragma once
// Video selection and playback: the scene's two player switches, the playlist entries that point
// the chosen player at their video, and the end-of-video event.
#include <string>

#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/meta/bound_event.hpp"
#include "engine/video/media_player.hpp"
#include "engine/video/video_player.hpp"

// True selects the media-player package's player, false the engine's own.
class IUseUniversal {
public:
    virtual ~IUseUniversal() = default;
    virtual bool UseUniversal() const = 0;
    virtual void SetUseUniversal(bool on) = 0;
};

// True: addresses are paths under the streaming-assets folder; false: used as written.
class IUseStreamingAssetPath {
public:
    virtual ~IUseStreamingAssetPath() = default;
    virtual bool UseStreamingAssetPath() const = 0;
    virtual void SetUseStreamingAssetPath(bool on) = 0;
};

// A weak reference to the component behind an interface: reads as null once it is gone.
template <typename I>
class InterfaceRef {
public:
    InterfaceRef() = default;
    explicit InterfaceRef(engine::Component* c) : component_(c) {}
    I* Get() const { return dynamic_cast<I*>(component_.Get()); }
    I* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    engine::Handle<engine::Component> component_;
};

// The component implementing I on the object of the first VideoPlayerCommands of the loaded scenes.
template <typename I>
InterfaceRef<I> FindSceneSwitch(const engine::World& world);

class SetVideo;

class VideoPlayerCommands : public engine::Component, public IUseUniversal, public IUseStreamingAssetPath {
public:
    engine::Handle<engine::video::VideoPlayer> videoPlayer;
    engine::Handle<engine::video::MediaPlayer> universalMediaPlayer;
    bool useUniversal = false;
    bool useStreamingAssetPath = false;

    void Play();
    void Pause();
    void Stop();

    bool UseUniversal() const override { return useUniversal; }
    void SetUseUniversal(bool on) override { useUniversal = on; }
    bool UseStreamingAssetPath() const override { return useStreamingAssetPath; }
    void SetUseStreamingAssetPath(bool on) override { useStreamingAssetPath = on; }

    // The entry that just selected a video: the next Play tells it whether playback began.
    void AwaitStart(SetVideo& entry) { awaitingStart_ = &entry; }

    void Update() override;

private:
    enum class PlayerState { Stopped, Opening, Playing };
    PlayerState State() const;

    engine::Handle<SetVideo> awaitingStart_;
    // The entry whose video was still opening at its Play.
    engine::Handle<SetVideo> openingStart_;
};

// One playlist entry: points the chosen player at this entry's video.
class SetVideo : public engine::Component {
public:
    engine::Handle<engine::video::VideoPlayer> videoPlayer;
    engine::Handle<engine::video::MediaPlayer> universalMediaPlayer;
    std::string url;
    engine::VideoClip clip;
    InterfaceRef<IUseUniversal> useUniversal;
    InterfaceRef<IUseStreamingAssetPath> useStreamingAssetPath;
    // Raised once the video this entry selected has started playing: a video that cannot be
    // opened raises nothing, and playing on after a pause is no new start.
    engine::BoundEvent onVideoStarted;

    void Awake() override;
    // Selects the video without starting it; the entry's button calls Play afterwards.
    void SetVideoURL();

    const std::string& Url() const { return url; }
    void SetUrl(const std::string& address) { url = address; }

    // Called by the scene's VideoPlayerCommands when its Play started this entry's video.
    void VideoStarted();

private:
    engine::Handle<VideoPlayerCommands> commands_;
};

// Turns the end of the engine player's video into a bound event.
class VideoEnded : public engine::Component {
public:
    engine::Handle<engine::video::VideoPlayer> videoPlayer;
    engine::BoundEvent eventTrigger;

    void Start() override;
    void OnDestroy() override;
    void EndReached(engine::video::VideoPlayer* vp);

private:
    engine::Handle<engine::video::VideoPlayer> subscribed_;
    engine::Event<engine::video::VideoPlayer*>::Token token_ = 0;
};

// A video that cannot be opened must not leave the child in front of an empty screen: this
// turns either player's error into a bound event, which scene data binds to the way back to
// the playlist.
class VideoOpenFailed : public engine::Component {
public:
    engine::Handle<engine::video::VideoPlayer> videoPlayer;
    engine::BoundEvent onFailed;

    void Start() override;
    void OnDestroy() override;
    void Failed(engine::video::VideoPlayer* vp, const std::string& reason);

private:
    void Report(const std::string& reason);

    engine::Handle<engine::video::VideoPlayer> subscribed_;
    engine::Event<engine::video::VideoPlayer*, const std::string&>::Token token_ = 0;
    engine::Handle<engine::video::MediaPlayer> mediaSubscribed_;
    engine::Event<engine::video::MediaPlayer*, const std::string&>::Token mediaToken_ = 0;
};
