// Event handling runs on the main thread only: the client's handler does nothing but queue.
// A video pays on its reward event, once for each video shown, never on opening, closing or a
// failure, whatever the client reports.
#include "game/services/AdMobManager.h"

#include "engine/platform/App.h"
#include "game/persistence/ReadWriteDataManager.h"
#include "game/progression/ScoreManager.h"
#include "game/services/AdEventQueue.h"
#include "game/services/AdPlaceholderView.h"
#include "game/services/GameData.h"
#include "game/services/GameSettings.h"

namespace bt::game {

// Connects the game to the ad client and handles what the client reports. Awake copies the ad ids,
// then, if ads are enabled, creates the event queue, subscribes a handler that fills it and
// initializes the client. Update empties the queue and passes each event to the handler for its
// format, then to the placeholder view if the client draws nothing itself. A null ad pointer is
// the off state: the show, load and destroy methods then do nothing.
AdMobManager* AdMobManager::_instance = nullptr;

AdMobManager* AdMobManager::Instance(const Scene& scene) {
    if (!_instance) _instance = scene.FindObjectOfType<AdMobManager>();
    return _instance;
}

// The members not listed start at their defaults. A copied client and subscription would let the
// copy's destructor unsubscribe the handler of the object it was copied from.
AdMobManager::AdMobManager(const AdMobManager& other)
    : Cloneable(other),
      appID(other.appID),
      bannerID(other.bannerID),
      interstitialID(other.interstitialID),
      videoID(other.videoID),
      nativeBannerID(other.nativeBannerID) {}

AdMobManager::~AdMobManager() { Disconnect(); }

void AdMobManager::Awake() {
    gameObject().dontDestroyOnLoad = true;
    GameData* data = GameData::Instance(scene());
    if (!data) {
        log().Error("GameData is not found!");  // ads stay off: there are no ids
        return;
    }
    appID = data->adMobAppID;
    bannerID = data->adMobBannerID;
    interstitialID = data->adMobInterstitialID;
    videoID = data->adMobVideoID;
    nativeBannerID.clear();
    // Returning here leaves ad and events_ null, which is what Update and the show methods test.
    if (!AdsEnabled(app())) {
        log().Info("Ads are off in the settings.");
        return;
    }
    AdClientProperties properties;
    properties.isTesting = false;
    ad = &app().Services().Ads();
    // The handler holds its own share of the queue, so an event that arrives while this object is
    // going away still has a live queue to land in.
    events_ = std::make_shared<AdEventQueue>();
    // Called on the client's thread: the queue is the only thing it may touch.
    subscription_ =
        ad->Subscribe([queue = events_](AdFormat format, const std::string& event, const std::string& message) {
            queue->Push({format, event, message});
        });
    // Initialization follows the subscription, so events it causes already find the handler in
    // place.
    ad->Initialize(properties);
}

// Runs from both OnDestroy and the destructor; clearing the two members makes the second run do
// nothing.
void AdMobManager::Disconnect() {
    if (ad && subscription_) ad->Unsubscribe(subscription_);
    subscription_ = 0;
    ad = nullptr;
}

void AdMobManager::OnDestroy() {
    Disconnect();
    if (_instance == this) _instance = nullptr;
}

void AdMobManager::Update() {
    if (!events_) return;
    // TakeAll hands over the whole list and releases the lock before the loop starts. A handler
    // may therefore call the client even if that pushes a new event at once; the event waits for
    // the next Update.
    for (const AdEvent& e : events_->TakeAll()) {
        switch (e.format) {
            case AdFormat::Banner:
                onBannerEvent(e.name, e.message);
                break;
            case AdFormat::Interstitial:
                onInterstitialEvent(e.name, e.message);
                break;
            case AdFormat::RewardedVideo:
                onRewardedVideoEvent(e.name, e.message);
                break;
        }
        // A client that draws nothing has the placeholder card show what is open.
        if (ad && !ad->DrawsOwnAds())
            if (auto* view = scene().FindObjectOfType<AdPlaceholderView>(true)) view->OnAdEvent(e.format, e.name);
    }
}

void AdMobManager::ShowBanner() {
    if (!ad) return;
    log().Info("------- Showing Banner Ad -------------");
    ad->ShowBanner(bannerID, AdSize::SmartBanner, AdPosition::BottomCenter, 0, kBannerInstance);
}

void AdMobManager::DestroyBanner() {
    if (!ad) return;
    ad->DestroyBanner(kBannerInstance);
    // The view hides its strip by itself only on a failed load, so removing a banner has to hide
    // it explicitly.
    if (!ad->DrawsOwnAds())
        if (auto* view = scene().FindObjectOfType<AdPlaceholderView>(true)) view->HideBanner();
}

void AdMobManager::LoadInterstitial() {
    if (ad) ad->LoadInterstitial(interstitialID);
}

void AdMobManager::ShowInterstitial() {
    if (!ad) return;
    log().Info("Interstitial Ad Button Pressed -------------");
    // If none is ready, the load started here ends in a Loaded event, and onInterstitialEvent
    // shows the ad then.
    if (ad->IsInterstitialReady())
        ad->ShowInterstitial();
    else
        ad->LoadInterstitial(interstitialID);
}

void AdMobManager::ShowRewardedVideo() {
    if (!ad) return;
    ad->LoadRewardedVideo(videoID);
    log().Info("Video Ad Button Pressed -------------");
    if (ad->IsRewardedVideoReady()) {
        ad->ShowRewardedVideo();
        // Setting this after the show call is early enough: a reward reported during that call
        // stays queued until Update takes it.
        videoMayPay_ = true;
    } else {
        // Unlike an interstitial, a video is not shown by its Loaded event; it takes another call
        // to this method.
        ad->LoadRewardedVideo(videoID);
    }
}

void AdMobManager::onInterstitialEvent(const std::string& eventName, const std::string& msg) {
    log().Info("handler onAdmobEvent---" + eventName + "   " + msg);
    // This applies to every Loaded event, including one that follows a load requested through
    // cacheAdMobInterstitial.
    if (ad && eventName == AdEvents::Loaded) ad->ShowInterstitial();
}

void AdMobManager::onBannerEvent(const std::string& eventName, const std::string& msg) {
    log().Info("handler onAdmobBannerEvent---" + eventName + "   " + msg);
}

void AdMobManager::onRewardedVideoEvent(const std::string& eventName, const std::string& msg) {
    log().Info("handler onRewardedVideoEvent---" + eventName + "  rewarded: " + msg);
    if (eventName != AdEvents::Rewarded || !videoMayPay_) return;
    // Cleared before paying, so two reward events after one showing reach SetPartyCoinsCount once.
    videoMayPay_ = false;
    if (!ScoreManager::instance) {
        log().Error("ScoreManager is not found!");
        return;
    }
    ScoreManager::instance->SetPartyCoinsCount(kRewardCoins);
    SaveTableNow(scene());  // a video cannot be watched again for the same coins
}

}  // namespace bt::game
