// A small stand-alone table for looking at the renderer and testing it without the game's
// behaviours: the cabinet's camera and key light, a felt bed, a brass-trimmed wooden cabinet with
// glass sides, the steel plate, and coins in loose piles, named by the game's materials
// (game::TableMaterials, which the renderer must be given). Drawing tests and benchmarks build it.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Handle.h"

namespace bt {
class Scene;
}

namespace bt::test {

struct SampleTableOptions {
    int coins = 200;         // lying on the bed and the plate's shelf
    uint64_t seed = 7;       // for where they lie
    bool bonusCoins = true;  // some coins of the bonus kinds, a giant coin and prize tokens
    bool sparkles = true;    // particle emitters over the bonus coins
};

struct SampleTable {
    ObjectRef camera;
    ObjectRef bed;
    ObjectRef plate;
    ObjectRef probeCoin;           // a lone gold coin lying flat, nothing near it
    glm::vec3 probeCoinTop{0.0f};  // the centre of its upper face
    glm::vec3 bareBed{0.0f};       // a point of the bed's top no coin or shadow of the plate covers
    ObjectRef coinRoot;            // every coin is a child of this
};

SampleTable BuildSampleTable(Scene& scene, const SampleTableOptions& options = {});

}  // namespace bt::test
