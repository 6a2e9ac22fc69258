// The menus' reach into the ad façade: its kept instance, or the scene object named "AdManager".
#include "game/menus/MenuLinks.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/services/AdManager.h"

namespace bt::game {

namespace {

// Each call's name and the façade's entry point it reaches, in one place.
struct AdCallEntry {
    AdCall call;
    std::string_view name;
    void (AdManager::*show)();
};

constexpr AdCallEntry kAdCalls[] = {
    {AdCall::ShowAdMobInterstitial, "ShowAdMobInterstitial", &AdManager::ShowAdMobInterstitial},
    {AdCall::ShowAdmobBanner, "ShowAdmobBanner", &AdManager::ShowAdmobBanner},
    {AdCall::MoreGames, "MoreGames", &AdManager::MoreGames},
    {AdCall::RewardedVideo, "RewardedVideo", &AdManager::RewardedVideo},
    {AdCall::ShowLEaderboard, "ShowLEaderboard", &AdManager::ShowLEaderboard},
};

void Call(AdManager& ads, AdCall call) {
    for (const AdCallEntry& e : kAdCalls)
        if (e.call == call) {
            (ads.*e.show)();
            return;
        }
}

}  // namespace

std::string_view AdCallName(AdCall call) {
    for (const AdCallEntry& e : kAdCalls)
        if (e.call == call) return e.name;
    return "";
}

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
