// The menus' reach into the ad façade: its kept instance, or the scene object named "AdManager".
#include "game/menus/MenuLinks.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/services/AdManager.h"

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

void Call(AdManager& ads, AdCall call) {
    switch (call) {
        case AdCall::ShowAdMobInterstitial:
            ads.ShowAdMobInterstitial();
            break;
        case AdCall::ShowAdmobBanner:
            ads.ShowAdmobBanner();
            break;
        case AdCall::MoreGames:
            ads.MoreGames();
            break;
        case AdCall::RewardedVideo:
            ads.RewardedVideo();
            break;
        case AdCall::ShowLEaderboard:
            ads.ShowLEaderboard();
            break;
    }
}

}  // namespace

void CallAdFacade(Scene& scene, AdCall call) {
    if (AdManager* ads = AdManager::Instance(scene)) Call(*ads, call);
}

void CallNamedAdFacade(Scene& scene, AdCall call) {
    for (GameObject* o : scene.FindAll("AdManager", /*includeInactive=*/true))
        if (!o->MarkedForDestroy())
            if (AdManager* ads = o->GetComponent<AdManager>()) {
                Call(*ads, call);
                return;
            }
    scene.log().Error("AdManager not found!");
}

}  // namespace bt::game
