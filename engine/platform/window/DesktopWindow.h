// The desktop front end: an SDL2 window with an OpenGL 3.3 core context, the 3D renderer and
// the GUI pass, and the run loop that feeds the App its input and frames.
//
// Opening needs no App, so main can open the window first (and fall back to a headless run
// when Open returns null), then build the App at the window's pixel size and call Run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/gui/UiDrawItem.h"
#include "engine/render/Materials.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderStats.h"
#include "engine/render/gl/RgbaImage.h"

namespace bt {

class App;
class Log;
class Scene;
class StartupTimes;
namespace gl {
class PictureCache;
class Renderer3D;
}  // namespace gl

// The window's icon: this picture, rasterised this many pixels wide.
inline constexpr const char* kWindowIconPicture = "app_icon";
inline constexpr int kWindowIconPixels = 128;

struct WindowOptions {
    std::string title = "Brass Tide";
    glm::ivec2 size{0, 0};    // window points; 0 fits the 640x1136 portrait to the desktop
    bool fullscreen = false;  // desktop-sized, toggled by F11 at any time
    bool hidden = false;      // never shown: offscreen drawing for tests and benchmarks
    bool vsync = true;
    int samples = 4;                       // multisampling at high quality; fewer when the driver refuses
    std::filesystem::path picturesFolder;  // empty: the App's assets folder + "pictures" at Run
    // Where rasterised pictures and the baked fonts are kept between runs (the data folder's
    // "cache"); empty: made anew at every start.
    std::filesystem::path cacheFolder;
    // The read-only cache seed shipped with the game (CacheSeed.h), read where the cache folder
    // has nothing; empty: none.
    std::filesystem::path cacheSeed;
    // The command line's choice of drawing quality; without one the stored choice (window.json) decides
    // at Run (before it, auto: a software renderer draws low).
    std::optional<QualityChoice> quality;
    StartupTimes* startup = nullptr;  // marks its phases while opening, when given
};

class DesktopWindow {
public:
    struct RunOptions {
        double seconds = 0;                // real seconds to run; 0 runs until closed
        std::filesystem::path screenshot;  // a PNG of the last frame, written when the run ends
        bool fullscreen = false;
        // Called before each frame with the game time that frame will reach, and after it.
        std::function<void(double)> beforeFrame;
        std::function<void()> afterFrame;
        // When set, runs the app's frames itself (as fast as it can, no drawing); the window then
        // draws the state it left once, instead of running in real time.
        std::function<void()> steps;
        // Told when the window sends the app to the background (after Pause), of the real seconds
        // it spent there (added to the app's clocks at once, before Resume or the end of the run)
        // and when it is back (after Resume): a recorder plays the same absence back.
        std::function<void()> paused;
        std::function<void(double seconds)> away;
        std::function<void()> resumed;
        // After BeginShutdown, before Shutdown: the final state can still be read.
        std::function<void()> ended;
        Log* log = nullptr;  // where the window's own lines go during the run; null: the app's log
        // Marked when the first frame is on screen, and written to the app's log then.
        StartupTimes* startup = nullptr;
        // Called once the first frame is on screen: slow set-up that need not hold it up (the
        // sound device).
        std::function<void()> afterFirstFrame;
    };

    // Null with *error when there is no display or no usable OpenGL 3.3.
    static std::unique_ptr<DesktopWindow> Open(const WindowOptions& options, Log& log, std::string* error);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Runs the app until it or the window asks to quit (or `seconds` pass), then ends it the
    // way closing the game does: BeginShutdown, then Shutdown. Returns 0, or 1 when the
    // screenshot could not be written. The window's log follows the app's log (or options.log)
    // from here on.
    int Run(App& app, const RunOptions& options);

    // One picture of the app's current state (3D, UI, overlay) without advancing it, drawn with
    // the app's materials.
    RenderStats Render(App& app);
    // The same for a scene and UI draw list of its own (tests, benchmarks), drawn with the
    // materials last given (by SetMaterials, or the last app drawn).
    RenderStats Render(const Scene& scene, const std::vector<UiDrawItem>& ui);
    void SetMaterials(const MaterialTable& materials);
    void Present();  // the last picture to the screen

    // What the GUI pass draws of the app's frame: the retained UI, the immediate-mode GUI over it.
    static std::vector<UiDrawItem> AppDrawList(App& app);

    gl::RgbaImage ReadPixels() const;  // the last picture, top row first
    bool SaveScreenshot(const std::filesystem::path& path, std::string* error = nullptr) const;

    glm::ivec2 PixelSize() const;  // the drawable, in pixels (HiDPI aware)
    // Where the app's screen goes in the drawable (pixels, origin top-left). The game lays its
    // screens out once, for the size a run starts at: a window at least that large and no
    // narrower gets a screen of its own size; any other keeps the start's screen, scaled to fit
    // and centred between black bars, so nothing of the layout falls outside or overlaps.
    struct ScreenArea {
        glm::ivec2 origin{0, 0};
        glm::ivec2 size{0, 0};    // the pixels of the drawable it covers
        glm::ivec2 screen{0, 0};  // the app's screen
    };
    ScreenArea AppArea() const;
    glm::ivec2 WindowSize() const;   // in window points
    void Resize(glm::ivec2 points);  // the window's size; the app hears of it at the next frame
    void SetFullscreen(bool on);
    bool Fullscreen() const;
    void SetOverlay(bool on) { overlay_ = on; }  // F3
    bool Overlay() const { return overlay_; }
    int Samples() const;
    // Draws at this level from the next frame on (F4 cycles the player's choice at Run).
    void SetQuality(QualityLevel level);
    void ApplyQualitySettings(const QualitySettings& settings);  // one knob at a time (benchmarks)
    QualityLevel Quality() const;
    glm::ivec2 ScenePixels() const;           // what the 3D pass draws, before the upscale
    const std::string& RendererName() const;  // GL_RENDERER
    void SetLog(Log& log);
    void SetPicturesFolder(const std::filesystem::path& folder);
    gl::Renderer3D& renderer() { return *renderer_; }

private:
    DesktopWindow() = default;
    bool Init(const WindowOptions& options, std::string* error);
    // Each says what went wrong, or nothing.
    std::optional<std::string> OpenGlWindow(const WindowOptions& options);
    std::optional<std::string> MakeRenderers(const WindowOptions& options);
    // `toWindow` draws into the window's framebuffer instead of the finished picture.
    RenderStats Draw(const Scene& scene, const std::vector<UiDrawItem>& ui, App* app, glm::ivec2 pixels,
                     bool toWindow = false);
    RenderStats DrawApp(App& app, bool toWindow);
    void ShowFrame(App& app);  // the loop's frame, drawn and swapped in
    void TakeScreenshots(App& app);
    void SyncScreenSaver(App& app);
    void DrawOverlay(const RenderStats& stats, App* app);
    void PumpEvents(App& app);
    enum class FingerPhase { Down, Move, Up };
    void OnWindowEvent(App& app, int event);
    void OnKeyDown(App& app, int32_t keycode);
    void OnFinger(App& app, FingerPhase phase, int64_t fingerId, glm::vec2 across);
    void BeginRun(App& app, const RunOptions& options);
    void Shown(const RunOptions& options, bool& drewOnce);  // after each frame drawn
    void LiveFrame(App& app, const RunOptions& options, double dt);
    int EndRun(App& app, const RunOptions& options);  // the run's exit code
    void UpdatePause(App& app);
    void EndAbsence(App& app);
    void SyncScreenSize(App& app);
    void ChooseQuality(std::optional<QualityChoice> commandLine, std::string_view stored);
    void CycleQuality();  // F4: auto, low, high, and stored
    glm::vec2 PointToScreen(float x, float y) const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::unique_ptr<gl::PictureCache> pictures_;
    std::unique_ptr<gl::Renderer3D> renderer_;
    bool overlay_ = false;
};

}  // namespace bt
