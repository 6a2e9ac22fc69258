// The card only follows events: it opens on "opened", closes on "closed" and turns to the reward
// on "rewarded", so a window and a scripted run show the same thing for the same events.
#include "game/services/AdPlaceholderView.h"

#include <algorithm>
#include <cmath>

#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "game/services/AdMobManager.h"

namespace bt::game {
namespace {

void Show(const ObjectRef& ref, bool on) {
    if (GameObject* o = ref.Get()) o->SetActive(on);
}

void Write(const Ref<Text>& text, const std::string& value) {
    if (Text* t = text.Get()) t->text = value;
}

}  // namespace

AdClient* AdPlaceholderView::Client() const {
    AdMobManager* admob = AdMobManager::Instance(scene());
    return admob ? admob->ad : nullptr;
}

bool AdPlaceholderView::CardShown() const { return gameObject().ActiveSelf(); }

void AdPlaceholderView::OnAdEvent(AdFormat format, std::string_view event) {
    if (format == AdFormat::Banner) {
        if (event == AdEvents::Loaded) Show(Banner, true);
        if (event == AdEvents::FailedToLoad) Show(Banner, false);
        return;
    }
    if (event == AdEvents::Opened) {
        openFormat_ = format;
        rewarded_ = false;
        videoSeconds_ = 0;
        const bool video = format == AdFormat::RewardedVideo;
        Show(VideoGroup, video);
        Show(PictureGroup, !video);
        Write(Status, RewardInText);
        Write(Countdown, "");
        if (Image* ring = Ring.Get()) ring->SetFillAmount(0.0f);
        gameObject().SetActive(true);
    } else if (event == AdEvents::Closed && format == openFormat_) {
        gameObject().SetActive(false);
    } else if (event == AdEvents::Rewarded && format == openFormat_) {
        rewarded_ = true;
        Write(Status, RewardedText);
        Write(Countdown, RewardAmountText);
        if (Image* ring = Ring.Get()) ring->SetFillAmount(1.0f);
    }
}

void AdPlaceholderView::HideBanner() { Show(Banner, false); }

void AdPlaceholderView::Update() {
    if (openFormat_ != AdFormat::RewardedVideo || rewarded_) return;
    AdClient* client = Client();
    const double left = client ? client->RewardSecondsLeft() : -1.0;
    if (left < 0) return;  // a scripted run: the script says when it pays
    videoSeconds_ = std::max(videoSeconds_, left);
    Write(Countdown, std::to_string(static_cast<int>(std::ceil(left))));
    if (Image* ring = Ring.Get())
        ring->SetFillAmount(videoSeconds_ > 0 ? static_cast<float>(1.0 - left / videoSeconds_) : 0.0f);
}

bool AdPlaceholderView::OnUiEvent(std::string_view handler, GameObject&) {
    if (handler != kButtonsHandler) return false;
    Close();
    return true;
}

void AdPlaceholderView::Close() {
    // The client reports the close; the card goes with that event. Without a client, at once.
    if (AdClient* client = Client())
        client->PlayerClosedAd(openFormat_);
    else
        gameObject().SetActive(false);
}

}  // namespace bt::game
