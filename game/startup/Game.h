// What the application shell needs from the game: its scenes, the first scene's name, and the
// game-side facts of the headless state dump.
#pragma once

#include <optional>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace bt {
class App;
class GameObject;
class Random;
}  // namespace bt

namespace bt::game {

inline constexpr const char* kFirstScene = "Loader";
inline constexpr const char* kMainScene = "MainGame";

// The game's scenes, and the content they draw and play by (materials, sound cues, the overlay).
void RegisterScenes(App& app);

// Fills the game's keys of the state dump: mode, purse, level, score, timer_label, coins, prizes,
// shown, counts.
void DescribeState(App& app, nlohmann::json& dump);

// Coins are listed under "coins" in the dump, so "objects" leaves them out.
bool IsCoin(const GameObject& object);

// A random screen point (pixels, origin top left) inside the tap zone, for --autoplay; while the
// start screen shows, its button, as a player starts the game.
std::optional<glm::vec2> AutoplayTapPoint(App& app, Random& random);
// The middle of the tap zone on screen (pixels, origin top left).
std::optional<glm::vec2> TapZoneCentre(App& app);
// The name of the bell's button while the bell is shown and charged for a press, for --bell.
std::optional<std::string> ChargedBell(App& app);

}  // namespace bt::game
