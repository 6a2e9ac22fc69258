// The frame loop and scene switching.
#include "engine/platform/App.h"

#include "engine/platform/DataFolder.h"
#include "engine/platform/LogFile.h"

namespace bt {

App::App(Options options, std::unique_ptr<AudioDevice> audio, std::unique_ptr<AppServices> services)
    : random(options.seed),
      options_(std::move(options)),
      audio_(audio ? std::move(audio) : std::make_unique<RecordingAudio>()),
      screenWidth_(options_.screenWidth),
      screenHeight_(options_.screenHeight) {
    std::string folderError;
    if (!EnsureFolder(options_.dataDir, &folderError)) log.Error("data folder: " + folderError);
    if (options_.logToFile) {
        LogFileOptions logOptions;
        logOptions.echoToStderr = options_.echoLog;
        AddLogFileSink(log, options_.dataDir, logOptions);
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
    settings_ = std::make_unique<StoredSettings>(options_.dataDir, log);
    std::filesystem::path defaults = options_.configDefaults;
    if (defaults.is_relative()) defaults = options_.assetsDir / defaults;
    config_ = std::make_unique<ConfigFile>(options_.dataDir, defaults, log);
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
    frame_->After(FramePhase::EndOfFrame, [this] {
        FinishSceneLoad();
        settings_->Flush();
    });
}

App::~App() {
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
    scene_->Clear(/*keepSurvivors=*/true);
    sceneName_ = name;
    scene_->BeginBuild();
    it->second(*this, *scene_);
    scene_->EndBuild();
    return true;
}

void App::LoadSceneAsync(const std::string& name) { pendingScene_ = name; }

void App::FinishSceneLoad() {
    if (pendingScene_.empty()) return;
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    LoadSceneNow(name);
}

void App::Frame(double dt) {
    clock.BeginFrame(dt);
    frame_->Run();
}

void App::FixedFrame(uint64_t frame, double fps) {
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
    if (guiClaims) pointer.down = false;
    ui_->ProcessPointer(pointer);
    // A press that lands on a button belongs to the UI, not to the scene underneath.
    input_.SetPointerConsumedByUI(guiClaims || ui_->ConsumedThisFrame() || (pointer.down && ui_->PointerOverUi()));
    std::vector<std::string> presses = std::move(pendingPresses_);
    pendingPresses_.clear();
    for (const std::string& name : presses)
        if (!ui_->Press(name) && !gui_->QueuePress(name))
            log.Warning("press: no interactable button named \"" + name + "\"");
}

void App::Pause() {
    if (paused_) return;
    paused_ = true;
    scene_->ApplicationPause(true);
    settings_->Flush();
    input_.Reset();
}

void App::Resume() {
    if (!paused_) return;
    paused_ = false;
    scene_->ApplicationPause(false);
}

void App::BeginShutdown() {
    if (closing_) return;
    closing_ = true;
    scene_->ApplicationQuit();
    scene_->DisableAll();
    settings_->Flush();
}

void App::Shutdown() {
    if (shutDown_) return;
    BeginShutdown();
    shutDown_ = true;
    scene_->Clear(/*keepSurvivors=*/false);
}

}  // namespace bt
