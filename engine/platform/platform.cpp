#include "engine/platform/platform.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/core/log.hpp"
#include "engine/core/paths.hpp"
#include "engine/platform/draw_list.hpp"
#include "engine/platform/image_library.hpp"
#include "engine/platform/raster_pack.hpp"
#include "engine/platform/system.hpp"
#include "engine/platform/window_placement.hpp"

namespace engine::platform {

namespace {

// Letters and digits become their character codes, so SDLK_c gives 'c', 99. Keys not listed give
// -1, which HandleEvent queues like any other code.
int KeyCodeOf(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<int>('a' + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<int>('0' + (k - SDLK_0));
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // Android's back key arrives as this
            return Input::Code(Key::Escape);
        case SDLK_RETURN: return Input::Code(Key::Return);
        case SDLK_SPACE: return Input::Code(Key::Space);
        case SDLK_BACKSPACE: return Input::Code(Key::Backspace);
        case SDLK_TAB: return Input::Code(Key::Tab);
        case SDLK_LEFT: return Input::Code(Key::Left);
        case SDLK_RIGHT: return Input::Code(Key::Right);
        case SDLK_UP: return Input::Code(Key::Up);
        case SDLK_DOWN: return Input::Code(Key::Down);
        default: return -1;
    }
}

// The stored-settings key of the window's place, size and full screen.
constexpr const char* kPlacementKey = "WindowPlacement";

// Any of these puts the app in the background; it is in front again once none holds.
enum BackgroundReason : unsigned {
    kSystemBackground = 1,  // a phone's home key: SDL's will-enter-background
    kMinimised = 2,
    kFullScreenUnfocused = 4,  // a full-screen window that lost the focus hides behind another
};

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

Platform::Platform(World& world, PlatformOptions options) : world_(world), options_(std::move(options)) {
    clearColor = options_.clearColor;

    const bool headless = options_.mode == DisplayMode::Headless;
    if (headless && !std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (!headless && !options_.appId.empty()) {
        // Read by SDL's X11 and Wayland back ends when the window is made.
        SetEnvironmentDefault("SDL_VIDEO_X11_WMCLASS", options_.appId.c_str());
        SetEnvironmentDefault("SDL_VIDEO_WAYLAND_WMCLASS", options_.appId.c_str());
    }
    // Video frames come as I420 and are turned to colour by the renderer, with the coefficients
    // the decoder's own conversion used.
    SDL_SetYUVConversionMode(SDL_YUV_CONVERSION_BT601);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {
        videoReady_ = true;
    } else {
        log::Error("SDL video could not start: {}", SDL_GetError());
    }
    if (TTF_Init() != 0) log::Error("SDL_ttf could not start: {}", TTF_GetError());
    // The installed face needs no look-up. Otherwise before the frame and its pictures are made:
    // fontconfig's configuration and font caches are read and let go again while little else is
    // held.
    std::optional<FontFileLists> installedFonts = InstalledFontFiles(TextCache::kFontFamily);
    FontFileLists fontFiles = installedFonts ? std::move(*installedFonts) : FontFiles(TextCache::kFontFamily);

    bool openFullScreen = false;
    if (!headless && videoReady_) {
        int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
        int w = options_.width, h = options_.height;
        if (w <= 0 || h <= 0) PlaceWindow(x, y, w, h, openFullScreen);
        window_ = SDL_CreateWindow(options_.title.c_str(), x, y, w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) log::Error("no window: {}", SDL_GetError());
        if (window_) {
            SetWindowIcon();
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
            if (!renderer_) {
                log::Warning("no accelerated renderer ({}); drawing in software", SDL_GetError());
                renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
            }
            if (!renderer_) log::Error("no renderer: {}", SDL_GetError());
        }
    }
    if (!renderer_) {
        if (!headless) log::Warning("drawing offscreen instead of in a window");
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
        options_.mode = DisplayMode::Headless;
        CreateHeadless(options_.width > 0 ? options_.width : 1080, options_.height > 0 ? options_.height : 1920);
    }
    if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    textures_ = std::make_unique<TextureCache>(renderer_);
    // Every screen's pictures come rasterised with the assets, for a start with an empty cache.
    auto shipped = RasterPack::OpenShipped(paths::AssetsFolder(), ExecutableFolder());
    if (const std::string cache = paths::CacheFolder(); !cache.empty())
        textures_->SetRasterFolder(paths::Join(cache, "pictures"), std::move(shipped));
    else if (shipped)
        textures_->SetRasterFolder("", std::move(shipped));
    texts_ = std::make_unique<TextCache>(renderer_);
    texts_->UseFontFiles(std::move(fontFiles));
    orientationToken_ = world_.screen().orientationChanged.Subscribe(
        [this](ScreenOrientation o) { OnOrientationChanged(o); });
    if (window_ && remembersPlacement_) {
        NoteWindowPlacement();
        if (openFullScreen) SetFullScreen(true);
        // The app may be ended at any moment in the background: the window's place is kept then.
        backgroundToken_ = world_.device().backgroundChanged.Subscribe([this](bool in) {
            if (in) SaveWindowPlacement();
        });
    }
    OnWindowResized();
}

void Platform::PlaceWindow(int& x, int& y, int& width, int& height, bool& fullScreen) {
    remembersPlacement_ = true;
    std::vector<Display> displays;
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
        SDL_Rect b{}, u{};
        if (SDL_GetDisplayBounds(i, &b) != 0) continue;
        if (SDL_GetDisplayUsableBounds(i, &u) != 0) u = b;
        displays.push_back({{b.x, b.y, b.w, b.h}, {u.x, u.y, u.w, u.h}});
    }
    PixelRect rect{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960};
    placement_ = world_.settings().GetString(kPlacementKey);
    const auto saved = ParsePlacement(placement_);
    if (!placement_.empty() && !saved) log::Warning("the window's place \"{}\" does not read; placed anew", placement_);
    if (const auto remembered = saved ? RememberedWindowRect(*saved, displays) : std::nullopt) {
        rect = *remembered;
        fullScreen = saved->fullScreen;
    } else if (!displays.empty()) {
        // A display that went (or never was) gives way to a window that fits the first one.
        rect = FirstWindowRect(displays.front().usable);
    }
    x = rect.x;
    y = rect.y;
    width = rect.width;
    height = rect.height;
}

void Platform::NoteWindowPlacement() {
    if (!window_ || !remembersPlacement_) return;
    const Uint32 flags = SDL_GetWindowFlags(window_);
    const auto old = ParsePlacement(placement_);
    WindowPlacement p = old.value_or(WindowPlacement{});
    p.fullScreen = (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Full screen, minimised or maximised, the window keeps the place it had before.
    if (!p.fullScreen && !(flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))) {
        SDL_GetWindowPosition(window_, &p.window.x, &p.window.y);
        SDL_GetWindowSize(window_, &p.window.width, &p.window.height);
        // A window manager places a new window's frame, title bar and all, where it was asked
        // to: the frame's corner is kept, or the window would creep down by a title bar a run.
        int top = 0, left = 0;
        if (SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) == 0) {
            p.window.x -= left;
            p.window.y -= top;
        }
        SDL_Rect b{};
        if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &b) == 0) p.display = {b.x, b.y, b.w, b.h};
    }
    if (p.window.width <= 0 || p.display.width <= 0) return;
    placement_ = FormatPlacement(p);
}

void Platform::SaveWindowPlacement() {
    if (!window_ || !remembersPlacement_) return;
    NoteWindowPlacement();
    if (!placement_.empty() && world_.settings().GetString(kPlacementKey) != placement_)
        world_.settings().SetString(kPlacementKey, placement_);
}

Platform::~Platform() {
    world_.screen().orientationChanged.Unsubscribe(orientationToken_);
    world_.device().backgroundChanged.Unsubscribe(backgroundToken_);
    SaveWindowPlacement();
    textures_.reset();
    texts_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    TTF_Quit();
    if (videoReady_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool Platform::CreateHeadless(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                          SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        log::Error("no offscreen renderer at {} x {}: {}", width, height, SDL_GetError());
        if (surface) SDL_FreeSurface(surface);
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    heldValid_ = shownValid_ = false;
    // Textures belong to the renderer that made them.
    if (textures_) textures_->SetRenderer(renderer);
    if (texts_) texts_->SetRenderer(renderer);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = surface;
    renderer_ = renderer;
    return true;
}

// The size comes from the renderer and not the window, as the two differ on high-density screens.
// If the query fails or a side is zero, the last good size stays.
void Platform::RefreshFrameSize() {
    if (!renderer_) return;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
    frameWidth_ = w;
    frameHeight_ = h;
    world_.screen().SetSize(w, h);
}

// With a portrait orientation, a 1280 x 720 frame counts as fixed and a 540 x 960 one turns. A
// square frame counts as turning, though OnOrientationChanged has nothing to swap in it.
void Platform::OnWindowResized() {
    RefreshFrameSize();
    // A frame across the orientation in force is a fixed screen (a monitor, a tablet on a stand,
    // a window made wide or full screen): it keeps its size and the canvas grows to fill it. One
    // along it is a handheld screen and turns with the app.
    turnsWithOrientation_ =
        frameWidth_ == frameHeight_ || (frameWidth_ > frameHeight_) == IsLandscape(world_.screen().orientation());
}

void Platform::SetWindowIcon() {
    if (options_.iconPath.empty()) return;
    const std::string file = paths::Join(paths::AssetsFolder(), options_.iconPath);
    SDL_Surface* icon = nullptr;
    if (file.ends_with(".svg")) {
        if (SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb")) {
            icon = image::LoadSizedSvg(rw, 128, 128);
            SDL_RWclose(rw);
        }
    } else {
        icon = image::Load(file.c_str());
    }
    if (!icon) {
        log::Warning("window icon {} could not be read: {}", file, SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

void Platform::SetFullScreen(bool fullScreen) {
    // Asking for the state already in force does nothing, so repeated calls do not resize the
    // window.
    if (!window_ || fullScreen == this->fullScreen()) return;
    if (SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        log::Warning("full screen could not be {}: {}", fullScreen ? "entered" : "left", SDL_GetError());
    // The size-changed event follows; the frame is read again now for callers in this frame.
    OnWindowResized();
}

bool Platform::fullScreen() const {
    const Uint32 flags = window_ ? SDL_GetWindowFlags(window_) : 0;
    // The desktop flag contains the plain full-screen bit as well as its own, so the whole mask is
    // compared; testing for a non-zero result would accept the plain bit alone.
    return (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

// Swaps width and height if the frame lies across the new orientation. A 1080 x 1920 headless
// frame told to go landscape is rebuilt as 1920 x 1080; a fixed frame keeps its size.
void Platform::OnOrientationChanged(ScreenOrientation orientation) {
    if (!renderer_ || !turnsWithOrientation_) return;
    const bool wantLandscape = IsLandscape(orientation);
    if ((frameWidth_ > frameHeight_) == wantLandscape || frameWidth_ == frameHeight_) return;
    if (window_) {
        // The window is turned in its own units, which can differ from frame pixels, so its size
        // is asked for here and not taken from frameWidth_ and frameHeight_.
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        SDL_SetWindowSize(window_, h, w);
    } else {
        CreateHeadless(frameHeight_, frameWidth_);
    }
    RefreshFrameSize();
}

void Platform::OnInput() {
    if (videoReady_) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) HandleEvent(&e);
    }
    // Another launch on our data folder: the child tapped the icon again, so show this window.
    if (TakeComeForwardRequest()) {
        log::Info("another launch on this data folder: the window comes to the front");
        if (window_) {
            SDL_RestoreWindow(window_);
            SDL_RaiseWindow(window_);
        }
    }
    constexpr Uint32 kLastingFocusLoss = 400;  // milliseconds
    if (unfocusedSince_ != 0 && SDL_GetTicks() - unfocusedSince_ >= kLastingFocusLoss) {
        unfocusedSince_ = 0;
        const bool focused = window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
        if (!focused && fullScreen()) SetBackgroundReason(kFullScreenUnfocused, true);
    }
}

void Platform::SetBackgroundReason(unsigned reason, bool on) {
    backgroundReasons_ = on ? backgroundReasons_ | reason : backgroundReasons_ & ~reason;
    world_.device().SetInBackground(backgroundReasons_ != 0);
}

void Platform::HandleEvent(const void* event) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(event);
    Input& input = world_.input();
    // Window coordinates to frame pixels (they differ on high-density screens).
    auto toCanvas = [this](float wx, float wy) {
        int ww = frameWidth_, wh = frameHeight_;
        if (window_) SDL_GetWindowSize(window_, &ww, &wh);
        const float sx = ww > 0 ? static_cast<float>(frameWidth_) / ww : 1;
        const float sy = wh > 0 ? static_cast<float>(frameHeight_) / wh : 1;
        return FrameToCanvas({wx * sx, wy * sy});
    };
    switch (e.type) {
        case SDL_QUIT: quitRequested_ = true; break;
        case SDL_APP_WILLENTERBACKGROUND: SetBackgroundReason(kSystemBackground, true); break;
        case SDL_APP_DIDENTERFOREGROUND: SetBackgroundReason(kSystemBackground, false); break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    OnWindowResized();
                    NoteWindowPlacement();
                    break;
                case SDL_WINDOWEVENT_MOVED: NoteWindowPlacement(); break;
                case SDL_WINDOWEVENT_MINIMIZED: SetBackgroundReason(kMinimised, true); break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED: SetBackgroundReason(kMinimised, false); break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Entering full screen the window manager takes the focus away for a moment:
                    // only a loss that lasts sends the app to the background (OnInput).
                    if (fullScreen()) unfocusedSince_ = std::max<Uint32>(SDL_GetTicks(), 1);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    unfocusedSince_ = 0;
                    SetBackgroundReason(kFullScreenUnfocused, false);
                    break;
                default: break;
            }
            // The window system may have lost what the window showed.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED)
                shownValid_ = false;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // The window's own key: the app never sees it.
            if (e.key.keysym.sym == SDLK_F11) {
                if (e.type == SDL_KEYDOWN && e.key.repeat == 0) SetFullScreen(!fullScreen());
                break;
            }
            if (e.key.repeat == 0) input.QueueKey(KeyCodeOf(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches also arrive as mouse events; they are taken from the finger events instead.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
            input.QueuePointer({mouseDown_ ? PointerPhase::Down : PointerPhase::Up, 0,
                                toCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            input.QueuePointer(
                {PointerPhase::Move, 0, toCanvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            int ww = frameWidth_, wh = frameHeight_;
            if (window_) SDL_GetWindowSize(window_, &ww, &wh);
            const PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                       : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                                : PointerPhase::Move;
            const int id = 1 + static_cast<int>(e.tfinger.fingerId & 0xffff);
            input.QueuePointer({phase, id, toCanvas(e.tfinger.x * static_cast<float>(ww),
                                                    e.tfinger.y * static_cast<float>(wh))});
            break;
        }
        default: break;
    }
}

void Platform::OnRender() {
    if (renderer_) Present();
    texts_->EndFrame();
}

void Platform::OnSceneUnloading(Scene& scene) {
    textures_->ReleaseUser(&scene);
}

void Platform::Present() {
    Record();
    lastFrameStill_ = shownValid_ && frame_ == shown_;
    if (lastFrameStill_) return;
    if (!heldValid_ || !(frame_ == held_)) Execute();
    SDL_RenderPresent(renderer_);
    ++framesPresented_;
    shown_ = held_;
    shownValid_ = true;
    // After a present the window's back buffer holds nothing we can count on.
    if (window_) heldValid_ = false;
}

int Platform::AddDrawLayer(DrawLayer layer) {
    // Ids count up from 1 and are not handed out again after a removal, so an old id cannot remove
    // a newer layer.
    layers_.push_back({++lastLayerId_, std::move(layer)});
    return lastLayerId_;
}

void Platform::RemoveDrawLayer(int id) {
    std::erase_if(layers_, [id](const auto& l) { return l.first == id; });
}

void Platform::RenderFrame() {
    quadsDrawn_ = 0;
    if (!renderer_) return;
    Record();
    if (heldValid_ && frame_ == held_) return;
    Execute();
}

void Platform::Record() {
    quadsDrawn_ = 0;
    frame_.Reset();
    frame_.width = frameWidth_;
    frame_.height = frameHeight_;
    frame_.clear[0] = ToByte(clearColor.r);
    frame_.clear[1] = ToByte(clearColor.g);
    frame_.clear[2] = ToByte(clearColor.b);
    const auto layers = layers_;  // a layer may remove itself
    for (const auto& [id, layer] : layers) {
        try {
            layer(*this);
        } catch (const std::exception& ex) {
            log::Error("draw layer failed: {}", ex.what());
        }
    }
}

namespace {

// Whether the rectangle, as the renderers round it, covers every pixel of the frame.
bool CoversFrame(float x, float y, float w, float h, int width, int height) {
    if (x > 0 || y > 0 || x + w < static_cast<float>(width) || y + h < static_cast<float>(height)) return false;
    // The software renderer drops the fractions of the corner and of the size.
    return static_cast<int>(x) + static_cast<int>(w) >= width && static_cast<int>(y) + static_cast<int>(h) >= height;
}

bool Whole(float v) {
    return std::abs(v - std::round(v)) < 0.01f;
}

}  // namespace

void Platform::Execute() {
    // Everything under an opaque picture that fills the frame is hidden by it, the clear too.
    std::size_t first = 0;
    bool covered = false;
    for (std::size_t i = frame_.commands.size(); i-- > 0;) {
        const DrawCommand& c = frame_.commands[i];
        if (c.kind != DrawCommand::Kind::Geometry && c.copy &&
            CoversFrame(c.x, c.y, c.w, c.h, frame_.width, frame_.height)) {
            first = i;
            covered = true;
            break;
        }
    }
    if (!covered) {
        // The canvas grows to the frame's aspect, so it covers every pixel: no bars.
        SDL_SetRenderDrawColor(renderer_, frame_.clear[0], frame_.clear[1], frame_.clear[2], 255);
        SDL_RenderClear(renderer_);
        if (drawList_) drawList_->Clear(renderer_);
    }
    std::size_t vertex = 0;
    for (std::size_t i = 0; i < frame_.commands.size(); ++i) {
        const DrawCommand& c = frame_.commands[i];
        const float* v = nullptr;
        if (c.kind == DrawCommand::Kind::Geometry) {
            v = frame_.vertices.data() + vertex;
            vertex += 16;
        }
        if (i >= first) ExecuteCommand(c, v);
    }
    std::swap(held_, frame_);
    heldValid_ = true;
    ++framesDrawn_;
}

void Platform::ExecuteCommand(const DrawCommand& c, const float* vertices) {
    SDL_Texture* t = c.texture;
    const SDL_BlendMode mode = c.copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (t) SDL_SetTextureBlendMode(t, mode);
    else SDL_SetRenderDrawBlendMode(renderer_, mode);
    int result = 0;
    if (c.kind == DrawCommand::Kind::Fill) {
        const SDL_FRect dst{c.x, c.y, c.w, c.h};
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        result = SDL_RenderFillRectF(renderer_, &dst);
        if (drawList_ && result == 0) drawList_->Fill(renderer_, dst);
    } else if (c.kind == DrawCommand::Kind::Copy) {
        const SDL_FRect dst{c.x, c.y, c.w, c.h};
        const SDL_Rect src{c.sx, c.sy, c.sw, c.sh};
        const bool part = c.sw >= 0;
        // A picture drawn pixel for pixel gains nothing from filtering, which costs a great deal
        // on some renderers (and resamples it off by a fraction of a pixel on the software one).
        const int sw = part ? c.sw : c.texWidth, sh = part ? c.sh : c.texHeight;
        const bool ownSize = std::abs(c.w - static_cast<float>(sw)) < 0.01f &&
                             std::abs(c.h - static_cast<float>(sh)) < 0.01f && Whole(c.x) && Whole(c.y);
        const SDL_ScaleMode want = c.linear && !ownSize ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
        SDL_ScaleMode now = SDL_ScaleModeNearest;
        if (SDL_GetTextureScaleMode(t, &now) == 0 && now != want) SDL_SetTextureScaleMode(t, want);
        SDL_SetTextureColorMod(t, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(t, c.a);
        const auto flip = static_cast<SDL_RendererFlip>(c.flip);
        result = SDL_RenderCopyExF(renderer_, t, part ? &src : nullptr, &dst, 0, nullptr, flip);
        if (drawList_ && result == 0) drawList_->Copy(t, part ? &src : nullptr, dst, 0, flip, c.refilled);
    } else {
        const SDL_Color colour{c.r, c.g, c.b, c.a};
        SDL_Vertex v[4];
        for (int i = 0; i < 4; ++i) {
            const float* p = vertices + i * 4;
            v[i] = SDL_Vertex{{p[0], p[1]}, colour, {p[2], p[3]}};
        }
        static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
        if (t) {
            if (c.linear) SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
            SDL_SetTextureColorMod(t, 255, 255, 255);
            SDL_SetTextureAlphaMod(t, 255);
        }
        result = SDL_RenderGeometry(renderer_, t, v, 4, kIndices, 6);
        if (drawList_ && result == 0) drawList_->Geometry(t, v, 4, kIndices, 6, c.refilled);
    }
    if (result != 0) log::Error("drawing a quad failed: {}", SDL_GetError());
}

void Platform::DrawQuad(const Texture* texture, const Vec2 corners[4], Color color) {
    Draw(texture, nullptr, corners, color);
}

void Platform::DrawQuad(const Texture& texture, const TexelRect& part, const Vec2 corners[4], Color color) {
    // An empty block has nothing to stretch over the quad, so it draws nothing.
    if (part.width <= 0 || part.height <= 0) return;
    Draw(&texture, &part, corners, color);
}

void Platform::Draw(const Texture* texture, const TexelRect* part, const Vec2 corners[4], Color color) {
    if (!renderer_ || color.a <= 0) return;
    Vec2 p[4];
    for (int i = 0; i < 4; ++i) p[i] = CanvasToFrame(corners[i]);
    // Edge-on or collapsed: nothing to see.
    float area = 0;
    for (int i = 0; i < 4; ++i) area += p[i].x * p[(i + 1) % 4].y - p[(i + 1) % 4].x * p[i].y;
    if (std::abs(area) < 1.0f) return;
    DrawCommand c;
    c.r = ToByte(color.r);
    c.g = ToByte(color.g);
    c.b = ToByte(color.b);
    c.a = ToByte(color.a);
    // Under 8 of 255 a copy changes no pixel by more than a shade, at the cost of a whole blend.
    if (c.a < 8) return;
    SDL_Texture* t = texture ? texture->handle : nullptr;
    if (texture && !t) return;
    c.texture = t;
    if (texture) {
        c.serial = texture->serial;
        c.texWidth = texture->width;
        c.texHeight = texture->height;
        c.linear = texture->linear;
        c.refilled = texture->refilled;
    }
    // Blending a fully opaque source over anything gives the source itself: copy it instead,
    // which the software renderer does many times faster.
    c.copy = c.a == 255 && (!t || texture->opaque);
    // Most quads are upright rectangles, perhaps mirrored: the blitter draws those far faster than
    // the triangle filler of the software renderer.
    constexpr float kEps = 0.01f;
    if (std::abs(p[0].y - p[1].y) < kEps && std::abs(p[3].y - p[2].y) < kEps && std::abs(p[0].x - p[3].x) < kEps &&
        std::abs(p[1].x - p[2].x) < kEps) {
        c.kind = t ? DrawCommand::Kind::Copy : DrawCommand::Kind::Fill;
        c.x = std::min(p[0].x, p[1].x);
        c.y = std::min(p[0].y, p[3].y);
        c.w = std::abs(p[1].x - p[0].x);
        c.h = std::abs(p[3].y - p[0].y);
        if (t) {
            c.flip = static_cast<std::uint8_t>((p[1].x < p[0].x ? SDL_FLIP_HORIZONTAL : 0) |
                                               (p[3].y > p[0].y ? SDL_FLIP_VERTICAL : 0));
            if (part) {
                c.sx = part->x;
                c.sy = part->y;
                c.sw = part->width;
                c.sh = part->height;
            }
        }
        frame_.commands.push_back(c);
        ++quadsDrawn_;
        return;
    }
    static constexpr float kU[4] = {0, 1, 1, 0};
    static constexpr float kV[4] = {1, 1, 0, 0};
    // Texture coordinates of the part, as shares of the whole texture.
    float u0 = 0, v0 = 0, du = 1, dv = 1;
    if (part && texture && texture->width > 0 && texture->height > 0) {
        u0 = static_cast<float>(part->x) / static_cast<float>(texture->width);
        v0 = static_cast<float>(part->y) / static_cast<float>(texture->height);
        du = static_cast<float>(part->width) / static_cast<float>(texture->width);
        dv = static_cast<float>(part->height) / static_cast<float>(texture->height);
    }
    c.kind = DrawCommand::Kind::Geometry;
    for (int i = 0; i < 4; ++i) {
        frame_.vertices.insert(frame_.vertices.end(), {p[i].x, p[i].y, u0 + kU[i] * du, v0 + kV[i] * dv});
    }
    frame_.commands.push_back(c);
    ++quadsDrawn_;
}

double Platform::refreshInterval() const {
    SDL_DisplayMode mode;
    const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    if (videoReady_ && display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return 1.0 / mode.refresh_rate;
    return 1.0 / 60.0;
}

void Platform::WaitForEvents(double seconds) {
    if (!videoReady_ || seconds <= 0) return;
    const int ms = static_cast<int>(std::min(seconds, 10.0) * 1000);
    if (ms <= 0) return;
    SDL_WaitEventTimeout(nullptr, ms);
}

Vec2 Platform::canvasSize() const {
    return world_.screen().canvasSize();
}

Vec2 Platform::referenceSize() const {
    return world_.screen().referenceSize();
}

float Platform::pixelsPerUnit() const {
    // The same scale along both axes: the canvas keeps its aspect.
    const Vec2 cs = world_.screen().canvasSize();
    // Until a frame size is known the scale is 1, so FrameToCanvas does not divide by zero.
    if (frameWidth_ <= 0 || frameHeight_ <= 0) return 1;
    // The smaller ratio keeps the whole canvas inside the frame. A 540 x 960 frame with a 1080 x
    // 1920 canvas gives 0.5.
    return std::min(static_cast<float>(frameWidth_) / cs.x, static_cast<float>(frameHeight_) / cs.y);
}

// Moves the origin from the centre to the upper-left corner and turns y downwards. In that 540 x
// 960 frame, canvas 0, 0 lands on pixel 270, 480 and canvas 540, 960 on pixel 540, 0.
Vec2 Platform::CanvasToFrame(Vec2 c) const {
    const Vec2 cs = world_.screen().canvasSize();
    const float s = pixelsPerUnit();
    // Half of any space left over goes on each side; where the canvas fills the frame both offsets
    // are zero.
    const float ox = (frameWidth_ - cs.x * s) / 2, oy = (frameHeight_ - cs.y * s) / 2;
    return {ox + (c.x + cs.x / 2) * s, oy + (cs.y / 2 - c.y) * s};
}

// The inverse of CanvasToFrame. The two must change together, or touches land beside what is
// drawn.
Vec2 Platform::FrameToCanvas(Vec2 p) const {
    const Vec2 cs = world_.screen().canvasSize();
    const float s = pixelsPerUnit();
    const float ox = (frameWidth_ - cs.x * s) / 2, oy = (frameHeight_ - cs.y * s) / 2;
    return {(p.x - ox) / s - cs.x / 2, cs.y / 2 - (p.y - oy) / s};
}

bool Platform::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (!renderer_) return false;
    width = frameWidth_;
    height = frameHeight_;
    // Rows are packed at four bytes a pixel: a 540 x 960 frame takes 2160 bytes a row and 2073600
    // in all. If the read fails, the size is already set and the bytes are zero.
    rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) != 0) {
        log::Error("could not read the frame: {}", SDL_GetError());
        return false;
    }
    return true;
}

bool Platform::DumpDrawList(const std::string& folder) {
    if (!renderer_) return false;
    DrawList list;
    drawList_ = &list;
    // Drawn whatever the frame held: the list is taken from the calls themselves.
    Record();
    Execute();
    drawList_ = nullptr;
    return list.Write(renderer_, folder);
}

bool Platform::Screenshot(const std::string& path) {
    if (!renderer_) {
        log::Error("screenshot {}: nothing to draw with", path);
        return false;
    }
    RenderFrame();
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (!ReadPixels(rgba, w, h)) return false;
    std::error_code ec;
    const auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        log::Error("screenshot {}: {}", path, SDL_GetError());
        return false;
    }
    const bool saved = image::SavePng(s, path.c_str()) == 0;
    if (!saved) log::Error("screenshot {} could not be written: {}", path, SDL_GetError());
    SDL_FreeSurface(s);
    return saved;
}

}  // namespace engine::platform
