// The background load replaces the scene at the end of a frame; until then the waiting routine
// looks once a frame.
#include "game/startup/AsyncLoader.h"

#include <algorithm>

#include "engine/platform/App.h"

namespace bt::game {

void AsyncLoader::Start() { StartCoroutine(Load()); }

Task AsyncLoader::Load() {
    load_ = app().LoadSceneAsync(kLoadedScene);
    while (!load_->IsDone()) co_await NextFrame{};
}

float AsyncLoader::Progress() const { return load_ ? load_->Progress() : 0.0f; }

void AsyncLevelLoad::Start() {
    startTime_ = Time();
    StartCoroutine(LoadLevel());
}

Task AsyncLevelLoad::LoadLevel() {
    co_await WaitSeconds{kPauseSeconds};
    load_ = app().LoadSceneAsync(kLoadedScene);
    while (!load_->IsDone()) co_await NextFrame{};
}

float AsyncLevelLoad::Progress() const {
    if (load_) return 0.5f + 0.5f * load_->Progress();
    return 0.5f * static_cast<float>(std::clamp((Time() - startTime_) / kPauseSeconds, 0.0, 1.0));
}

}  // namespace bt::game
