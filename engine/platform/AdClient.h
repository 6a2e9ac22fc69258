// The ad network client the game talks to: banners, interstitials and rewarded videos, with
// event handlers that the client calls on a thread of its own, as phone ad clients do. Handlers
// must hand each event over to the main thread; they must not call back into the client.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace bt {

enum class AdFormat { Banner, Interstitial, RewardedVideo };
std::string_view AdFormatName(AdFormat format);  // "banner", "interstitial", "rewarded"

// Event names as the client reports them.
namespace AdEvents {
inline constexpr std::string_view Loaded = "onAdLoaded";
inline constexpr std::string_view FailedToLoad = "onAdFailedToLoad";
inline constexpr std::string_view Opened = "onAdOpened";
inline constexpr std::string_view Started = "onAdStarted";  // a rewarded video began playing
inline constexpr std::string_view Completed = "onAdCompleted";
inline constexpr std::string_view Rewarded = "onAdRewarded";
inline constexpr std::string_view Closed = "onAdClosed";
}  // namespace AdEvents

// Banner sizes the networks know; a smart banner is the full width, its height chosen by the network.
enum class AdSize { Banner, SmartBanner };

// Where a banner sits: absolute 0, then top left 1 to bottom right 9, row by row.
enum class AdPosition : int {
    Absolute = 0,
    TopLeft = 1,
    TopCenter = 2,
    TopRight = 3,
    MiddleLeft = 4,
    MiddleCenter = 5,
    MiddleRight = 6,
    BottomLeft = 7,
    BottomCenter = 8,
    BottomRight = 9,
};

struct AdClientProperties {
    bool isTesting = false;  // a network's test mode: test ads, no revenue
};

// Identifies one registration of handlers, for removing them again.
using AdSubscription = uint64_t;

class AdClient {
public:
    using Handler = std::function<void(AdFormat format, const std::string& event, const std::string& message)>;

    virtual ~AdClient() = default;

    // Handlers are called on the client's own thread for every event of every format, in the
    // order the events happen. Unsubscribe returns once no call to that handler is running.
    virtual AdSubscription Subscribe(Handler handler) = 0;
    virtual void Unsubscribe(AdSubscription subscription) = 0;

    virtual void Initialize(const AdClientProperties& properties) = 0;

    virtual void ShowBanner(const std::string& unitId, AdSize size, AdPosition position, int marginY,
                            const std::string& instanceName) = 0;
    virtual void DestroyBanner(const std::string& instanceName) = 0;

    virtual void LoadInterstitial(const std::string& unitId) = 0;
    virtual bool IsInterstitialReady() = 0;
    virtual void ShowInterstitial() = 0;

    virtual void LoadRewardedVideo(const std::string& unitId) = 0;
    virtual bool IsRewardedVideoReady() = 0;
    virtual void ShowRewardedVideo() = 0;

    // A client that draws no ads of its own (a stand-in) relies on the app to show a
    // placeholder for what is open, and to report what the player does with it.
    virtual bool DrawsOwnAds() const { return true; }
    virtual void PlayerClosedAd(AdFormat /*format*/) {}
    // Seconds until an open rewarded video pays, while it counts down; negative otherwise.
    virtual double RewardSecondsLeft() const { return -1.0; }
};

}  // namespace bt
