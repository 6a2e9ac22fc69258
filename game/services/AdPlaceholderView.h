// The stand-in ad client draws nothing, so this card shows what it has open: a labelled ad card
// for an interstitial or a rewarded video (a ring counts the video down to its reward) with a
// CLOSE button, and a banner strip at the bottom. It follows the client's events as the ad
// manager hands them over on the main thread; CLOSE tells the client the player closed the ad.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/platform/AdClient.h"

namespace bt {
class Image;
class Text;
}  // namespace bt

namespace bt::game {

class AdPlaceholderView : public Cloneable<AdPlaceholderView, Behaviour> {
public:
    static constexpr const char* kButtonsHandler = "AdCardButtons";  // the CLOSE button's relay

    // Set with the scene. The view's own object is the card: hidden until an ad opens.
    ObjectRef Banner;        // the banner strip, hidden until a banner loads
    ObjectRef VideoGroup;    // the ring and count-down, shown for rewarded videos only
    ObjectRef PictureGroup;  // shown for interstitials
    Ref<Text> Status;        // above the count-down
    Ref<Text> Countdown;     // whole seconds left, then the reward
    Ref<Image> Ring;         // fills as the video plays
    std::string RewardInText = "Reward in";
    std::string RewardedText = "Reward earned!";
    std::string RewardAmountText = "+5";

    void OnAdEvent(AdFormat format, std::string_view event);
    void HideBanner();
    void Update() override;  // the count-down, while the card is shown
    bool OnUiEvent(std::string_view handler, GameObject& sender) override;
    void Close();  // the player's CLOSE

    bool CardShown() const;

private:
    AdClient* Client() const;
    void ShowTop();  // lays the card out for the ad on top

    // The ads open, the last opened on top: an interstitial that loads while a video plays
    // opens over it, and CLOSE then leaves the video's card, which the player must still close.
    std::vector<AdFormat> open_;
    bool rewarded_ = false;    // the open video has paid
    double videoSeconds_ = 0;  // the longest count-down seen for the open video
};

}  // namespace bt::game
