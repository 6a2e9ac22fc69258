// The SDL2 window and the run loop. Sections: opening; events; the loop; drawing; screenshots.
#include "engine/platform/window/DesktopWindow.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <thread>
#include <utility>

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/App.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/window/FrameTimes.h"
#include "engine/platform/window/StartupTimes.h"
#include "engine/platform/window/WindowSettings.h"
#include "engine/render/gl/CacheFolder.h"
#include "engine/render/gl/FrameTarget.h"
#include "engine/render/gl/PictureCache.h"
#include "engine/render/gl/PngFile.h"
#include "engine/render/gl/Renderer3D.h"
#include "engine/render/gl/UiRenderer.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#include <sanitizer/lsan_interface.h>
#define BT_DRIVER_ALLOCATIONS_ARE_NOT_OURS __lsan::ScopedDisabler driverAllocations
#else
#define BT_DRIVER_ALLOCATIONS_ARE_NOT_OURS
#endif

namespace bt {
namespace {

constexpr glm::vec2 kReference{640.0f, 1136.0f};         // the portrait layout the game is authored for
constexpr double kMaxFrameDt = 1.0 / 15.0;               // a longer stall is not replayed as game time
constexpr float kDesktopShare = 0.9f;                    // of the usable desktop height
constexpr float kBrandColor[3] = {0.16f, 0.08f, 0.04f};  // dark wood: the first thing the window shows

using SteadyClock = std::chrono::steady_clock;

double Seconds(SteadyClock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

struct DesktopWindow::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    Log* log = nullptr;
    WindowOptions options;
    bool picturesFromApp = true;
    bool swapInterval = false;
    std::string rendererName;
    QualityDecision quality;
    std::unique_ptr<WindowSettings> stored;  // the player's choices, while a run goes on
    std::unique_ptr<gl::CacheFolder> cache;  // outlives the pictures and fonts that use it
    std::unique_ptr<gl::FrameTarget> frame;
    std::unique_ptr<gl::UiRenderer> ui;
    // Run-loop state.
    std::map<SDL_FingerID, int> fingers;
    int nextFinger = 0;
    bool focused = true;
    bool minimized = false;
    bool pausedByWindow = false;
    bool capture = false;
    bool screenSaverOff = false;
    double frameMs = 0;  // smoothed, for the overlay
    double lastDt = 1.0 / 60.0;
    const RunOptions* run = nullptr;  // the hooks of the run under way
    double away = 0;                  // real seconds in the background not yet given to the app
    // The app's screen when the run began: the game lays its screens out for it once, so a
    // window made smaller or narrower keeps this screen, scaled to fit (AppArea).
    glm::ivec2 startScreen{0, 0};

    void MakeCurrent() const { SDL_GL_MakeCurrent(window, context); }
};

// ---- Opening ------------------------------------------------------------------------------

namespace {

// The GL driver keeps a few allocations until the process ends, and SDL unloads it before the
// leak checker runs, which then cannot tell whose they were. Keeping the driver's libraries
// loaded lets the checker name them (and tests/lsan.supp set them aside).
void KeepDriverLoadedForTheLeakChecker() {
#if defined(__SANITIZE_ADDRESS__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const std::string name = info->dlpi_name ? info->dlpi_name : "";
            if (name.find("_dri.so") != std::string::npos || name.find("libgallium") != std::string::npos)
                dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}

// The window's icon from the pictures, when there is one.
void SetIcon(SDL_Window* window, gl::PictureCache& pictures) {
    std::string error;
    std::optional<gl::RgbaImage> icon = pictures.Raster(kWindowIconPicture, kWindowIconPixels, &error);
    if (!icon) return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon->pixels.data(), icon->width, icon->height, 32,
                                                              icon->width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(window, surface);  // SDL copies the pixels
    SDL_FreeSurface(surface);
}

}  // namespace

std::unique_ptr<DesktopWindow> DesktopWindow::Open(const WindowOptions& options, Log& log, std::string* error) {
    std::unique_ptr<DesktopWindow> w(new DesktopWindow());
    w->impl_ = std::make_unique<Impl>();
    w->impl_->log = &log;
    w->impl_->options = options;
    if (!w->Init(options, error)) return nullptr;
    return w;
}

namespace {

// The video subsystem with a real display, or why not; `driver` gets the driver's name.
std::optional<std::string> OpenVideo(const WindowOptions& options, std::string& driver) {
    // A real touch also moves the pointer, as phones report it; the mouse never fakes touches.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // SDL swallows the click that brings a background window to the front; here it is a press.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::string("no display: ") + SDL_GetError();
    // SDL falls back to a driver without a screen when there is no display. That is fine for a
    // hidden window, or when asked for by name (SDL_VIDEODRIVER=offscreen for captures), but a
    // window nobody can see must not look like success.
    driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (!options.hidden && (driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return "no display (SDL found only its " + driver + " driver)";
    }
    return std::nullopt;
}

// The size asked for, or a share of the desktop's height in the reference's proportions.
glm::ivec2 StartSize(const WindowOptions& options) {
    if (options.size.x > 0 && options.size.y > 0) return options.size;
    SDL_Rect usable{0, 0, 1280, 1024};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    const float height = std::min(kReference.y, static_cast<float>(usable.h) * kDesktopShare);
    return {static_cast<int>(std::lround(height * kReference.x / kReference.y)), static_cast<int>(height)};
}

void AskForCoreContext() {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Depth and multisampling live in our own targets: the window only ever gets the finished
    // picture copied in, and a multisampled window would cost a resolve at every swap for nothing.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
}

}  // namespace

bool DesktopWindow::Init(const WindowOptions& options, std::string* error) {
    // D-Bus, X11 and the GL driver keep a few allocations for the life of the process; the leak
    // checker is told they are theirs, so it still catches ours.
    BT_DRIVER_ALLOCATIONS_ARE_NOT_OURS;
    auto fail = [&](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    std::string driver;
    if (std::optional<std::string> why = OpenVideo(options, driver)) return fail(*why);
    if (std::optional<std::string> why = OpenGlWindow(options)) return fail(*why);
    if (options.startup) options.startup->Mark("window");
    // Something on screen at once, before shaders, fonts and pictures: the cabinet's dark wood.
    if (!options.hidden) {
        glClearColor(kBrandColor[0], kBrandColor[1], kBrandColor[2], 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(impl_->window);
        if (options.startup) options.startup->Mark("branded frame");
    }
    impl_->rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (std::optional<std::string> why = MakeRenderers(options)) return fail("renderer: " + *why);
    ChooseQuality(options.quality, {});
    impl_->log->Info(std::string("window: OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
                     impl_->rendererName + " (" + driver + ", " + std::to_string(impl_->frame->Samples()) +
                     "x multisampling)");
    return true;
}

std::optional<std::string> DesktopWindow::OpenGlWindow(const WindowOptions& options) {
    const glm::ivec2 size = StartSize(options);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.fullscreen && !options.hidden) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    AskForCoreContext();
    impl_->window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
    if (impl_->window) impl_->context = SDL_GL_CreateContext(impl_->window);
    if (!impl_->context) {
        const std::string lastError = SDL_GetError();
        if (impl_->window) SDL_DestroyWindow(impl_->window);
        impl_->window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return "no OpenGL 3.3 core context: " + lastError;
    }
    impl_->MakeCurrent();
    KeepDriverLoadedForTheLeakChecker();
    if (epoxy_gl_version() < 33)
        return "OpenGL 3.3 is needed, the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
               std::to_string(epoxy_gl_version() % 10);
    // Adaptive sync first (a late frame tears instead of halving the rate), then plain vsync.
    if (options.vsync)
        impl_->swapInterval = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    else
        SDL_GL_SetSwapInterval(0);
    return std::nullopt;
}

std::optional<std::string> DesktopWindow::MakeRenderers(const WindowOptions& options) {
    std::string e;
    impl_->cache = std::make_unique<gl::CacheFolder>(options.cacheFolder, *impl_->log);
    impl_->cache->SetSeedFolder(options.cacheSeed);
    pictures_ = std::make_unique<gl::PictureCache>(*impl_->log);
    pictures_->SetCacheFolder(impl_->cache.get());
    if (!options.picturesFolder.empty()) {
        pictures_->SetFolder(options.picturesFolder);
        impl_->picturesFromApp = false;
        SetIcon(impl_->window, *pictures_);
    }
    renderer_ = std::make_unique<gl::Renderer3D>(*impl_->log, *pictures_);
    impl_->frame = std::make_unique<gl::FrameTarget>();
    impl_->ui = std::make_unique<gl::UiRenderer>(*impl_->log, *pictures_);
    impl_->ui->SetCacheFolder(impl_->cache.get());
    if (!renderer_->Init(&e) || !impl_->frame->Init(options.samples, &e)) return e;
    if (options.startup) options.startup->Mark("shaders");
    if (!impl_->ui->Init(true, &e)) return e;
    if (options.startup) options.startup->Mark("fonts");
    return std::nullopt;
}

DesktopWindow::~DesktopWindow() {
    if (!impl_) return;
    BT_DRIVER_ALLOCATIONS_ARE_NOT_OURS;
    if (impl_->context) {
        impl_->MakeCurrent();
        // GL objects go while their context is still current.
        impl_->ui.reset();
        impl_->frame.reset();
        renderer_.reset();
        pictures_.reset();
        impl_->cache.reset();
        SDL_GL_MakeCurrent(impl_->window, nullptr);
        SDL_GL_DeleteContext(impl_->context);
    }
    if (impl_->window) {
        SDL_DestroyWindow(impl_->window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

glm::ivec2 DesktopWindow::PixelSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return {w, h};
}

DesktopWindow::ScreenArea DesktopWindow::AppArea() const {
    const glm::ivec2 window = glm::max(PixelSize(), glm::ivec2(1));
    const glm::ivec2 start = impl_->startScreen;
    const bool fits = window.x >= start.x && window.y >= start.y &&
                      static_cast<int64_t>(window.x) * start.y >= static_cast<int64_t>(start.x) * window.y;
    if (start.x <= 0 || start.y <= 0 || fits) return {{0, 0}, window, window};
    const double scale = std::min(static_cast<double>(window.x) / start.x, static_cast<double>(window.y) / start.y);
    const glm::ivec2 size = glm::clamp(
        glm::ivec2(static_cast<int>(std::lround(start.x * scale)), static_cast<int>(std::lround(start.y * scale))),
        glm::ivec2(1), window);
    return {(window - size) / 2, size, start};
}

glm::ivec2 DesktopWindow::WindowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    return {w, h};
}

void DesktopWindow::Resize(glm::ivec2 points) {
    SDL_SetWindowSize(impl_->window, std::max(points.x, 1), std::max(points.y, 1));
    // Some drivers report the new size only through an event, some not at all: say it here.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.windowID = SDL_GetWindowID(impl_->window);
    SDL_PushEvent(&e);
}

void DesktopWindow::SetFullscreen(bool on) {
    if (impl_->options.hidden) return;
    SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool DesktopWindow::Fullscreen() const {
    return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

int DesktopWindow::Samples() const { return impl_->frame->Samples(); }

void DesktopWindow::SetQuality(QualityLevel level) {
    impl_->quality.level = level;
    QualitySettings q = SettingsFor(level);
    if (level == QualityLevel::High) q.samples = impl_->options.samples;
    ApplyQualitySettings(q);
}

void DesktopWindow::ApplyQualitySettings(const QualitySettings& q) {
    impl_->MakeCurrent();
    renderer_->ApplyQuality(q);
    impl_->frame->Configure(q.samples, q.bloom, q.renderScale, q.bloomRounds);
}

QualityLevel DesktopWindow::Quality() const { return impl_->quality.level; }

glm::ivec2 DesktopWindow::ScenePixels() const { return impl_->frame->SceneSize(); }

const std::string& DesktopWindow::RendererName() const { return impl_->rendererName; }

void DesktopWindow::ChooseQuality(std::optional<QualityChoice> commandLine, std::string_view stored) {
    const QualityDecision d = DecideQuality(commandLine, stored, impl_->rendererName);
    SetQuality(d.level);
    impl_->quality = d;
}

void DesktopWindow::CycleQuality() {
    const QualityChoice next = impl_->quality.choice == QualityChoice::Auto  ? QualityChoice::Low
                               : impl_->quality.choice == QualityChoice::Low ? QualityChoice::High
                                                                             : QualityChoice::Auto;
    if (impl_->stored) impl_->stored->Set(kQualitySettingKey, QualityChoiceName(next));
    ChooseQuality(std::nullopt, QualityChoiceName(next));
    impl_->log->Info(std::string("window: drawing quality ") + QualityLevelName(impl_->quality.level) + " (" +
                     impl_->quality.why + ")");
}

void DesktopWindow::SetLog(Log& log) {
    impl_->log = &log;
    pictures_->SetLog(log);
    impl_->cache->SetLog(log);
    renderer_->SetLog(log);
    impl_->ui->SetLog(log);
}

void DesktopWindow::SetPicturesFolder(const std::filesystem::path& folder) {
    impl_->MakeCurrent();
    pictures_->SetFolder(folder);
    impl_->picturesFromApp = false;
    SetIcon(impl_->window, *pictures_);
}

// ---- Events -------------------------------------------------------------------------------

// Window points (origin top-left) to the app's screen pixels (origin bottom-left).
glm::vec2 DesktopWindow::PointToScreen(float x, float y) const {
    const glm::vec2 pixels(PixelSize()), points(glm::max(WindowSize(), glm::ivec2(1)));
    const ScreenArea area = AppArea();
    const glm::vec2 p =
        (glm::vec2(x, y) * pixels / points - glm::vec2(area.origin)) * glm::vec2(area.screen) / glm::vec2(area.size);
    return WindowToScreen(p, area.screen.y);
}

void DesktopWindow::SyncScreenSize(App& app) {
    const glm::ivec2 size = glm::max(AppArea().screen, glm::ivec2(1));
    if (size.x != app.ScreenWidth() || size.y != app.ScreenHeight()) app.SetScreenSize(size.x, size.y);
    if (auto* services = dynamic_cast<HeadlessAppServices*>(&app.Services())) services->SetScreenSize(size);
}

void DesktopWindow::UpdatePause(App& app) {
    Impl& impl = *impl_;
    // A scripted capture keeps running without focus: there may be no window manager to give it.
    const bool background = impl.minimized || (!impl.focused && !impl.capture);
    if (background && !impl.pausedByWindow && !app.Paused()) {
        impl.pausedByWindow = true;
        app.Pause();
        if (impl.run && impl.run->paused) impl.run->paused();
    } else if (!background && impl.pausedByWindow) {
        impl.pausedByWindow = false;
        EndAbsence(app);
        app.Resume();
        if (impl.run && impl.run->resumed) impl.run->resumed();
    }
}

// The time away goes to the app in one step: nothing reads the clocks while it is paused, and
// one step is what a replay can repeat exactly.
void DesktopWindow::EndAbsence(App& app) {
    Impl& impl = *impl_;
    if (impl.away <= 0) return;
    const double seconds = std::exchange(impl.away, 0.0);
    app.clock.AdvanceRealTime(seconds);
    if (impl.run && impl.run->away) impl.run->away(seconds);
}

void DesktopWindow::PumpEvents(App& app) {
    SDL_Event e;
    Input& input = app.input();
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                app.RequestQuit();
                break;
            case SDL_WINDOWEVENT:
                OnWindowEvent(app, e.window.event);
                break;
            case SDL_KEYDOWN:
                if (!e.key.repeat) OnKeyDown(app, e.key.keysym.sym);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT)
                    input.PointerDown(PointToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT)
                    input.PointerUp(PointToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_MOUSEMOTION:
                input.PointerMove(PointToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_FINGERDOWN:
                OnFinger(app, FingerPhase::Down, e.tfinger.fingerId, {e.tfinger.x, e.tfinger.y});
                break;
            case SDL_FINGERMOTION:
                OnFinger(app, FingerPhase::Move, e.tfinger.fingerId, {e.tfinger.x, e.tfinger.y});
                break;
            case SDL_FINGERUP:
                OnFinger(app, FingerPhase::Up, e.tfinger.fingerId, {e.tfinger.x, e.tfinger.y});
                break;
            default:
                break;
        }
    }
}

void DesktopWindow::OnWindowEvent(App& app, int event) {
    Impl& impl = *impl_;
    switch (event) {
        case SDL_WINDOWEVENT_CLOSE:
            app.RequestQuit();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            SyncScreenSize(app);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            impl.focused = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            impl.focused = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            impl.minimized = !impl.options.hidden;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            impl.minimized = false;
            break;
        default:
            break;
    }
    UpdatePause(app);
}

void DesktopWindow::OnKeyDown(App& app, int32_t keycode) {
    Input& input = app.input();
    if (keycode == SDLK_ESCAPE || keycode == SDLK_AC_BACK) input.KeyDown(Key::Escape);
    if (keycode == SDLK_F12) input.KeyDown(Key::F12);
    if (keycode == SDLK_F11) SetFullscreen(!Fullscreen());
    if (keycode == SDLK_F3) SetOverlay(!Overlay());
    if (keycode == SDLK_F4) CycleQuality();
}

// Fingers get small numbers of their own, from 0 again once none is down; positions are 0..1
// across the window.
void DesktopWindow::OnFinger(App& app, FingerPhase phase, int64_t fingerId, glm::vec2 across) {
    Impl& impl = *impl_;
    Input& input = app.input();
    const glm::vec2 points(WindowSize());
    const glm::vec2 at = PointToScreen(across.x * points.x, across.y * points.y);
    auto it = impl.fingers.find(fingerId);
    if (phase == FingerPhase::Down) {
        if (it == impl.fingers.end()) it = impl.fingers.emplace(fingerId, impl.nextFinger++).first;
        input.TouchBegin(it->second, at);
    } else if (it != impl.fingers.end()) {
        if (phase == FingerPhase::Move) {
            input.TouchMove(it->second, at);
        } else {
            input.TouchEnd(it->second, at);
            impl.fingers.erase(it);
        }
    }
    if (impl.fingers.empty()) impl.nextFinger = 0;
}

// ---- The loop -----------------------------------------------------------------------------

namespace {

// Keeps the loop at the display's rate and gives each frame its length.
class FramePacer {
public:
    FramePacer(double period, bool vsync, SteadyClock::time_point start)
        : period_(period), limiter_(!vsync), deadline_(start) {}

    double Period() const { return period_; }

    // Frames that took about a whole number of refreshes count as exactly that: a steady dt keeps
    // moving things from shimmering when the clock reading jitters. Others count in whole
    // milliseconds, which a session recording keeps in a few bytes.
    double FrameLength(double real) const {
        double dt = std::clamp(real, 0.0, kMaxFrameDt);
        const double k = std::round(dt / period_);
        if (k >= 1 && std::abs(dt - k * period_) < 0.08 * period_) return k * period_;
        if (dt < kMaxFrameDt) return std::round(dt * 1000.0) / 1000.0;
        return dt;
    }

    // Without a working vsync (no swap interval, or swaps that return at once, as under Xvfb)
    // the loop keeps the display's rate itself.
    void AfterFrame(double took) {
        if (!limiter_) {
            fastFrames_ = took < period_ * 0.5 ? fastFrames_ + 1 : 0;
            limiter_ = fastFrames_ > 30;
        }
        if (!limiter_) return;
        deadline_ += std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(period_));
        const auto after = SteadyClock::now();
        if (deadline_ < after - std::chrono::milliseconds(50)) deadline_ = after;  // fell far behind
        std::this_thread::sleep_until(deadline_);
    }

private:
    double period_;
    bool limiter_;
    int fastFrames_ = 0;
    SteadyClock::time_point deadline_;
};

double DisplayPeriod(SDL_Window* window) {
    SDL_DisplayMode mode{};
    const int display = std::max(SDL_GetWindowDisplayIndex(window), 0);
    const bool known = SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0;
    return 1.0 / (known ? static_cast<double>(mode.refresh_rate) : 60.0);
}

}  // namespace

void DesktopWindow::BeginRun(App& app, const RunOptions& options) {
    Impl& impl = *impl_;
    impl.MakeCurrent();
    SetLog(options.log ? *options.log : app.log);
    impl.run = &options;
    impl.away = 0;
    if (impl.picturesFromApp) {
        pictures_->SetFolder(app.options().assetsDir / "pictures");
        SetIcon(impl.window, *pictures_);
    }
    if (options.fullscreen) SetFullscreen(true);
    impl.capture = !options.screenshot.empty();
    impl.focused = true;
    impl.minimized = false;
    impl.startScreen = {0, 0};
    SyncScreenSize(app);
    impl.startScreen = {app.ScreenWidth(), app.ScreenHeight()};
    impl.stored = std::make_unique<WindowSettings>(app.options().dataDir, *impl.log);
    ChooseQuality(impl.options.quality, impl.stored->Get(kQualitySettingKey));
    impl.log->Info(std::string("window: drawing quality ") + QualityLevelName(impl.quality.level) + " (" +
                   impl.quality.why + ")");
    if (options.startup) options.startup->Mark("game");
}

// The first frame on screen ends the start-up; its line goes to the log at once.
void DesktopWindow::Shown(const RunOptions& options, bool& drewOnce) {
    if (std::exchange(drewOnce, true)) return;
    if (options.startup && !options.startup->Finished()) {
        options.startup->Finish("first frame");
        impl_->log->Info(options.startup->Summary());
    }
    if (options.afterFirstFrame) options.afterFirstFrame();
}

void DesktopWindow::LiveFrame(App& app, const RunOptions& options, double dt) {
    impl_->lastDt = dt;
    if (options.beforeFrame) options.beforeFrame(app.clock.Time() + dt);
    app.Frame(dt);
    if (options.afterFrame) options.afterFrame();
    SyncScreenSaver(app);
    ShowFrame(app);
}

int DesktopWindow::Run(App& app, const RunOptions& options) {
    Impl& impl = *impl_;
    Log& ownLog = *impl.log;  // given back when the run ends: the app's log dies with the app
    BeginRun(app, options);

    const auto start = SteadyClock::now();
    FramePacer pacer(DisplayPeriod(impl.window), impl.swapInterval, start);
    auto last = start;
    bool drewOnce = false;
    FrameTimes frames;
    if (options.steps) {
        options.steps();
        ShowFrame(app);
        Shown(options, drewOnce);
    }
    for (; !options.steps;) {
        PumpEvents(app);
        const auto now = SteadyClock::now();
        const double real = Seconds(now - last);
        last = now;
        if (app.QuitRequested() || app.Services().QuitRequested()) break;

        if (app.Paused()) {
            // In the background real time runs on (offline timers), game time does not.
            impl.away += real;
            if (!drewOnce) {
                ShowFrame(app);
                Shown(options, drewOnce);
            }
            SDL_WaitEventTimeout(nullptr, 100);
        } else {
            LiveFrame(app, options, drewOnce ? pacer.FrameLength(real) : pacer.Period());
            Shown(options, drewOnce);
            TakeScreenshots(app);
            const double took = Seconds(SteadyClock::now() - now);
            impl.frameMs = impl.frameMs * 0.9 + took * 1000.0 * 0.1;
            frames.Add(took * 1000.0);
            pacer.AfterFrame(took);
        }
        if (app.QuitRequested() || app.Services().QuitRequested()) break;
        if (options.seconds > 0 && Seconds(SteadyClock::now() - start) >= options.seconds && drewOnce) break;
    }

    if (frames.Count() > 0) impl.log->Info("window: " + frames.Summary(Seconds(SteadyClock::now() - start)));
    const int code = EndRun(app, options);
    SetLog(ownLog);
    return code;
}

int DesktopWindow::EndRun(App& app, const RunOptions& options) {
    Impl& impl = *impl_;
    int code = 0;
    EndAbsence(app);
    if (impl.capture) {
        std::string error;
        if (!SaveScreenshot(options.screenshot, &error)) {
            impl.log->Error("screenshot: " + error);
            code = 1;
        } else {
            impl.log->Info("screenshot: " + options.screenshot.string());
        }
    }
    impl.pausedByWindow = false;
    app.BeginShutdown();
    if (options.ended) options.ended();
    app.Shutdown();
    if (impl.screenSaverOff) SDL_EnableScreenSaver();
    impl.screenSaverOff = false;
    impl.run = nullptr;
    impl.startScreen = {0, 0};
    impl.stored.reset();
    return code;
}

// The game's "never sleep" keeps the screen saver away while the window runs.
void DesktopWindow::SyncScreenSaver(App& app) {
    const bool off = app.Services().SleepTimeout() == kSleepNever;
    if (off == impl_->screenSaverOff) return;
    impl_->screenSaverOff = off;
    if (off)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

// ---- Drawing ------------------------------------------------------------------------------

RenderStats DesktopWindow::Render(App& app) { return DrawApp(app, false); }

RenderStats DesktopWindow::DrawApp(App& app, bool toWindow) {
    if (impl_->picturesFromApp && pictures_->Folder().empty())
        pictures_->SetFolder(app.options().assetsDir / "pictures");
    renderer_->SetMaterials(app.materials());
    return Draw(app.scene(), AppDrawList(app), &app, AppArea().screen, toWindow);
}

// Straight into the window, unless the picture is read back (a hidden window, or the run's
// screenshot at its end): that saves a full-size copy a frame, which a software renderer feels.
void DesktopWindow::ShowFrame(App& app) {
    if (impl_->options.hidden || impl_->capture || AppArea().screen != PixelSize()) {
        Render(app);
        Present();
    } else {
        DrawApp(app, true);
    }
    SDL_GL_SwapWindow(impl_->window);
}

std::vector<UiDrawItem> DesktopWindow::AppDrawList(App& app) {
    // The immediate-mode GUI's list goes over the retained UI's.
    std::vector<UiDrawItem> items = app.ui().CollectDrawList();
    const std::vector<UiDrawItem>& immediate = app.gui().DrawList();
    items.insert(items.end(), immediate.begin(), immediate.end());
    return items;
}

RenderStats DesktopWindow::Render(const Scene& scene, const std::vector<UiDrawItem>& ui) {
    return Draw(scene, ui, nullptr, PixelSize());
}

void DesktopWindow::SetMaterials(const MaterialTable& materials) {
    impl_->MakeCurrent();
    renderer_->SetMaterials(materials);
}

RenderStats DesktopWindow::Draw(const Scene& scene, const std::vector<UiDrawItem>& ui, App* app, glm::ivec2 pixels,
                                bool toWindow) {
    Impl& impl = *impl_;
    impl.MakeCurrent();
    const glm::ivec2 size = glm::max(pixels, glm::ivec2(1));
    std::string error;
    if (!impl.frame->Resize(size, &error)) {
        impl.log->Error("renderer: " + error);
        return {};
    }
    impl.frame->BeginScene();
    RenderStats stats = renderer_->Draw(scene, impl.frame->SceneSize());
    impl.frame->Finish(toWindow);
    impl.ui->BeginFrame(size, static_cast<float>(impl.lastDt));
    impl.ui->Draw(ui);
    if (overlay_) DrawOverlay(stats, app);
    impl.ui->EndFrame();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return stats;
}

void DesktopWindow::DrawOverlay(const RenderStats& stats, App* app) {
    ImGui::PushFont(impl_->ui->OverlayFont());
    // A small corner box at any window size: about 2.4% of the height a line, 12 pixels at least.
    const float lineHeight = std::max(12.0f, static_cast<float>(PixelSize().y) * 0.024f);
    ImGui::SetNextWindowPos(ImVec2(8, 8));
    ImGui::Begin("##frame", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_AlwaysAutoResize |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav);
    ImGui::SetWindowFontScale(lineHeight / impl_->ui->OverlayFont()->FontSize);
    const double ms = impl_->frameMs;
    ImGui::Text("frame %.1f ms (%.0f fps)", ms, ms > 0 ? 1000.0 / ms : 0.0);
    if (app) {
        const PhysicsStats p = app->physics().Stats();
        ImGui::Text("physics %.2f ms, %d ticks, %zu awake", p.lastStepMs, p.lastTicks, p.awakeBodies);
    }
    if (app && app->overlayLine) ImGui::TextUnformatted(app->overlayLine(stats).c_str());
    ImGui::Text("draw calls %d, sparkles %d", stats.drawCalls, stats.particles);
    const glm::ivec2 scene = impl_->frame->SceneSize();
    ImGui::Text("quality %s, 3D %dx%d (F4 changes)", QualityLevelName(impl_->quality.level), scene.x, scene.y);
    ImGui::End();
    ImGui::PopFont();
}

void DesktopWindow::Present() {
    impl_->MakeCurrent();
    if (impl_->options.hidden) return;
    const glm::ivec2 window = PixelSize();
    const ScreenArea area = AppArea();
    // GL counts rows from the bottom.
    impl_->frame->Present(window, {area.origin.x, window.y - area.origin.y - area.size.y}, area.size);
}

// ---- Screenshots --------------------------------------------------------------------------

gl::RgbaImage DesktopWindow::ReadPixels() const {
    impl_->MakeCurrent();
    return impl_->frame->ReadPixels();
}

bool DesktopWindow::SaveScreenshot(const std::filesystem::path& path, std::string* error) const {
    const gl::RgbaImage image = ReadPixels();
    if (image.width <= 0 || image.height <= 0) {
        if (error) *error = "nothing drawn yet";
        return false;
    }
    const std::string png = gl::EncodePng(image);
    if (png.empty()) {
        if (error) *error = "PNG encoding failed";
        return false;
    }
    return WriteFileAtomic(path, png, error);
}

namespace {

// A draw list for a picture `factor` times the screen's size: every rectangle, font and line
// grows with it, and rotations keep their pivots.
std::vector<UiDrawItem> Scaled(std::vector<UiDrawItem> items, float factor) {
    const glm::mat3 up(glm::vec3(factor, 0, 0), glm::vec3(0, factor, 0), glm::vec3(0, 0, 1));
    const glm::mat3 down = glm::inverse(up);
    for (UiDrawItem& item : items) {
        item.rect.min *= factor;
        item.rect.max *= factor;
        item.pixelScale *= factor;
        item.fontSize *= factor;
        item.minFontSize *= factor;
        item.outline.width *= factor;
        item.guiMatrix = up * item.guiMatrix * down;
    }
    return items;
}

}  // namespace

// Screenshots the game asked for: drawn again at their size, never over an existing file.
void DesktopWindow::TakeScreenshots(App& app) {
    auto* services = dynamic_cast<HeadlessAppServices*>(&app.Services());
    if (!services) return;
    for (const ScreenshotRequest& shot : services->TakeScreenshotRequests()) {
        const std::string name = shot.path.filename().string();
        std::error_code ec;
        if (std::filesystem::exists(shot.path, ec)) {
            app.log.Error("Screenshot " + name + " not written: a file of that name is there already");
            continue;
        }
        std::filesystem::create_directories(shot.path.parent_path(), ec);
        // Large pictures are capped at what every OpenGL 3.3 driver can hold in one target.
        const glm::ivec2 screen = glm::max(AppArea().screen, glm::ivec2(1));
        int factor = std::max(shot.superSize, 1);
        while (factor > 1 && std::max(screen.x, screen.y) * factor > 4096) --factor;
        Draw(app.scene(), Scaled(AppDrawList(app), static_cast<float>(factor)), &app, screen * factor);
        std::string error;
        if (SaveScreenshot(shot.path, &error))
            app.log.Info("Screenshot " + name + " written (" + std::to_string(screen.x * factor) + "x" +
                         std::to_string(screen.y * factor) + ")");
        else
            app.log.Error("Screenshot " + name + " not written: " + error);
    }
}

}  // namespace bt
