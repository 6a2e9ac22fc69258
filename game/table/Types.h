// Enumerations and records shared across the table, progression and persistence: coin kinds,
// prize sets and pieces, the table mode, and the purse/score/level record in transit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bt::game {

enum class CoinType : int32_t {
    Normal = 0,
    BonusCoin1 = 1,
    CoinWall = 2,
    CoinShower = 3,
    CoinGift = 4,
    BonusCoinGiant = 5,
    XP15 = 6,
    XP30 = 7,
    XP50 = 8,
    GiantCoin = 9,
    CoinPrize = 10,
};
inline constexpr int kCoinTypeCount = 11;
std::string_view CoinTypeName(CoinType type);
bool IsValidCoinType(int value);

enum class PrizeType : int32_t { Prize1 = 0, Prize2, Prize3, Prize4, Prize5, Prize6, Prize7, Prize8, Prize9, Prize10 };
enum class PrizeSubType : int32_t { PrizeSub_1 = 0, PrizeSub_2, PrizeSub_3, PrizeSub_4 };
inline constexpr int kPrizeSets = 10;
inline constexpr int kPrizePieces = 4;

enum class GameMode : int32_t { Welcome = 0, Playing = 1, ViewMenu = 2 };
std::string_view GameModeName(GameMode mode);

// Announcement kinds.
enum class ViewText : int32_t { Coin = 0, BonusCoin, CoinsWall, CoinsShower, GiantCoins, Gift, BonusXP, Prize };

// The purse, score and level as the labels show them.
struct ScoreData {
    std::string Level;       // "1"
    std::string CoinsCount;  // "30"
    std::string Score;       // "0/100"
};

}  // namespace bt::game
