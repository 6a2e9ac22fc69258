// The pack is the one Pursh on the same button names.
#include "game/services/StandInStorePack.h"

#include "engine/platform/App.h"
#include "game/services/StandInStoreCard.h"

namespace bt::game {

std::string StandInProduct(PurchCoin pack) { return "coins_" + std::to_string(static_cast<int32_t>(pack)); }

void StandInStorePack::SetPress() {
    if (app().Services().Store().HasRealStore()) return;
    const Pursh* pursh = gameObject().GetComponent<Pursh>();
    if (!pursh) return;
    if (auto* card = scene().FindObjectOfType<StandInStoreCard>(true)) card->Open(pursh->purchCoin);
}

}  // namespace bt::game
