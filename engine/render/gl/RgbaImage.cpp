/*
 * Turns an image into a flat byte string and back: an eight-byte header and the raw pixels, which
 * UnpackImage accepts only when header and length agree.
 */
#include "engine/render/gl/RgbaImage.h"

namespace bt::gl {

std::string PackImage(const RgbaImage& image) {
    std::string out;
    out.reserve(8 + image.pixels.size());
    for (int v : {image.width, image.height})
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xff));
    out.append(reinterpret_cast<const char*>(image.pixels.data()), image.pixels.size());
    return out;
}

std::optional<RgbaImage> UnpackImage(std::string_view payload) {
    if (payload.size() < 8) return std::nullopt;
    auto get = [&](size_t at) {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(payload[at + i])) << (8 * i);
        return v;
    };
    const uint32_t w = get(0), h = get(4);
    // Capping both sides first keeps the product small: at most 16384 * 16384 * 4 bytes. A 2 by 3
    // image must arrive as exactly 8 + 24 = 32 bytes.
    if (w == 0 || h == 0 || w > 16384 || h > 16384 || payload.size() != 8 + static_cast<size_t>(w) * h * 4)
        return std::nullopt;
    RgbaImage image;
    image.width = static_cast<int>(w);
    image.height = static_cast<int>(h);
    image.pixels.assign(payload.begin() + 8, payload.end());
    return image;
}

}  // namespace bt::gl
