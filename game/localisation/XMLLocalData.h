// Holds the scene's list of localisation notes (LocalNode records); read by no operation.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "game/localisation/LocalNode.h"

namespace bt::game {

class XMLLocalData : public Cloneable<XMLLocalData, Behaviour> {
public:
    std::vector<LocalNode> LocalNodes;
};

}  // namespace bt::game
