// The scene change happens at the end of the frame in which the load was asked for.
#include "game/startup/AsyncLoader.h"

#include "engine/platform/App.h"

namespace bt::game {

void AsyncLoader::Start() { StartCoroutine(Load()); }

Task AsyncLoader::Load() {
    app().LoadSceneAsync("MainGame");
    co_return;
}

void AsyncLevelLoad::Start() { StartCoroutine(LoadLevel()); }

Task AsyncLevelLoad::LoadLevel() {
    co_await WaitSeconds{1.0};
    app().LoadSceneAsync("MainGame");
}

}  // namespace bt::game
