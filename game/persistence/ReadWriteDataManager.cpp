// Snapshot save and restore.
#include "game/persistence/ReadWriteDataManager.h"

namespace bt::game {

// The user-data file arrives with the persistence work; until then nothing is restored and the
// scene does not hold this manager.
bool ReadWriteDataManager::LoadFromUserData() { return false; }
void ReadWriteDataManager::SaveToUserData() {}

}  // namespace bt::game
