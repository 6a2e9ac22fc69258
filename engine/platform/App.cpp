// The frame loop and scene switching.
#include "engine/platform/App.h"

#include <fstream>
#include <vector>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/LogFile.h"

namespace bt {
namespace {

// The preparation of a load: every file under the assets folder is read once, so the pictures
// and texts the new scene rasterises and parses come from memory, not the disk.
void ReadAssets(const std::filesystem::path& assets, std::atomic<float>& share) {
    // The error_code overloads keep a missing or unreadable folder from throwing on the worker
    // thread, where an escaping exception would end the program. The walk just stops, and with no
    // files found the share goes straight to 1.
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (auto it = std::filesystem::recursive_directory_iterator(assets, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    std::vector<char> buffer(1 << 16);
    for (size_t i = 0; i < files.size(); ++i) {
        std::ifstream in(files[i], std::ios::binary);
        // The last chunk of a file fails the read but still has a count, so both are tested:
        // 100,000 bytes come as 65,536, then 34,464, then 0, which ends the loop. A file that
        // can't be opened gives 0 at once.
        while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
        }
        share.store(static_cast<float>(i + 1) / static_cast<float>(files.size()));
    }
    share.store(1.0f);
}

}  // namespace

// The seed is read before options is moved from, because random is declared ahead of options_; the
// screen size comes from options_, which is filled by then. Keep that member order.
App::App(Options options, std::unique_ptr<AudioDevice> audio, std::unique_ptr<AppServices> services)
    : random(options.seed),
      options_(std::move(options)),
      audio_(audio ? std::move(audio) : std::make_unique<RecordingAudio>()),
      screenWidth_(options_.screenWidth),
      screenHeight_(options_.screenHeight) {
    std::string folderError;
    if (!EnsureFolder(options_.dataDir, &folderError)) {
        dataFolderProblem_ = "data folder: " + folderError;
        log.Error(dataFolderProblem_);
    }
    if (options_.logToFile) {
        LogFileOptions logOptions;
        logOptions.echoToStderr = options_.echoLog;
        // A folder that is there with a log that cannot be opened (read-only, a folder in its
        // place) would otherwise lose every line without a word.
        std::string logError;
        // A folder error found earlier is kept as the reported problem, since a log that fails in
        // the same folder adds nothing to it.
        if (!AddLogFileSink(log, options_.dataDir, logOptions, &logError) && folderError.empty()) {
            dataFolderProblem_ = "log file: " + logError;
            log.Error(dataFolderProblem_);
        }
    }
    if (folderError.empty())
        if (const int stale = RemoveStaleTemporaries(options_.dataDir); stale > 0) {
            cleanupNote_ = "data folder: removed " + std::to_string(stale) +
                           " temporary file(s) left by a write that a crash or a kill interrupted";
            log.Info(cleanupNote_);
        }
    if (services) {
        services_ = std::move(services);
    } else {
        HeadlessAppServices::Config config;
        config.dataFolder = options_.dataDir;
        config.assetsFolder = options_.assetsDir;
        config.screenSize = {screenWidth_, screenHeight_};
        config.language = options_.language;
        services_ = std::make_unique<HeadlessAppServices>(config, log);
    }
    services_->AttachLog(log);
    settings_ = std::make_unique<StoredSettings>(options_.dataDir, log, &clock);
    std::filesystem::path defaults = options_.configDefaults;
    if (defaults.is_relative()) defaults = options_.assetsDir / defaults;
    config_ = std::make_unique<ConfigFile>(options_.dataDir, defaults, log);
    // The systems below hold on to this scene, so it is made first and, being declared before
    // them, destroyed after them.
    scene_ = std::make_unique<Scene>(clock, log, this);
    physics_ = std::make_unique<PhysicsWorld>(*scene_);
    scene_->SetPhysics(physics_.get());
    ui_ = std::make_unique<UiSystem>(*scene_, glm::vec2(screenWidth_, screenHeight_));
    gui_ = std::make_unique<ImmediateGui>(*scene_, glm::ivec2(screenWidth_, screenHeight_));
    gui_->SetPictureFolder(options_.assetsDir / "pictures");
    tweens_ = std::make_unique<TweenManager>(*scene_);
    frame_ = std::make_unique<FrameLoop>(*scene_);
    frame_->physics = physics_.get();
    frame_->tweens = tweens_.get();
    frame_->input = &input_;
    frame_->gui = gui_.get();
    frame_->screenSize = glm::ivec2(screenWidth_, screenHeight_);
    frame_->After(FramePhase::Pointer, [this] { RunUiStep(); });
    frame_->After(FramePhase::Gui, [this] {
        if (onGuiPass) onGuiPass();
    });
    // The scene change comes before the flush, so settings stored while the new scene is built go
    // into the same frame's flush.
    frame_->After(FramePhase::EndOfFrame, [this] {
        FinishSceneLoad();
        settings_->FlushInBackground();
    });
}

// A std::thread destroyed while joinable ends the program, so the worker is joined first. The
// scene's objects are then freed while every system still exists, and the scene lets go of
// physics_, which is destroyed before it.
App::~App() {
    JoinPreparation();
    Shutdown();
    scene_->SetPhysics(nullptr);
}

void App::SetAudio(std::unique_ptr<AudioDevice> audio) {
    if (!audio) return;
    audio_ = std::move(audio);
    audio_->LoadCues(cues_);
}

void App::SetCues(audio::RecipeTable cues) {
    cues_ = std::move(cues);
    audio_->LoadCues(cues_);
}

void App::SetScreenSize(int width, int height) {
    screenWidth_ = width;
    screenHeight_ = height;
    frame_->screenSize = glm::ivec2(width, height);
    ui_->SetScreenSize({width, height});
    gui_->SetScreenSize({width, height});
}

void App::RegisterScene(const std::string& name, SceneBuilder builder) { scenes_[name] = std::move(builder); }

bool App::LoadSceneNow(const std::string& name) {
    auto it = scenes_.find(name);
    if (it == scenes_.end()) {
        log.Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
        return false;
    }
    // Only a known name gets this far, so a failed load leaves the old scene untouched.
    scene_->Clear(/*keepSurvivors=*/true);
    sceneName_ = name;
    scene_->BeginBuild();
    it->second(*this, *scene_);
    scene_->EndBuild();
    return true;
}

std::shared_ptr<const SceneLoad> App::LoadSceneAsync(const std::string& name) { return StartLoad(name, true); }

std::shared_ptr<const SceneLoad> App::LoadSceneAtEndOfFrame(const std::string& name) { return StartLoad(name, false); }

std::shared_ptr<const SceneLoad> App::StartLoad(const std::string& name, bool prepare) {
    // Asking for A and then B before the frame ends gives both callers the same handle, and only B
    // is built. An immediate request made during a background load still waits for that load's
    // preparation.
    if (pendingLoad_) {
        pendingLoad_->name_ = name;
        return pendingLoad_;
    }
    auto load = std::make_shared<SceneLoad>();
    load->name_ = name;
    pendingLoad_ = load;
    if (!prepare) {
        load->prepared_.store(1.0f);
        load->ready_.store(true);
        return load;
    }
    // The worker owns a share of the load and a copy of the path, and touches nothing of the App.
    // Assigning over a joinable thread would end the program; FinishSceneLoad joins before it
    // clears pendingLoad_, so preparation_ is free here.
    preparation_ = std::thread([load, assets = options_.assetsDir] {
        ReadAssets(assets, load->prepared_);
        load->ready_.store(true);
    });
    return load;
}

void App::JoinPreparation() {
    if (preparation_.joinable()) preparation_.join();
}

void App::FinishSceneLoad() {
    if (!pendingLoad_) return;
    // A run in fixed frames (headless, a screenshot run, a test) must not hang on thread timing.
    if (options_.headless || options_.waitForLoads || fixedFrames_) JoinPreparation();
    // A windowed run leaves the load pending and looks again next frame.
    if (!pendingLoad_->ready_.load()) return;
    JoinPreparation();
    // Emptied before the build, so a load requested by the scene builder starts its own request
    // instead of renaming this one.
    std::shared_ptr<SceneLoad> load = std::move(pendingLoad_);
    pendingLoad_.reset();
    load->failed_ = !LoadSceneNow(load->name_);
    // Set after a failure too, so code waiting on IsDone() doesn't wait forever; Failed() tells
    // the two apart.
    load->done_ = true;
}

void App::Frame(double dt) {
    clock.BeginFrame(dt);
    frame_->Run();
}

void App::FixedFrame(uint64_t frame, double fps) {
    // Stays set for the app's life, so later calls to Frame also wait for loads.
    fixedFrames_ = true;
    clock.BeginFixedFrame(frame, fps);
    frame_->Run();
}

void App::RunUiStep() {
    PointerState pointer;
    pointer.down = input_.GetMouseButtonDown();
    pointer.held = input_.GetMouseButton();
    pointer.up = input_.GetMouseButtonUp();
    pointer.position = input_.MousePosition();
    // Screen elements are drawn over the retained UI: a press starting on one is theirs alone.
    const bool guiClaims = gui_->ClaimsPointer(input_);
    // Only the start of the press is hidden; held and up still reach the retained UI, so a drag
    // begun there can end.
    if (guiClaims) pointer.down = false;
    ui_->ProcessPointer(pointer);
    // A press that lands on a button belongs to the UI, not to the scene underneath.
    input_.SetPointerConsumedByUI(guiClaims || ui_->ConsumedThisFrame() || (pointer.down && ui_->PointerOverUi()));
    // Taken out first, so a press queued by a button's handler waits for the next UI step rather
    // than growing the list being walked.
    std::vector<std::string> presses = std::move(pendingPresses_);
    pendingPresses_.clear();
    // The immediate GUI is tried only when the retained UI has no such button, and the warning
    // needs both to refuse.
    for (const std::string& name : presses)
        if (!ui_->Press(name) && !gui_->QueuePress(name))
            log.Warning("press: no interactable button named \"" + name + "\"");
}

void App::Pause() {
    if (paused_) return;
    paused_ = true;
    scene_->ApplicationPause(true);
    // Flushed after the scene is told, so whatever its pause handlers store is written too.
    settings_->FlushWithBackup();
    input_.Reset();
}

void App::Resume() {
    if (!paused_) return;
    paused_ = false;
    scene_->ApplicationPause(false);
}

void App::BeginShutdown() {
    if (closing_) return;
    // Set before the handlers run, so a quit handler that calls back in here returns at once.
    closing_ = true;
    scene_->ApplicationQuit();
    scene_->DisableAll();
    settings_->FlushWithBackup();
}

void App::Shutdown() {
    if (shutDown_) return;
    // Does nothing if the run was already ended, so quit notices aren't sent twice.
    BeginShutdown();
    shutDown_ = true;
    scene_->Clear(/*keepSurvivors=*/false);
}

}  // namespace bt
