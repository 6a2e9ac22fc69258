// The game's content the engine draws and plays by: its material table, its sound cues and its
// line on the window's overlay, registered with the app before the first scene loads.
#pragma once

#include <string>

#include "engine/render/RenderStats.h"

namespace bt {
class App;
}

namespace bt::game {

void RegisterContent(App& app);

// The game's overlay line: the coins the last picture drew.
std::string OverlayLine(const RenderStats& stats);

}  // namespace bt::game
