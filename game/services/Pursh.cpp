// The pack buttons' report of a press.
#include "game/services/Pursh.h"

namespace bt::game {

// The pack set on the button selects one log line, written at error level; a value outside the
// four enumerators writes nothing.
void Pursh::SetPress() {
    switch (purchCoin) {
        case PurchCoin::One:
            log().Error("->ONE<-");
            break;
        case PurchCoin::Two:
            log().Error("->TWO<-");
            break;
        case PurchCoin::Three:
            log().Error("->THREE<-");
            break;
        case PurchCoin::Four:
            log().Error("->FOUR<-");
            break;
    }
}

}  // namespace bt::game
