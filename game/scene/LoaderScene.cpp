// The first scene: a loader that brings up "MainGame" at once.
#include "engine/core/Scene.h"
#include "game/scene/Scenes.h"
#include "game/startup/AsyncLoader.h"

namespace bt::game {

void BuildLoaderScene(App&, Scene& scene) {
    auto& loader = scene.CreateObject("Loader");
    loader.AddComponent<AsyncLoader>();
}

}  // namespace bt::game
