// Behaviours that only give scene objects their kind: they have no behaviour of their own.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace bt::game {

class CoinAlertPanel : public Cloneable<CoinAlertPanel, Behaviour> {};
class Config : public Cloneable<Config, Behaviour> {};
class DataManager : public Cloneable<DataManager, Behaviour> {};
class SetData : public Cloneable<SetData, Behaviour> {
public:
    glm::vec3 PositionData{0.0f};
};

}  // namespace bt::game
