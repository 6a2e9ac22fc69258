// The test store card: the stand-in store's own screen. It tells the player plainly that no
// money moves in this build and offers the store's three answers for the pack pressed; the
// answer chosen comes back through the store bridge like a real store's result.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "game/services/Pursh.h"

namespace bt {
class Image;
class StandInStore;
class Text;
}  // namespace bt

namespace bt::game {

class StandInStoreCard : public Cloneable<StandInStoreCard, Behaviour> {
public:
    static constexpr const char* kButtonsHandler = "StoreCardButtons";
    // The answer buttons, by object name.
    static constexpr const char* kBuyButton = "StoreBuyButton";
    static constexpr const char* kFailButton = "StoreFailButton";
    static constexpr const char* kCancelButton = "StoreCancelButton";

    // Set with the scene. The card is the view's own object, hidden until a pack is pressed.
    Ref<Text> PackLabel;                      // "120 COINS"
    Ref<Image> PackPicture;                   // the pack's picture
    std::array<std::string, 4> PackPictures;  // by pack, smallest first
    std::array<std::string, 4> PackTexts{"120 COINS", "450 COINS", "1050 COINS", "1800 COINS"};  // by pack

    void Open(PurchCoin pack);
    // An answer the store gave by other means (a script's) closes the card as its buttons do:
    // the store has answered, and the card would otherwise hold the screen asking again.
    void Update() override;
    bool OnUiEvent(std::string_view handler, GameObject& sender) override;
    PurchCoin OpenPack() const { return pack_; }

private:
    StandInStore* Store() const;

    PurchCoin pack_ = PurchCoin::One;
    int answersAtOpen_ = 0;  // the store's answers when the card opened
};

}  // namespace bt::game
