// The menus' reach into the ad façade.
#include "game/menus/MenuLinks.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/App.h"

namespace bt::game {

std::string_view AdCallName(AdCall call) {
    switch (call) {
        case AdCall::ShowAdMobInterstitial:
            return "ShowAdMobInterstitial";
        case AdCall::ShowAdmobBanner:
            return "ShowAdmobBanner";
        case AdCall::MoreGames:
            return "MoreGames";
        case AdCall::RewardedVideo:
            return "RewardedVideo";
        case AdCall::ShowLEaderboard:
            return "ShowLEaderboard";
    }
    return "";
}

namespace {

GameObject* AdManagerObject(Scene& scene) {
    for (GameObject* o : scene.FindAll("AdManager", /*includeInactive=*/true))
        if (!o->MarkedForDestroy()) return o;
    return nullptr;
}

}  // namespace

void CallAdFacade(Scene& scene, AdCall call) {
    if (GameObject* ads = AdManagerObject(scene)) ads->SendMessage(AdCallName(call));
}

void CallNamedAdFacade(Scene& scene, AdCall call) {
    GameObject* ads = AdManagerObject(scene);
    if (!ads) {
        scene.log().Error("AdManager not found!");
        return;
    }
    ads->SendMessage(AdCallName(call));
}

}  // namespace bt::game
