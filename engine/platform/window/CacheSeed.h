// The cache seed: the cache entries a first start would make (the window's icon, the baked font
// atlas, the pictures of the first frames), made once at build time and shipped with the game,
// so that a start with an empty data folder reads them instead of rasterising.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/gui/UiDrawItem.h"

namespace bt {

class Log;

struct CacheSeedReport {
    size_t pictures = 0;  // entries made for pictures, the icon among them
    bool fonts = false;   // the font atlas was baked into it
};

// Replaces the cache entries in `folder` (an earlier build's) with new ones: the icon, the font
// atlas, and every picture of `frames` (draw lists, as DesktopWindow::AppDrawList gives them) at
// the widths the window fetches it at, from the pictures in `picturesFolder`. A picture that
// cannot be read is left out (logged); false, with *error, when the entries cannot be written.
bool MakeCacheSeed(const std::filesystem::path& folder, const std::filesystem::path& picturesFolder,
                   const std::vector<std::vector<UiDrawItem>>& frames, Log& log, CacheSeedReport* report,
                   std::string* error);

}  // namespace bt
