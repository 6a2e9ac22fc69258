// What one picture of the 3D pass cost and held, for the window's overlay and for tests.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bt {

struct RenderStats {
    int drawCalls = 0;  // every draw of the 3D pass, shadow pass included
    int instances = 0;  // mesh renderers drawn
    int particles = 0;
    int groups = 0;  // distinct shape and material pairs
    // Mesh renderers drawn with a tagged material (MaterialLook::tag), by tag, in the order the
    // tags were first drawn.
    std::vector<std::pair<std::string, int>> tagged;

    int Tagged(std::string_view tag) const {
        for (const auto& [name, count] : tagged)
            if (name == tag) return count;
        return 0;
    }
};

}  // namespace bt
