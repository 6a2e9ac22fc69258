// The ad façade the menus call: banner, interstitial, rewarded video, the maker's store page and
// the leaderboard. One instance is kept across scene loads; a copy that arrives with a reloaded
// scene removes its own object. Only AdMob is used: the other networks' entry points answer
// false or do nothing.
#pragma once

#include "engine/core/Behaviour.h"

namespace bt::game {

class AdMobManager;

class AdManager : public Cloneable<AdManager, Behaviour> {
public:
    static AdManager* instance;  // the kept one
    // `instance`; while there is none, the scene's first AdManager (null when there is none).
    static AdManager* Instance(const Scene& scene);

    void Start() override;
    void OnDestroy() override;
    // The menus reach the façade by message to the "AdManager" object, by operation name.
    bool OnMessage(std::string_view name) override;

    void ShowAdmobBanner();
    void ShowAdMobInterstitial();
    void cacheAdMobInterstitial();
    void ShowAds();
    void showAdsWithPref(int i);  // 2 and 3 show nothing
    void RewardedVideo();
    void MoreGames();
    void ShowLEaderboard();

    bool showOrviaAds() { return false; }
    bool showChartboostAds() { return false; }
    bool showApplovinAds() { return false; }
    void ShowOrviaAdsOnAdmobFailed() {}
    void RegisterAdMobEvents() {}
    void initGameCenter() {}
    void ReportAchievement() {}

private:
    AdMobManager* AdMob();  // logs a missing one once

    bool reportedMissingAdMob_ = false;
    bool reportedMissingData_ = false;
};

}  // namespace bt::game
