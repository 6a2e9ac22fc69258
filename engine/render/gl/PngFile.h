// Screenshots as PNG: eight-bit RGBA, every row filtered by its left neighbour and deflated at
// zlib's fastest level. A 640x1136 frame takes about a fifth of the time stb's writer needs
// (which tries every filter on every row), for a file no larger.
#pragma once

#include <string>

#include "engine/render/gl/RgbaImage.h"

namespace bt::gl {

// The PNG file's bytes; empty for an empty image or when zlib fails.
std::string EncodePng(const RgbaImage& image);

}  // namespace bt::gl
