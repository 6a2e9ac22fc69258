// The table's dimensions, in one place: the scene, the camera and the tests read them.
// World units; y up; the front edge (the collector) lies toward -z.
#pragma once

#include <glm/glm.hpp>

namespace bt::game::layout {

inline constexpr float kBedHalfWidth = 8.0f;  // inner faces of the side walls at x = +-8
inline constexpr float kFrontEdgeZ = -13.0f;  // coins pushed past this fall into the collector
inline constexpr float kBedBackZ = 40.0f;
inline constexpr float kBedTopY = 0.0f;

inline constexpr float kCoinRadius = 0.75f;
inline constexpr float kCoinThickness = 0.15f;
inline constexpr float kGiantRadius = 1.5f;
inline constexpr float kGiantThickness = 0.3f;
inline constexpr float kPrizeRadius = 0.7f;
inline constexpr float kPrizeThickness = 0.3f;

inline constexpr float kCoinFriction = 0.5f;
inline constexpr float kFeltFriction = 0.9f;
inline constexpr float kPlateFriction = 0.5f;
// The back wall reaches down through the plate to just above the bed (static and kinematic bodies
// never touch, and the plate always fills that space), so no coin finds a gap under it, even on a
// shaken table.
inline constexpr float kSweepGap = -1.45f;

inline constexpr float kPlateHeight = 1.5f;  // the plate's top is the upper shelf
inline constexpr float kPlateDepth = 30.0f;
inline constexpr float kPlateStartFrontZ = 5.83f;  // the plate's front face at its back-most point
inline constexpr float kBackWallZ = 20.0f;         // sweeps coins off the shelf as the plate retracts

inline constexpr float kWallHeight = 4.0f;
// Lowered, the walls sink below the bed: its sides lie open, and coins pushed there are lost,
// until a wall coin raises the walls.
inline constexpr float kWallLoweredTop = -1.0f;

// Leaving this box means a coin escaped the cabinet.
inline constexpr glm::vec3 kCabinetMin{-14.0f, -14.0f, -28.0f};
inline constexpr glm::vec3 kCabinetMax{14.0f, 40.0f, 45.0f};

inline constexpr glm::vec3 kCameraPosition{0.0f, 25.0f, -29.0f};
inline constexpr float kCameraPitch = 49.0f;  // degrees down from the horizon
inline constexpr float kCameraFov = 50.0f;

}  // namespace bt::game::layout
