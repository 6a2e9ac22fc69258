// The game's sound cues, by the clip names the table plays ("Sound_CoinOnTable", "Sound_Shake"...),
// as recipes for the engine's synthesiser; registered with the app at start.
#pragma once

#include "engine/audio/SoundRecipes.h"

namespace bt::game {

audio::RecipeTable SoundCues();

}  // namespace bt::game
