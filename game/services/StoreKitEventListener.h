// The store kit's listener on the store's object; the bridge needs nothing from it.
#pragma once

#include "engine/core/Behaviour.h"

namespace bt::game {

class StoreKitEventListener : public Cloneable<StoreKitEventListener, Behaviour> {};

}  // namespace bt::game
