// Fuzzes the baked font atlas read back from the cache: any payload is refused, leaving the atlas
// to be baked as usual, or restores a built atlas whose glyphs can be looked up and measured.
#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <imgui.h>

#include "engine/render/gl/FontAtlasCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view payload(reinterpret_cast<const char*>(data), size);
    ImFontAtlas atlas;
    ImFont* font = atlas.AddFontDefault();  // built in: the fuzzer needs no font file
    if (!bt::gl::RestoreFontAtlas(atlas, payload)) {
        if (atlas.IsBuilt()) std::abort();
        if (!atlas.Build()) std::abort();  // what the window does next
        return 0;
    }
    if (!atlas.IsBuilt() || !atlas.TexPixelsAlpha8) std::abort();
    const char* text = "PLAY 1234 \xd0\x98\xd0\x93\xd0\xa0\xd0\x90 \xe2\x98\x85";
    (void)font->CalcTextSizeA(font->FontSize, FLT_MAX, 0, text);
    (void)font->CalcTextSizeA(font->FontSize, 100.0f, 50.0f, text);
    for (ImWchar c : {ImWchar(0), ImWchar(' '), ImWchar('A'), ImWchar(0x418), ImWchar(0xFFFF)})
        (void)font->FindGlyph(c);
    return 0;
}
