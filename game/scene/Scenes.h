// The scenes, authored in code: the first (loader) scene and "MainGame".
#pragma once

namespace bt {
class App;
class Scene;
}  // namespace bt

namespace bt::game {

void BuildLoaderScene(App& app, Scene& scene);
void BuildMainGameScene(App& app, Scene& scene);

}  // namespace bt::game
