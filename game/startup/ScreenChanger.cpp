// "At once" is the end of the running frame: the scene cannot be swapped under a running walk,
// and nothing is prepared first.
#include "game/startup/ScreenChanger.h"

#include "engine/platform/App.h"

namespace bt::game {

void ScreenChanger::LoadScene(const std::string& name) { app().LoadSceneAtEndOfFrame(name); }

}  // namespace bt::game
