// The first scene: the branded loading screen, the loader that brings up "MainGame" after a
// second on screen, and the start-up objects kept across scene loads: "AppMenu" (with the
// platform values, the scene changer and the screenshot aid) and "InAppHandler" (the store
// bridge's entry points, passing results on to its child "Global").
#include "engine/core/Scene.h"
#include "game/scene/Scenes.h"
#include "game/scene/ServiceScreens.h"
#include "game/services/CSGlobal.h"
#include "game/services/InAppInterface.h"
#include "game/services/StoreKitEventListener.h"
#include "game/services/myInAppHandler.h"
#include "game/startup/AppMenu.h"
#include "game/startup/AsyncLoader.h"
#include "game/startup/InitSocial.h"
#include "game/startup/ScreenChanger.h"
#include "game/startup/function.h"
#include "game/startup/onlyForScreenShot.h"

namespace bt::game {

void BuildLoaderScene(App&, Scene& scene) {
    BuildLoadingScreen(scene);
    scene.CreateObject("Loader").AddComponent<AsyncLevelLoad>();

    GameObject& menu = scene.CreateObject("AppMenu");
    menu.AddComponent<AppMenu>();
    menu.AddComponent<CSGlobal>();
    menu.AddComponent<InitSocial>();
    menu.AddComponent<function>();
    menu.AddComponent<ScreenChanger>();
    menu.AddComponent<onlyForScreenShot>();

    GameObject& store = scene.CreateObject("InAppHandler");
    GameObject& global = scene.CreateObject("Global", &store);
    store.AddComponent<myInAppHandler>();
    store.AddComponent<StoreKitEventListener>();
    store.AddComponentWith<InAppInterface>([&](InAppInterface& bridge) { bridge.g_global = global.Ref(); });
}

}  // namespace bt::game
