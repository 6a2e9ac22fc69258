// Each answer closes the card; the store delivers its result between frames.
#include "game/services/StandInStoreCard.h"

#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "engine/platform/App.h"
#include "game/services/StandInStorePack.h"

namespace bt::game {
namespace {

// Open records the pressed pack and the store's answer count, fills in the label and picture, and
// shows the card. A button then sends its answer for that pack, or Update sees the count change;
// either way the card is hidden. PackIndex gives the pack's place in the text and picture arrays:
// Three, worth 1050 coins, gives 2.
size_t PackIndex(PurchCoin pack) {
    switch (pack) {
        case PurchCoin::One:
            return 0;
        case PurchCoin::Two:
            return 1;
        case PurchCoin::Three:
            return 2;
        case PurchCoin::Four:
            return 3;
    }
    return 0;
}

}  // namespace

// Null when the store in use is not a StandInStore, so each caller tests the result.
StandInStore* StandInStoreCard::Store() const { return dynamic_cast<StandInStore*>(&app().Services().Store()); }

void StandInStoreCard::Open(PurchCoin pack) {
    pack_ = pack;
    // Taken anew at each opening: with a count left from an earlier one, Update would close the
    // card at once.
    if (const StandInStore* store = Store()) answersAtOpen_ = store->Answers();
    if (Text* label = PackLabel.Get()) label->text = PackTexts[PackIndex(pack)];
    if (Image* picture = PackPicture.Get()) picture->picture = PackPictures[PackIndex(pack)];
    gameObject().SetActive(true);
}

void StandInStoreCard::Update() {
    if (const StandInStore* store = Store(); store && store->Answers() != answersAtOpen_) gameObject().SetActive(false);
}

bool StandInStoreCard::OnUiEvent(std::string_view handler, GameObject& sender) {
    if (handler != kButtonsHandler) return false;
    if (StandInStore* store = Store()) {
        const std::string product = StandInProduct(pack_);
        if (sender.name == kBuyButton) store->Answer(PurchaseResult::Succeeded, product);
        if (sender.name == kFailButton) store->Answer(PurchaseResult::Failed, product);
        if (sender.name == kCancelButton) store->Answer(PurchaseResult::Cancelled, product);
    }
    // Runs for any sender under this handler, even when no answer was sent.
    gameObject().SetActive(false);
    return true;
}

}  // namespace bt::game
