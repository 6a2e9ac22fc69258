// A record of the scene's localisation notes: a node name and the item ids under it. Filled in
// the scene; no code reads it.
#pragma once

#include <string>
#include <vector>

namespace bt::game {

struct LocalNode {
    std::string NodeName;
    std::vector<std::string> LocalItemId;
};

}  // namespace bt::game
