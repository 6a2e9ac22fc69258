// Drives the ad network client: banners at the bottom, interstitials that show as soon as they
// load, rewarded videos that pay 5 coins. The client reports events on its own thread; they wait
// in a queue and are handled in this behaviour's Update, on the main thread, before anything
// touches the table. Kept across scene loads.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/platform/AdClient.h"

namespace bt::game {

class AdEventQueue;

class AdMobManager : public Cloneable<AdMobManager, Behaviour> {
public:
    static constexpr int kRewardCoins = 5;
    static constexpr const char* kBannerInstance = "defaultBanner";

    // The kept instance; while there is none, the scene's first AdMobManager (null when there is none).
    static AdMobManager* Instance(const Scene& scene);

    AdClient* ad = nullptr;  // the client; null while ads are off
    std::string appID;       // copied from GameData; not passed on
    std::string bannerID;
    std::string interstitialID;
    std::string videoID;
    std::string nativeBannerID;  // read by nothing

    AdMobManager() = default;
    AdMobManager(const AdMobManager& other);  // a copy takes the ids, not the client or its queue
    ~AdMobManager() override;

    void Awake() override;
    void Update() override;  // handles the events that arrived since the last frame
    void OnDestroy() override;

    void ShowBanner();
    void DestroyBanner();
    void LoadInterstitial();
    void ShowInterstitial();
    void ShowRewardedVideo();

    // The handlers, called with each event on the main thread.
    void onInterstitialEvent(const std::string& eventName, const std::string& msg);
    void onBannerEvent(const std::string& eventName, const std::string& msg);
    void onRewardedVideoEvent(const std::string& eventName, const std::string& msg);

private:
    void Disconnect();

    static AdMobManager* _instance;
    std::shared_ptr<AdEventQueue> events_;  // shared with the client's handler
    AdSubscription subscription_ = 0;
    bool videoMayPay_ = false;  // a video this manager showed has not paid yet
};

}  // namespace bt::game
