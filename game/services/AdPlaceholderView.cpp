// The card only follows events: it opens on "opened", closes on "closed" and turns to the reward
// on "rewarded", so a window and a scripted run show the same thing for the same events. With two
// ads open it shows the one opened last; CLOSE closes that one.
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
    const auto at = std::find(open_.begin(), open_.end(), format);
    if (event == AdEvents::Opened) {
        if (at != open_.end()) open_.erase(at);
        open_.push_back(format);
        if (format == AdFormat::RewardedVideo) {
            rewarded_ = false;
            videoSeconds_ = 0;
        }
        ShowTop();
    } else if (event == AdEvents::Closed && at != open_.end()) {
        open_.erase(at);
        ShowTop();
    } else if (event == AdEvents::Rewarded && format == AdFormat::RewardedVideo && at != open_.end()) {
        rewarded_ = true;
        if (open_.back() == format) ShowTop();
    }
}

void AdPlaceholderView::ShowTop() {
    if (open_.empty()) {
        gameObject().SetActive(false);
        return;
    }
    const bool video = open_.back() == AdFormat::RewardedVideo;
    Show(VideoGroup, video);
    Show(PictureGroup, !video);
    Write(Status, video && rewarded_ ? RewardedText : RewardInText);
    Write(Countdown, video && rewarded_ ? RewardAmountText : "");
    if (Image* ring = Ring.Get()) ring->SetFillAmount(video && rewarded_ ? 1.0f : 0.0f);
    gameObject().SetActive(true);
}

void AdPlaceholderView::HideBanner() { Show(Banner, false); }

void AdPlaceholderView::Update() {
    if (open_.empty() || open_.back() != AdFormat::RewardedVideo || rewarded_) return;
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
    AdClient* client = Client();
    if (client && !open_.empty()) {
        client->PlayerClosedAd(open_.back());
    } else {
        open_.clear();
        gameObject().SetActive(false);
    }
}

}  // namespace bt::game
