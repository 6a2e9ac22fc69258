// The user-data record ("PlayerData.txt"): the table as saved, and its JSON text.
//
// The file is one pretty-printed JSON object: one member a line, one tab of indent per level,
// no blank around the colon, "\n" line ends and none after the closing brace. Members in this
// order, every one always written: "Mute", "IsFirstPlay", "PauseTime", "Coins", "Level",
// "CoinsCount", "Score", "PrizeCollection", "LastExitTime", "Notification". Floats are written in
// the shortest of 7 or 9 significant digits that reads back to the same float, non-finite ones as
// null. The reader takes any JSON with these member names (exact case) and skips the rest.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/progression/PrizeCollection.h"

namespace bt {
class Log;
}

namespace bt::game {

struct CoinData {
    std::string CoinName;  // "Coin " + index in the table's coin list
    int32_t CoinType = 0;
    int32_t PrizeType = 0;
    int32_t PrizeSubType = 0;
    float PositionX = 0, PositionY = 0, PositionZ = 0;
    float RotationX = 0, RotationY = 0, RotationZ = 0, RotationW = 0;
};

struct UserData {
    bool Mute = false;
    bool IsFirstPlay = true;  // written true, never read
    float PauseTime = 0;      // seconds since the last tap
    std::vector<CoinData> Coins;
    std::optional<std::string> Level;                    // decimal digits; none is written as null
    std::optional<std::string> CoinsCount;               // the purse, decimal digits
    std::optional<std::string> Score;                    // "score/level end", e.g. "0/100"
    std::shared_ptr<PrizeRootTypeList> PrizeCollection;  // none is written as null
    std::optional<std::string> LastExitTime;             // local time of saving
    bool Notification = false;                           // written false, never read
};

bool SameCoin(const CoinData& a, const CoinData& b);  // floats compared bit for bit
bool SamePrizes(const PrizeRootTypeList* a, const PrizeRootTypeList* b);
bool SameRecord(const UserData& a, const UserData& b);

// "1.5", "0.1", "1E-07", "123456792", "-0.0", "null" for NaN and infinities.
std::string FormatJsonFloat(float value);

// The file's exact text. Written by hand, not by the JSON library, because the library's pretty
// printer puts a blank after each colon and writes floats as doubles (0.1f as 0.10000000149011612).
std::string WriteUserDataText(const UserData& data);

// The record of a file's text; nothing, with *error saying what is wrong, when the text is not
// JSON or not a JSON object. A member of the wrong type is skipped with a warning (the field keeps
// its default), except that a coin whose kind or position cannot be read gets an invalid kind or a
// NaN position so that RepairUserData drops it. A number too large for a double reads as the
// largest one (with a warning), so it costs only its own member. The level, purse and score may be
// JSON numbers as well as strings; a number is kept as its JSON text for the repair to read.
std::optional<UserData> ParseUserDataText(std::string_view text, Log& log, std::string* error);

// Where a record came from, for the repair's warnings: the file and its names for the level,
// purse and score.
struct RecordSource {
    std::string_view file, level, purse, score;
};
inline constexpr RecordSource kUserDataSource{"PlayerData.txt", "Level", "CoinsCount", "Score"};
inline constexpr RecordSource kPrefsSource{"PlayerPrefs.txt", "level", "available_coins", "score"};

// What the table will trust. The level, purse and score are read as whole numbers (blanks around,
// a sign, a point or exponent allowed: " 12", "+12", "4.0", "1e3") and written back as plain
// digits; one past the bounds below is clamped to the bound; a missing one, or one that is not a
// whole number, becomes the new player's value. A score's level end that cannot be read is
// dropped (the score manager works it out anew). A coin with an unknown kind, a prize index out of
// range or a non-finite number is dropped; an all-zero rotation becomes no rotation; a piece count
// out of range is clamped; the prize collection is made ten sets long; a non-finite PauseTime is 0.
// Every change is logged as a warning that names the source's file and member.
void RepairUserData(UserData& data, Log& log, const RecordSource& source = kUserDataSource);

// Bounds of what the repair trusts: far past any real game, small enough that the table's sums
// over them stay inside 32 bits.
inline constexpr int64_t kMaxCount = 1'000'000'000;  // purse, score, level end
inline constexpr int64_t kMaxLevel = 100'000;
inline constexpr int32_t kMaxPieceCount = 1000;  // pieces of one kind in the collection

// The new player's values.
inline constexpr std::string_view kNewLevel = "1";
inline constexpr std::string_view kNewPurse = "30";
inline constexpr std::string_view kNewScore = "0";  // the score manager appends the level's end

}  // namespace bt::game
