// Marks the object of the screen framework's camera; it has no behaviour of its own.
#pragma once

#include "engine/core/Behaviour.h"

namespace bt::game {

class UICamera : public Cloneable<UICamera, Behaviour> {};

}  // namespace bt::game
