#pragma once
// The platform: an SDL window with the accelerated renderer, or a headless frame drawn offscreen
// by the software renderer; the same frames either way. As a world system it queues SDL events
// into the world's input in the input phase, keeps the world's screen at the frame's size, and
// draws its layers and presents in the render phase.
//
// The canvas (1080 x 1920 in portrait, 1920 x 1080 in landscape; origin at the centre, y up) is
// scaled to match the frame's width or height, keeping its aspect, and grown along the other side
// to fill the frame (Screen::canvasSize); touches map back through the same scale.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/input.hpp"
#include "engine/core/math.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/textures.hpp"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine::platform {

enum class DisplayMode { Window, Headless };

// A block of a texture's pixels, from its upper-left corner.
struct TexelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

struct PlatformOptions {
    DisplayMode mode = DisplayMode::Headless;
    // Frame size in pixels; 0 picks 1080 x 1920 headless and, for a window, where it was left
    // on this display (kept in the stored settings), else a portrait window that fits the
    // display's usable area. A window of a given size is neither placed nor remembered.
    int width = 0;
    int height = 0;
    std::string title = "Zumbalo";
    // The window's icon: a picture in the assets folder; none when empty or unreadable.
    std::string iconPath;
    // The desktop's id for the window (its X11 class, its Wayland app id), so the desktop pairs
    // it with the entry and icon installed under that name; SDL's default when empty.
    std::string appId;
    Color clearColor{0, 0, 0, 1};
};

class DrawList;

class Platform final : public WorldSystem {
public:
    Platform(World& world, PlatformOptions options = {});
    ~Platform() override;
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // False when SDL could not give us a renderer; then nothing is drawn and screenshots fail.
    bool ok() const { return renderer_ != nullptr; }
    DisplayMode mode() const { return options_.mode; }
    // The window; null headless.
    SDL_Window* window() const { return window_; }
    // The window was closed.
    bool quitRequested() const { return quitRequested_; }
    // Full screen on the window's display, or back to the window (F11 does the same). Nothing
    // happens headless.
    void SetFullScreen(bool fullScreen);
    bool fullScreen() const;

    void OnInput() override;
    // Presents the frame unless it would show exactly what is on screen already.
    void OnRender() override;
    // The scene's pictures go with it, unless another scene draws them too.
    void OnSceneUnloading(Scene& scene) override;

    // --- drawing ---------------------------------------------------------------------------
    // Layers draw in the order they were added, every frame and for every screenshot.
    using DrawLayer = std::function<void(Platform&)>;
    int AddDrawLayer(DrawLayer layer);
    void RemoveDrawLayer(int id);
    // Collects every layer's quads and brings the frame up to them, without presenting. When the
    // frame already holds exactly those quads (same textures, same pixels), nothing is drawn.
    void RenderFrame();
    // A textured quad; corners in canvas coordinates in the order lower-left, lower-right,
    // upper-right, upper-left, so a mirrored corner order mirrors the picture. A null texture
    // fills with the colour. Quads with no area draw nothing.
    void DrawQuad(const Texture* texture, const Vec2 corners[4], Color color);
    // The same with only part of the texture stretched over the quad.
    void DrawQuad(const Texture& texture, const TexelRect& part, const Vec2 corners[4], Color color);
    int quadsDrawn() const { return quadsDrawn_; }
    // Frames actually drawn and presented since the start; still frames count in neither.
    std::uint64_t framesDrawn() const { return framesDrawn_; }
    std::uint64_t framesPresented() const { return framesPresented_; }
    // The last OnRender presented nothing: the screen already showed its picture.
    bool lastFrameStill() const { return lastFrameStill_; }
    // Forget what the screen shows, so the next frame is presented whatever it holds (the window
    // was uncovered, the display came back).
    void InvalidatePresented() { shownValid_ = false; }
    // The display's refresh interval in seconds (1/60 when it does not say).
    double refreshInterval() const;
    // Sleeps until an event comes or the seconds are up, leaving the event for the next frame.
    void WaitForEvents(double seconds);
    Color clearColor;

    // PNG of the current frame; false (logged) when it cannot be written.
    bool Screenshot(const std::string& path);
    // Draws a frame and saves its renderer calls and their textures into the folder (see
    // DrawList); false (logged) when they cannot be written.
    bool DumpDrawList(const std::string& folder);
    // The current frame as RGBA bytes, row by row from the top.
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height);

    // Expires when the platform goes, for layers that may outlive it.
    std::weak_ptr<void> lifetime() const { return alive_; }

    TextureCache& textures() { return *textures_; }
    TextCache& texts() { return *texts_; }

    // --- canvas and frame ------------------------------------------------------------------
    int frameWidth() const { return frameWidth_; }
    int frameHeight() const { return frameHeight_; }
    // The canvas as laid out on this frame, and the reference it grew from (see Screen).
    Vec2 canvasSize() const;
    Vec2 referenceSize() const;
    // Frame pixels per canvas unit.
    float pixelsPerUnit() const;
    Vec2 CanvasToFrame(Vec2 canvas) const;
    Vec2 FrameToCanvas(Vec2 pixel) const;

private:
    bool CreateHeadless(int width, int height);
    void OnOrientationChanged(ScreenOrientation orientation);
    void RefreshFrameSize();
    void OnWindowResized();
    void SetWindowIcon();
    void HandleEvent(const void* sdlEvent);
    void SetBackgroundReason(unsigned reason, bool on);
    // The first window's place and size, and whether it opens full screen.
    void PlaceWindow(int& x, int& y, int& width, int& height, bool& fullScreen);
    // Notes the window's place out of full screen, and writes it to the stored settings.
    void NoteWindowPlacement();
    void SaveWindowPlacement();
    void Draw(const Texture* texture, const TexelRect* part, const Vec2 corners[4], Color color);

    // One quad as the renderer will be asked to draw it: everything that decides its pixels.
    struct DrawCommand {
        enum class Kind : std::uint8_t { Fill, Copy, Geometry };
        Kind kind = Kind::Fill;
        bool copy = false;  // no blending: the source replaces what is under it
        std::uint8_t r = 0, g = 0, b = 0, a = 0;
        std::uint8_t flip = 0;
        SDL_Texture* texture = nullptr;
        std::uint64_t serial = 0;  // the texture's pixels, as they were when drawn
        int sx = 0, sy = 0, sw = -1, sh = -1;  // sw < 0: the whole texture
        float x = 0, y = 0, w = 0, h = 0;     // Copy and Fill
        int texWidth = 0, texHeight = 0;
        bool linear = true;  // the texture filters when stretched
        bool refilled = false;
        bool operator==(const DrawCommand&) const = default;
    };
    struct FrameRecord {
        int width = 0, height = 0;
        std::uint8_t clear[3] = {0, 0, 0};
        std::vector<DrawCommand> commands;
        std::vector<float> vertices;  // Geometry: four corners of x, y, u, v in command order
        bool operator==(const FrameRecord&) const = default;
        void Reset() {
            commands.clear();
            vertices.clear();
        }
    };
    void Present();
    // Runs the layers into frame_.
    void Record();
    // Draws frame_ into the renderer's target.
    void Execute();
    void ExecuteCommand(const DrawCommand& c, const float* vertices);

    World& world_;
    PlatformOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless frame
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<TextCache> texts_;
    std::vector<std::pair<int, DrawLayer>> layers_;
    int lastLayerId_ = 0;
    int frameWidth_ = 0, frameHeight_ = 0;
    int quadsDrawn_ = 0;
    FrameRecord frame_;   // the frame just collected
    FrameRecord held_;    // what the render target holds now, when heldValid_
    FrameRecord shown_;   // what is on screen, when shownValid_
    bool heldValid_ = false;
    bool shownValid_ = false;
    bool lastFrameStill_ = false;
    std::uint64_t framesDrawn_ = 0;
    std::uint64_t framesPresented_ = 0;
    DrawList* drawList_ = nullptr;  // set while one frame is recorded
    bool videoReady_ = false;
    bool quitRequested_ = false;
    bool mouseDown_ = false;
    // Why the app is in the background now (BackgroundReason bits); none: in front.
    unsigned backgroundReasons_ = 0;
    // When a full-screen window lost the focus (SDL ticks), until the loss is seen to last.
    std::uint32_t unfocusedSince_ = 0;
    // The window is placed where it was left and its place kept (no size was given).
    bool remembersPlacement_ = false;
    std::string placement_;  // as last read or noted, in the stored settings' form
    Event<bool>::Token backgroundToken_ = 0;
    bool turnsWithOrientation_ = true;
    Event<ScreenOrientation>::Token orientationToken_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace engine::platform
