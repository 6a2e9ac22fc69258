// A baked Dear ImGui font atlas as bytes and back: rasterising a few thousand glyphs at three
// sizes costs a tenth of a second, reading them back a millisecond or two. The key covers every
// input of the bake (the faces' bytes, sizes, glyph ranges, options, the ImGui version), so a new
// face or size misses.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct ImFontAtlas;

namespace bt::gl {

uint64_t FontAtlasKey(const ImFontAtlas& atlas);      // of the fonts added, built or not
std::string SaveFontAtlas(const ImFontAtlas& atlas);  // of a built atlas
// Builds `atlas` (with the same fonts added as the saved one had) from a saved payload without
// rasterising. False when the payload does not fit it; the atlas is then left as it was.
bool RestoreFontAtlas(ImFontAtlas& atlas, std::string_view payload);

}  // namespace bt::gl
