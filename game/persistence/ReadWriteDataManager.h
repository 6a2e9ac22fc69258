// The table snapshot: saved when the app pauses, the escape key is pressed or the table is
// disabled; restored before the first frame.
#pragma once

#include "engine/core/Behaviour.h"

namespace bt::game {

class ReadWriteDataManager : public Cloneable<ReadWriteDataManager, Behaviour> {
public:
    bool LoadFromUserData();  // true when a saved table was restored
    void SaveToUserData();
};

}  // namespace bt::game
