// The looks of the table's materials: felt, brass, glass, wood, the steel plate, the tap zone's
// glow, the lamps, the marquee and the intro's flashes, every coin kind and every prize token.
// The scene names them; this table says what they are.
#pragma once

#include "engine/render/Materials.h"

namespace bt::game {

// The tag of every coin material: the renderer counts coins drawn under it.
inline constexpr const char* kCoinMaterialTag = "coin";

MaterialTable TableMaterials();

}  // namespace bt::game
