// The application: owns the clocks, log, random source, devices, the running scene and the content
// the game registers (materials, sound cues, the overlay line), and runs one frame through the
// engine's frame phases (FrameLoop.h). Windowed and headless runs share this loop.
//
// A frame: the clock, then the phases (input, wake, start, the UI pointer step, physics, Update,
// delayed calls and timed sequences, tweens, the GUI pass, end of frame), then the scene change
// asked for during it and the settings flush.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <typeindex>

#include "engine/audio/Audio.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Tween.h"
#include "engine/gui/ImmediateGui.h"
#include "engine/gui/UiSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/AppServices.h"
#include "engine/platform/ConfigFile.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/Input.h"
#include "engine/platform/StoredSettings.h"
#include "engine/render/Materials.h"
#include "engine/render/RenderStats.h"

namespace bt {

// A scene load under way in the background. While it prepares, the frames go on and the old
// scene is drawn; once prepared, the new scene replaces the old one at the end of a frame.
class SceneLoad {
public:
    const std::string& SceneName() const { return name_; }
    // 0 when asked for, up to 0.9 while preparing, 0.9 once prepared, 1 when the scene is in.
    float Progress() const { return done_ ? 1.0f : 0.9f * prepared_.load(); }
    bool IsDone() const { return done_; }
    bool Failed() const { return failed_; }  // no scene of that name: nothing was replaced

private:
    friend class App;
    std::string name_;
    std::atomic<float> prepared_{0.0f};  // share of the preparation done, written by the worker
    std::atomic<bool> ready_{false};     // the preparation has finished
    bool done_ = false;
    bool failed_ = false;
};

class App {
public:
    struct Options {
        std::filesystem::path dataDir;    // everything the game writes goes here
        std::filesystem::path assetsDir;  // pictures, texts, sound recipes
        uint64_t seed = 1;
        int screenWidth = 640;
        int screenHeight = 1136;
        bool headless = true;
        bool logToFile = true;             // "brasstide.log" in the data folder
        bool echoLog = false;              // warnings and errors to stderr too
        std::string language = "English";  // the system language the built-in services report
        // The shipped defaults of the data folder's config.json; a relative path is under assetsDir.
        std::filesystem::path configDefaults = "config/defaults.json";
        bool developerTools = false;  // developer aids (the screenshot button)
        // Background scene loads finish in the asking frame, as a headless app's do: a recorded
        // window session must not hang on thread timing either.
        bool waitForLoads = false;
    };
    using SceneBuilder = std::function<void(App&, Scene&)>;

    // Services default to the headless ones; the window passes its own.
    explicit App(Options options, std::unique_ptr<AudioDevice> audio = nullptr,
                 std::unique_ptr<AppServices> services = nullptr);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    Clock clock;
    Log log;
    Random random;

    const Options& options() const { return options_; }
    // What keeps the data folder or its log from being written (the error line logged at start);
    // empty when both are usable.
    const std::string& DataFolderProblem() const { return dataFolderProblem_; }
    // The line logged at start for temporary files that interrupted writes left; empty when none
    // were found. A recording keeps it: its replay starts from a folder without them.
    const std::string& CleanupNote() const { return cleanupNote_; }
    Scene& scene() { return *scene_; }
    AudioDevice& audio() { return *audio_; }
    // The window opens its sound device once the app's log exists; cues counted so far stay with
    // the old one. The new device gets the registered cues.
    void SetAudio(std::unique_ptr<AudioDevice> audio);
    Input& input() { return input_; }
    StoredSettings& settings() { return *settings_; }
    // Links, ids and keys from the data folder's config.json (never logged).
    const ConfigFile& config() const { return *config_; }
    AppServices& Services() { return *services_; }
    TweenManager& tweens() { return *tweens_; }
    PhysicsWorld& physics() { return *physics_; }
    UiSystem& ui() { return *ui_; }
    ImmediateGui& gui() { return *gui_; }  // the GUI pass's context; its DrawList goes over ui()'s
    // The headless runner's "press NAME": clicked during the next frame's UI step.
    void QueuePress(std::string name) { pendingPresses_.push_back(std::move(name)); }
    int ScreenWidth() const { return screenWidth_; }
    int ScreenHeight() const { return screenHeight_; }
    void SetScreenSize(int width, int height);

    // One object of type T that lives as long as the app (a parsed table, say): made by `make`
    // (returning std::unique_ptr<T>) at the first call, the same object at every later one.
    template <class T, class Make>
    T& Cached(Make&& make);

    // ---- The game's content, registered before its first scene loads ----------------------
    // The looks of its materials, which the window's renderer draws by.
    void SetMaterials(MaterialTable materials) { materials_ = std::move(materials); }
    const MaterialTable& materials() const { return materials_; }
    // Its sound cues; the audio device (and any set later) plays from them.
    void SetCues(audio::RecipeTable cues);
    const audio::RecipeTable& cues() const { return cues_; }
    // A line of its own for the window's overlay (F3), from the frame's render statistics.
    std::function<std::string(const RenderStats&)> overlayLine;

    // Scenes are authored in code and registered by name.
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool LoadSceneNow(const std::string& name);  // replaces the scene at once
    // Loads in the background: a worker reads the game's pictures and texts from disk (so the
    // new scene's first frames find them in memory) while frames go on, then the scene is
    // replaced at the end of the first frame that finds the preparation over. A headless app, or
    // one driven in fixed frames, waits for the worker at the end of the asking frame, so such a
    // run never depends on thread timing. One load at a time: asking again while one is pending changes its scene.
    std::shared_ptr<const SceneLoad> LoadSceneAsync(const std::string& name);
    // For behaviours: replaces the scene at the end of this frame, with nothing prepared first.
    std::shared_ptr<const SceneLoad> LoadSceneAtEndOfFrame(const std::string& name);
    bool SceneLoadPending() const { return pendingLoad_ != nullptr; }
    const std::string& SceneName() const { return sceneName_; }

    // One frame of dt game seconds (windowed), or frame number n of a fixed-rate run (headless).
    void Frame(double dt);
    void FixedFrame(uint64_t frame, double fps);

    // Going to the background and back; real and device time may be advanced in between.
    void Pause();
    void Resume();
    bool Paused() const { return paused_; }

    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    // Ends the run as closing the game does: quit notices and OnDisable for everything (a game
    // saves here); the objects stay readable for a final state dump until Shutdown frees them.
    void BeginShutdown();
    void Shutdown();

    // Called after the frame's GUI pass (a test draws the frame here).
    std::function<void()> onGuiPass;

private:
    void RunUiStep();
    void FinishSceneLoad();
    std::shared_ptr<const SceneLoad> StartLoad(const std::string& name, bool prepare);
    void JoinPreparation();

    Options options_;
    std::string dataFolderProblem_;
    std::string cleanupNote_;
    std::unique_ptr<AudioDevice> audio_;
    std::unique_ptr<AppServices> services_;
    std::unique_ptr<StoredSettings> settings_;
    std::unique_ptr<ConfigFile> config_;
    Input input_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<PhysicsWorld> physics_;  // outlives every scene built on it
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<ImmediateGui> gui_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<FrameLoop> frame_;
    MaterialTable materials_;
    audio::RecipeTable cues_;
    std::vector<std::string> pendingPresses_;
    std::map<std::string, SceneBuilder> scenes_;
    std::string sceneName_;
    std::shared_ptr<SceneLoad> pendingLoad_;
    std::thread preparation_;
    bool fixedFrames_ = false;  // driven by FixedFrame: loads finish in the asking frame
    int screenWidth_;
    int screenHeight_;
    bool paused_ = false;
    bool quitRequested_ = false;
    bool closing_ = false;
    bool shutDown_ = false;
    std::map<std::type_index, std::shared_ptr<void>> cached_;  // last member: goes first
};

template <class T, class Make>
T& App::Cached(Make&& make) {
    std::shared_ptr<void>& slot = cached_[std::type_index(typeid(T))];
    if (!slot) slot = std::shared_ptr<T>(make());
    return *static_cast<T*>(slot.get());
}

}  // namespace bt
