// Pixels as the window reads them back and pictures decode to: straight-alpha RGBA8, top row
// first. Plain data, with no GL, so the window's public header can hand them out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace bt::gl {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    glm::u8vec4 At(int x, int y) const {
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

// As a picture cache entry's payload: width and height (little-endian, 32 bits each), then the
// pixels. Unpacking gives nothing for a payload whose size does not match its header.
std::string PackImage(const RgbaImage& image);
std::optional<RgbaImage> UnpackImage(std::string_view payload);

}  // namespace bt::gl
