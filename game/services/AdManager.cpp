// The façade forwards to AdMobManager. Looking the instance up before this behaviour's Start
// (a menu's own Start may run first) stores this very object: it is then kept, not removed.
#include "game/services/AdManager.h"

#include <utility>

#include "engine/platform/App.h"
#include "game/services/AdMobManager.h"
#include "game/services/GameData.h"

namespace bt::game {

// Turns menu requests, arriving by name through OnMessage or as direct calls, into calls on the
// AdMobManager. Each ad request goes through AdMob(), so a missing manager makes it do nothing.
// Start settles which object the static instance keeps, and OnDestroy gives that place up.
AdManager* AdManager::instance = nullptr;

AdManager* AdManager::Instance(const Scene& scene) {
    if (!instance) instance = scene.FindObjectOfType<AdManager>();
    return instance;
}

void AdManager::Start() {
    if (!instance || instance == this) {
        instance = this;
        gameObject().dontDestroyOnLoad = true;
    } else {
        scene().Destroy(gameObject());
    }
    // Start does not return after a Destroy, so this request is made by a duplicate too; it goes
    // to the same shared AdMobManager.
    cacheAdMobInterstitial();
    app().Services().SetSleepTimeout(kSleepNever);
}

bool AdManager::OnMessage(std::string_view name) {
    return Dispatch(*this, name,
                    {{"ShowAdmobBanner", &AdManager::ShowAdmobBanner},
                     {"ShowAdMobInterstitial", &AdManager::ShowAdMobInterstitial},
                     {"cacheAdMobInterstitial", &AdManager::cacheAdMobInterstitial},
                     {"ShowAds", &AdManager::ShowAds},
                     {"RewardedVideo", &AdManager::RewardedVideo},
                     {"MoreGames", &AdManager::MoreGames},
                     {"ShowLEaderboard", &AdManager::ShowLEaderboard},
                     {"ShowOrviaAdsOnAdmobFailed", &AdManager::ShowOrviaAdsOnAdmobFailed},
                     {"RegisterAdMobEvents", &AdManager::RegisterAdMobEvents},
                     {"initGameCenter", &AdManager::initGameCenter},
                     {"ReportAchievement", &AdManager::ReportAchievement}});
}

void AdManager::OnDestroy() {
    // A duplicate being destroyed must leave the pointer to the kept object alone. When the kept
    // one goes, clearing it lets Instance search again instead of returning a dangling pointer.
    if (instance == this) instance = nullptr;
}

AdMobManager* AdManager::AdMob() {
    AdMobManager* admob = AdMobManager::Instance(scene());
    // exchange sets the flag and returns its old value, so only the first miss logs. It is not
    // evaluated while a manager is found.
    if (!admob && !std::exchange(reportedMissingAdMob_, true)) log().Error("AdMobManager is not found!");
    return admob;
}

void AdManager::ShowAdmobBanner() {
    if (AdMobManager* admob = AdMob()) admob->ShowBanner();
}

void AdManager::ShowAdMobInterstitial() {
    log().Info("->Call In AdMob<-");
    // The load is requested even if an interstitial is already waiting; ShowInterstitial then
    // shows a ready one or asks for a load itself.
    cacheAdMobInterstitial();
    if (AdMobManager* admob = AdMob()) admob->ShowInterstitial();
}

void AdManager::cacheAdMobInterstitial() {
    if (AdMobManager* admob = AdMob()) admob->LoadInterstitial();
}

void AdManager::ShowAds() { ShowAdMobInterstitial(); }

void AdManager::showAdsWithPref(int i) {
    // Any other value shows an interstitial, 0 and negatives included. This method is not in the
    // OnMessage table, so it is reached by direct call only.
    if (i != 2 && i != 3) ShowAdMobInterstitial();
}

void AdManager::RewardedVideo() {
    if (AdMobManager* admob = AdMob()) admob->ShowRewardedVideo();
}

void AdManager::MoreGames() {
    GameData* data = GameData::Instance(scene());
    if (!data) {
        if (!std::exchange(reportedMissingData_, true)) log().Error("GameData is not found!");
        return;
    }
    // The link is a setting: a refusal names its scheme, never the address.
    app().Services().OpenUrl(data->MoreGameURL);
}

void AdManager::ShowLEaderboard() { log().Info("-ShowLEaderboard-"); }

}  // namespace bt::game
