// Names of the shared enumerations, as the state dump and log lines spell them.
#include "game/table/Types.h"

namespace bt::game {

// Gives enum values the fixed names that dumps and logs print. Coin names sit in a table indexed
// by numeric value, so its order must follow CoinType.
std::string_view CoinTypeName(CoinType type) {
    static constexpr std::string_view names[kCoinTypeCount] = {"Normal",   "BonusCoin1",     "CoinWall", "CoinShower",
                                                               "CoinGift", "BonusCoinGiant", "XP15",     "XP30",
                                                               "XP50",     "GiantCoin",      "CoinPrize"};
    int i = static_cast<int>(type);
    // The range check comes before the lookup: 11 gives "Unknown" rather than a read past the
    // table.
    return IsValidCoinType(i) ? names[i] : std::string_view("Unknown");
}

bool IsValidCoinType(int value) { return value >= 0 && value < kCoinTypeCount; }

std::string_view GameModeName(GameMode mode) {
    switch (mode) {
        case GameMode::Welcome:
            return "Welcome";
        case GameMode::Playing:
            return "Playing";
        case GameMode::ViewMenu:
            return "ViewMenu";
    }
    // Reached only by a number outside the three modes.
    return "Playing";
}

}  // namespace bt::game
