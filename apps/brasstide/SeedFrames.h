// What the window's first frames draw, found without a window: the game started headless at a
// screen size, its draw lists taken as the window would take them. The cache seed is made from
// these (brasstide-seed, at build time).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/gui/UiDrawItem.h"

namespace bt::runner {

// The draw lists of the first `frames` frames at `screen` pixels, the game's files kept in
// `dataDir` (a scratch folder: its contents are the run's own). Empty, with *error, when the
// game cannot start.
std::vector<std::vector<UiDrawItem>> FirstFrames(glm::ivec2 screen, int frames, const std::filesystem::path& dataDir,
                                                 std::string* error);

}  // namespace bt::runner
