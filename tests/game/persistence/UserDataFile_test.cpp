// The user-data file: its exact layout, files written by hand or by another writer, round trips,
// records with holes or damage, and the backup beside it: read when the file is missing or
// damaged, refreshed with a save's own text once a minute at most or when a save asks.
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <random>

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "game/persistence/SaveManager.h"
#include "game/persistence/UserData.h"
#include "game/table/Types.h"
#include "support/TestSupport.h"

namespace bt::game {
namespace {

// The path is built on BT_SOURCE_DIR, so the fixtures are found in the source tree and not in
// whatever folder the tests run from.
std::filesystem::path Fixture(const std::string& name) {
    return std::filesystem::path(BT_SOURCE_DIR) / "tests/game/persistence/fixtures" / name;
}

// Counts entries of exactly the Warning level: the comparison adds 1 or 0. An Error entry is not
// counted, so tests that expect errors check the level themselves.
int Warnings(const Log& log) {
    int n = 0;
    for (const auto& e : log.Entries()) n += e.level == LogLevel::Warning;
    return n;
}

// For texts that have to parse. A refusal is recorded as a failure with the parser's own message,
// and a default record is returned, so the caller can go on without reading an empty optional.
// Tests that expect a refusal call ParseUserDataText directly.
UserData Parse(std::string_view text, Log& log) {
    std::string error;
    auto d = ParseUserDataText(text, log, &error);
    EXPECT_TRUE(d) << error;
    return d.value_or(UserData{});
}

// The seven floats are position x, y, z and then rotation x, y, z, w. The array reference fixes
// the size, so an eighth value does not compile, while a shorter braced list would be filled up
// with zeros without a word.
CoinData MakeCoin(int index, int kind, int set, int piece, const float (&f)[7]) {
    CoinData c;
    c.CoinName = "Coin " + std::to_string(index);
    c.CoinType = kind, c.PrizeType = set, c.PrizeSubType = piece;
    c.PositionX = f[0], c.PositionY = f[1], c.PositionZ = f[2];
    c.RotationX = f[3], c.RotationY = f[4], c.RotationZ = f[5], c.RotationW = f[6];
    return c;
}

TEST(UserDataText, ExactLayout) {
    UserData d;
    d.Mute = true;
    d.PauseTime = 2.5f;
    // Each float tries another form of number: -1.25 is exact, 0.1 has to come out in its short
    // form and not as 0.100000001, 1e-7 takes an exponent of two digits, and 123456792 keeps nine
    // digits without an exponent.
    d.Coins.push_back(MakeCoin(0, 10, 9, 3, {-1.25f, 0.1f, 1e-7f, 0, 123456792.0f, 0, 1}));
    d.Level = "3";
    d.CoinsCount = "12";
    d.Score = "7/\"q\"\\";
    d.PrizeCollection = std::make_shared<PrizeRootTypeList>();
    // Cutting the list to one entry keeps the expected text short and shows that the writer puts
    // out the list as it stands, without padding it.
    d.PrizeCollection->SubTypeList.resize(1);
    d.PrizeCollection->SubTypeList[0] = {1, 2, 3, 4};
    d.LastExitTime = "2026-12-23T02:42:19";
    const std::string expected =
        "{\n"
        "\t\"Mute\":true,\n"
        "\t\"IsFirstPlay\":true,\n"
        "\t\"PauseTime\":2.5,\n"
        "\t\"Coins\":[\n"
        "\t\t{\n"
        "\t\t\t\"CoinName\":\"Coin 0\",\n"
        "\t\t\t\"CoinType\":10,\n"
        "\t\t\t\"PrizeType\":9,\n"
        "\t\t\t\"PrizeSubType\":3,\n"
        "\t\t\t\"PositionX\":-1.25,\n"
        "\t\t\t\"PositionY\":0.1,\n"
        "\t\t\t\"PositionZ\":1E-07,\n"
        "\t\t\t\"RotationX\":0,\n"
        "\t\t\t\"RotationY\":123456792,\n"
        "\t\t\t\"RotationZ\":0,\n"
        "\t\t\t\"RotationW\":1\n"
        "\t\t}\n"
        "\t],\n"
        "\t\"Level\":\"3\",\n"
        "\t\"CoinsCount\":\"12\",\n"
        "\t\"Score\":\"7/\\\"q\\\"\\\\\",\n"
        "\t\"PrizeCollection\":{\n"
        "\t\t\"SubTypeList\":[\n"
        "\t\t\t{\n"
        "\t\t\t\t\"SubType1List\":1,\n"
        "\t\t\t\t\"SubType2List\":2,\n"
        "\t\t\t\t\"SubType3List\":3,\n"
        "\t\t\t\t\"SubType4List\":4\n"
        "\t\t\t}\n"
        "\t\t]\n"
        "\t},\n"
        "\t\"LastExitTime\":\"2026-12-23T02:42:19\",\n"
        "\t\"Notification\":false\n"
        "}";
    // The whole text is compared, so a changed member order, a space for a tab or a line break
    // after the last brace fails here. IsFirstPlay was not set above: its true is the default of a
    // new record.
    EXPECT_EQ(WriteUserDataText(d), expected);
}

TEST(UserDataText, EmptyTableAndMissingParts) {
    UserData d;  // no coins, no texts, no collection
    std::string text = WriteUserDataText(d);
    // An empty array stays on one line, unlike the filled one, whose brackets stand on lines of
    // their own.
    EXPECT_NE(text.find("\n\t\"Coins\":[],\n"), std::string::npos) << text;
    // Parts that are not there are written as null and not left out, so each member keeps its
    // place in the layout.
    for (const char* member : {"Level", "CoinsCount", "Score", "PrizeCollection", "LastExitTime"})
        EXPECT_NE(text.find(std::string("\n\t\"") + member + "\":null,"), std::string::npos) << member;
    Log log;
    // The nulls have to read back as absent parts, not as empty texts or an empty collection.
    // Nothing is repaired here, so no default can hide a difference.
    EXPECT_TRUE(SameRecord(Parse(text, log), d));
}

TEST(UserDataText, AHandWrittenFileReadsAndIsWrittenBackByteForByte) {
    const std::string text = test::ReadFile(Fixture("PlayerData.txt"));
    Log log;
    UserData d = Parse(text, log);
    EXPECT_TRUE(log.Entries().empty());
    // This and the pointer check below are ASSERTs because the lines after them index the list and
    // follow the pointer; with EXPECT a bad fixture would crash the run instead of failing one
    // test.
    ASSERT_EQ(d.Coins.size(), 3u);
    EXPECT_EQ(d.Coins[1].CoinType, static_cast<int>(CoinType::GiantCoin));
    EXPECT_EQ(d.Coins[2].PrizeType, 9);
    EXPECT_EQ(d.Coins[2].PrizeSubType, 3);
    EXPECT_EQ(d.Coins[0].PositionY, 0.3f);
    EXPECT_EQ(d.Score, "321/412");
    ASSERT_TRUE(d.PrizeCollection);
    // Index 9 is the last of ten prize sets. Parsing alone does not pad a short list, so the
    // fixture itself has to hold ten entries.
    EXPECT_EQ(d.PrizeCollection->SubTypeList[9].SubType4List, 1);
    // Reading and writing back must lose nothing, so the fixture has to keep the writer's own form
    // down to its tabs and number style. Editing it by hand in another style breaks this line,
    // though the file would still read.
    EXPECT_EQ(WriteUserDataText(d), text);
}

TEST(UserDataText, AnotherWritersFileReads) {
    Log log;
    UserData d = Parse(test::ReadFile(Fixture("PlayerData_other_writer.txt")), log);
    // Checked before the repair further down, since padding the collection logs a warning of its
    // own.
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_TRUE(d.Mute);
    EXPECT_EQ(d.PauseTime, 10.0f);
    ASSERT_EQ(d.Coins.size(), 2u);
    EXPECT_TRUE(SameCoin(d.Coins[0], MakeCoin(0, 3, 0, 0, {-1, 5, 2.5f, 0, 0, 0, 1})));
    EXPECT_TRUE(SameCoin(d.Coins[1], MakeCoin(1, 10, 4, 2, {0.5f, 1.25f, -3, -0.7071068f, 0, 0, 0.7071068f})));
    EXPECT_EQ(d.Level, "12");
    // The moment of saving stays a plain text while reading: a format other than the writer's own
    // is kept as it is and neither converted nor dropped.
    EXPECT_EQ(d.LastExitTime, "12/23/2026 2:42:19 AM");
    ASSERT_TRUE(d.PrizeCollection);
    // The list has one entry as read and ten after RepairUserData. The two sizes show which step
    // does the padding, and the count 4 shows that padding keeps the entries already there.
    ASSERT_EQ(d.PrizeCollection->SubTypeList.size(), 1u);
    RepairUserData(d, log);
    ASSERT_EQ(d.PrizeCollection->SubTypeList.size(), 10u);
    EXPECT_EQ(d.PrizeCollection->SubTypeList[0].SubType4List, 4);
}

TEST(UserDataText, EveryKindAndPrizePieceRoundTrips) {
    // A fixed seed makes a failure repeatable. The engine's numbers are set by the standard, but
    // the distribution's are not, so the coordinates may differ between standard libraries; no
    // expected value here may depend on them.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(-20.0f, 20.0f), unit(-1.0f, 1.0f);
    UserData d;
    d.PauseTime = 3.3333333f;
    auto add = [&](int kind, int set, int piece) {
        // Inside braces the calls run from left to right, so the generator is drawn from in a
        // fixed order. As arguments of a function call they could run in any order.
        const float f[7] = {pos(rng), pos(rng), pos(rng), unit(rng), unit(rng), unit(rng), unit(rng)};
        d.Coins.push_back(MakeCoin(static_cast<int>(d.Coins.size()), kind, set, piece, f));
    };
    for (int kind = 0; kind < kCoinTypeCount; ++kind) add(kind, 0, 0);
    // Prize coins get one coin for each pair of set and piece, since those two members matter only
    // together with the kind.
    for (int set = 0; set < kPrizeSets; ++set)
        for (int piece = 0; piece < kPrizePieces; ++piece) add(static_cast<int>(CoinType::CoinPrize), set, piece);
    d.Level = "27";
    d.CoinsCount = "0";
    d.Score = "3110/3205";
    d.PrizeCollection = std::make_shared<PrizeRootTypeList>();
    // Neighbouring counts differ, so a shifted set or piece shows up: set 3 has 3 for piece 0 and
    // 4 for piece 1, and piece 2 wraps round to 0. Writing through the index without a resize
    // relies on a new PrizeRootTypeList already having kPrizeSets entries.
    for (int j = 0; j < kPrizeSets; ++j)
        for (int k = 0; k < kPrizePieces; ++k) *d.PrizeCollection->SubTypeList[j].Count(k) = (j + k) % 5;
    d.LastExitTime = "2026-01-02T03:04:05";

    Log log;
    std::string text = WriteUserDataText(d);
    UserData back = Parse(text, log);
    EXPECT_TRUE(SameRecord(back, d));
    // The second writing has to give the same text, so saving and loading again and again cannot
    // make a value drift.
    EXPECT_EQ(WriteUserDataText(back), text);
    EXPECT_TRUE(log.Entries().empty());
}

TEST(UserDataText, FloatsReadBackBitForBit) {
    struct Case {
        float value;
        const char* text;
    };
    // The table holds the edges of the format: both zeros, the point where exponents begin, the
    // largest float, which needs nine digits, and the smallest one above zero. JSON has no NaN or
    // infinity, so those are written as null.
    const Case cases[] = {{0.0f, "0"},
                          {-0.0f, "-0.0"},
                          {1.5f, "1.5"},
                          {0.1f, "0.1"},
                          {1e-7f, "1E-07"},
                          {1e10f, "1E+10"},
                          {123456792.0f, "123456792"},
                          {std::numeric_limits<float>::max(), "3.40282347E+38"},
                          {std::numeric_limits<float>::denorm_min(), "1.401298E-45"},
                          {std::numeric_limits<float>::quiet_NaN(), "null"},
                          {-std::numeric_limits<float>::infinity(), "null"}};
    Log log;
    for (const auto& c : cases) {
        EXPECT_EQ(FormatJsonFloat(c.value), c.text);
        // A null cannot bring back the bits of a NaN or an infinity, so for these only the written
        // text is checked.
        if (!std::isfinite(c.value)) continue;
        UserData d = Parse(std::string("{\"PauseTime\":") + c.text + "}", log);
        // The bytes are compared because == takes -0.0 and 0.0 as equal and would not notice a
        // lost sign.
        EXPECT_EQ(std::memcmp(&d.PauseTime, &c.value, sizeof(float)), 0) << c.text;
    }

    std::mt19937 rng(5);
    for (int i = 0; i < 10000; ++i) {
        // Random bit patterns reach every size of number, tiny and huge alike, which evenly spread
        // values would not. About one pattern in 256 is a NaN or an infinity and is skipped below.
        uint32_t bits = rng();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        if (!std::isfinite(f)) continue;
        std::string text = FormatJsonFloat(f);
        UserData d = Parse("{\"PauseTime\":" + text + "}", log);
        ASSERT_EQ(std::memcmp(&d.PauseTime, &f, sizeof f), 0) << text;
        // The longest form adds up as 1 for the sign, 9 digits, 1 for the point and 4 for an
        // exponent such as E-45, which makes 15.
        ASSERT_LE(text.size(), 15u) << text;  // at most nine digits, a sign, a point and an exponent
    }
}

TEST(UserDataText, NotJsonOrNotAnObjectIsRefused) {
    // The list mixes broken JSON, sound JSON that is not an object, bytes that are not UTF-8 and a
    // second object after the first. The last text has an oversized number and no closing brace:
    // making room for the number must not rescue a file that was cut off.
    for (const char* text : {"", " ", "{", "{\"Mute\":true", "{\"Mute\":tru}", "[]", "null", "3", "\"PlayerData\"",
                             "{\"Level\":\"\xff\xfe\"}", "{} {}", "{\"PauseTime\":1e400"}) {
        Log log;
        std::string error;
        EXPECT_FALSE(ParseUserDataText(text, log, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

// One number a double cannot hold used to lose the whole file (the library refuses the document).
TEST(UserDataText, ANumberTooLargeForADoubleCostsOnlyItsMember) {
    // A double ends near 1.8e308, so 1e400, 1e999 and a row of 400 nines all lie past it. They
    // stand in four places: a plain member, a coin's position, a coin's kind and a prize count.
    // The coin name "1e400" is a text that only looks like such a number.
    const std::string text =
        R"({"PauseTime":-1e400,"Coins":[)"
        R"({"CoinName":"1e400","CoinType":1,"PositionX":1e400,"PositionY":0.3,"PositionZ":2},)"
        R"({"CoinName":"Coin 1","CoinType":1e999,"PositionX":1,"PositionY":0.3,"PositionZ":2},)"
        R"({"CoinName":"Coin 2","CoinType":2,"PositionX":1.5,"PositionY":0.3,"PositionZ":2,"RotationW":1}],)"
        R"("Level":"7","CoinsCount":"1234","Score":"700/733","PrizeCollection":{"SubTypeList":[)"
        R"({"SubType1List":3,"SubType2List":)" +
        std::string(400, '9') + R"(}]},"LastExitTime":"2026-12-23T10:00:00"})";
    Log log;
    std::string error;
    auto d = ParseUserDataText(text, log, &error);
    ASSERT_TRUE(d) << error;
    // Reading only leaves the oversized members out; it takes the repair to drop the two coins
    // that miss a position or a kind. The counts below hold only after both steps.
    RepairUserData(*d, log);
    EXPECT_EQ(d->Level, "7");
    EXPECT_EQ(d->CoinsCount, "1234");
    EXPECT_EQ(d->Score, "700/733");
    EXPECT_EQ(d->LastExitTime, "2026-12-23T10:00:00");
    EXPECT_EQ(d->PauseTime, 0.0f);
    ASSERT_EQ(d->Coins.size(), 1u) << "the coins with an oversized position or kind are dropped";
    EXPECT_EQ(d->Coins[0].CoinName, "Coin 2");
    EXPECT_EQ(d->PrizeCollection->SubTypeList[0].SubType1List, 3);
    EXPECT_EQ(d->PrizeCollection->SubTypeList[0].SubType2List, 0) << "past 32 bits, like any count that is no integer";
    // Each warning must quote the number it is about. The third entry brings its own opening quote
    // and has no closing one, so it matches the first twenty of the 400 nines and leaves open how
    // much of a long number is shown.
    for (const char* number : {"-1e400", "1e999", "\"99999999999999999999"}) {
        bool named = false;
        for (const auto& e : log.Entries())
            named = named || (e.text.find(std::string("the number ") + (number[0] == '"' ? "" : "\"") + number) !=
                                  std::string::npos &&
                              e.text.find("is too large to read") != std::string::npos);
        EXPECT_TRUE(named) << number;
    }
    for (const auto& e : log.Entries()) EXPECT_EQ(e.level, LogLevel::Warning) << e.text;
}

// One damaged record and what has to come of it. The check sees the record after the repair, and
// the warning count is exact, so a change that adds or joins warnings has to update the cases it
// touches.
struct HoleCase {
    const char* name;
    std::string json;
    int warnings;  // from reading and repairing together
    std::function<void(const UserData&)> check;
    std::string logged = {};  // a part of one warning, when it matters what the warning says
};

// Builds a record with one sound coin and puts the given text inside that coin, after its last
// member, so the text has to start with a comma. The null collection costs one warning, which is
// why a sound coin counts 1 and a dropped one at least 2.
std::string CoinJson(const std::string& members) {
    return R"({"Coins":[{"CoinName":"Coin 0","CoinType":1,"PrizeType":0,"PrizeSubType":0,"PositionX":1,"PositionY":2,)"
           R"("PositionZ":3,"RotationX":0,"RotationY":0,"RotationZ":0,"RotationW":1)" +
           members + R"(}],"Level":"2","CoinsCount":"5","Score":"9/200","PrizeCollection":null})";
}

// The next member overrides the one before, so a case can replace any coin member.
std::string CoinWith(const std::string& member) { return CoinJson("," + member); }

TEST(UserDataRepair, RecordsWithHolesAreRepaired) {
    // Makes a check for a given number of coins. The inner lambda copies n, because the outer
    // one's parameter is gone by the time the check runs.
    auto coins = [](size_t n) { return [n](const UserData& d) { EXPECT_EQ(d.Coins.size(), n); }; };
    const HoleCase cases[] = {
        {"empty object: new player", "{}", 4,
         [](const UserData& d) {
             // The four warnings are for the level, the purse, the score and the collection.
             // Missing coins and a missing exit time are normal for a new player and are not
             // reported.
             EXPECT_EQ(d.Level, "1");
             EXPECT_EQ(d.CoinsCount, "30");
             EXPECT_EQ(d.Score, "0");
             EXPECT_TRUE(d.IsFirstPlay);
             EXPECT_TRUE(d.Coins.empty());
             ASSERT_TRUE(d.PrizeCollection);
             EXPECT_EQ(d.PrizeCollection->SubTypeList.size(), 10u);
             EXPECT_FALSE(d.LastExitTime);
         }},
        {"a sound coin", CoinJson(""), 1, coins(1)},  // only the missing collection
        {"wrong type alone is skipped",
         R"({"Mute":"yes","PauseTime":"2","Level":"3","CoinsCount":"4","Score":"5/6","LastExitTime":7,"PrizeCollection":null})",
         4,
         [](const UserData& d) {
             // Mute, PauseTime and LastExitTime each lose only their own value, with one warning
             // apiece, and the null collection makes the fourth. The texts beside them are kept.
             EXPECT_FALSE(d.Mute);
             EXPECT_EQ(d.PauseTime, 0.0f);
             EXPECT_EQ(d.Level, "3");
             EXPECT_EQ(d.CoinsCount, "4");
             EXPECT_FALSE(d.LastExitTime);
         }},
        {"member names are exact", R"({"mute":true,"Level":"2","CoinsCount":"5","Score":"9","PrizeCollection":null})",
         1, [](const UserData& d) { EXPECT_FALSE(d.Mute); }},
        {"level not digits", R"({"Level":"3b","CoinsCount":"5","Score":"9","PrizeCollection":{"SubTypeList":[]}})", 2,
         [](const UserData& d) { EXPECT_EQ(d.Level, "1"); }, R"("Level" "3b" is not a number; the new player's "1")"},
        {"level below 0", R"({"Level":"-3","CoinsCount":"5","Score":"9","PrizeCollection":{"SubTypeList":[]}})", 2,
         [](const UserData& d) { EXPECT_EQ(d.Level, "0"); }, R"("Level" "-3" is below 0; 0 is used)"},
        {"level not whole", R"({"Level":"4.5","CoinsCount":"5","Score":"9","PrizeCollection":null})", 2,
         [](const UserData& d) { EXPECT_EQ(d.Level, "1"); }, R"("Level" "4.5" is not a whole number)"},
        {"numbers where texts are written", R"({"Level":4,"CoinsCount":25,"Score":240,"PrizeCollection":null})", 1,
         [](const UserData& d) {
             // Whole numbers in place of texts are taken without a warning: the one that is
             // counted belongs to the null collection.
             EXPECT_EQ(d.Level, "4");
             EXPECT_EQ(d.CoinsCount, "25");
             EXPECT_EQ(d.Score, "240");
         }},
        {"a whole float and an exponent", R"({"Level":4.0,"CoinsCount":"1e3","Score":"9","PrizeCollection":null})", 3,
         [](const UserData& d) {
             // Here the value is kept but its form is reported: 4.0 is read as 4 and 1e3 as 1000,
             // one warning each, plus one for the collection.
             EXPECT_EQ(d.Level, "4");
             EXPECT_EQ(d.CoinsCount, "1000");
         },
         R"("CoinsCount" "1e3" is read as 1000)"},
        {"level of another type", R"({"Level":true,"CoinsCount":"5","Score":"9","PrizeCollection":null})", 3,
         [](const UserData& d) { EXPECT_EQ(d.Level, "1"); }, R"("Level" is not a string or a number)"},
        {"purse past the bound", R"({"Level":"2","CoinsCount":"99999999999","Score":"9","PrizeCollection":null})", 2,
         [](const UserData& d) { EXPECT_EQ(d.CoinsCount, "1000000000"); },
         R"("CoinsCount" "99999999999" is past the bound 1000000000; 1000000000 is used)"},
        {"a large valid purse is clamped, not reset",
         R"({"Level":"2","CoinsCount":"2000000000","Score":"9","PrizeCollection":null})", 2,
         [](const UserData& d) { EXPECT_EQ(d.CoinsCount, "1000000000"); }},
        {"a purse as a huge number", R"({"Level":"2","CoinsCount":1e30,"Score":"9","PrizeCollection":null})", 2,
         [](const UserData& d) { EXPECT_EQ(d.CoinsCount, "1000000000"); }},
        {"purse with blanks and a sign", R"({"Level":" 2 ","CoinsCount":"+12","Score":"9","PrizeCollection":null})", 3,
         [](const UserData& d) {
             // Blanks and a plus sign are removed and reported, so the repaired texts are plain
             // digits and a second repair finds nothing to say.
             EXPECT_EQ(d.Level, "2");
             EXPECT_EQ(d.CoinsCount, "12");
         },
         R"("CoinsCount" "+12" is read as 12)"},
        {"missing purse", R"({"Level":"2","Score":"9","PrizeCollection":null})", 2,
         [](const UserData& d) { EXPECT_EQ(d.CoinsCount, "30"); },
         R"("CoinsCount" is missing; the new player's "30" is used)"},
        {"score cut off", R"({"Level":"2","CoinsCount":"5","Score":"12/","PrizeCollection":null})", 2,
         [](const UserData& d) { EXPECT_EQ(d.Score, "12"); },
         R"("Score" "12/": the level end "" is not a number; it is worked out anew from the level)"},
        {"score parts read and clamped",
         R"({"Level":"2","CoinsCount":"5","Score":"+12/ 3000000000","PrizeCollection":null})", 3,
         [](const UserData& d) { EXPECT_EQ(d.Score, "12/1000000000"); }},
        {"score not a number", R"({"Level":"2","CoinsCount":"5","Score":"x/100","PrizeCollection":null})", 2,
         [](const UserData& d) { EXPECT_EQ(d.Score, "0"); },
         R"("Score" "x/100": the score "x" is not a number; the new player's "0" is used)"},
        {"unknown kind", CoinWith(R"("CoinType":11)"), 2, coins(0)},
        {"negative kind", CoinWith(R"("CoinType":-1)"), 2, coins(0)},
        {"kind as text", CoinWith(R"("CoinType":"3")"), 3, coins(0)},
        {"kind as a whole float", CoinWith(R"("CoinType":3.0)"), 1,
         [](const UserData& d) {
             // A kind of 3.0 passes as 3 without a warning, unlike a level of 4.0. A kind given as
             // the text "3" is not converted: it costs the coin, with one warning for the type and
             // one for the drop.
             ASSERT_EQ(d.Coins.size(), 1u);
             EXPECT_EQ(d.Coins[0].CoinType, 3);
         }},
        {"prize set out of range", CoinWith(R"("PrizeType":10)"), 2, coins(0)},
        {"prize piece out of range", CoinWith(R"("PrizeSubType":-1)"), 2, coins(0)},
        {"position NaN (null)", CoinWith(R"("PositionX":null)"), 2, coins(0)},
        {"position past the float range", CoinWith(R"("PositionZ":1e39)"), 2, coins(0)},
        {"position as text", CoinWith(R"("PositionY":"2")"), 3, coins(0)},
        {"rotation infinite", CoinWith(R"("RotationW":-1e300)"), 2, coins(0)},
        {"all-zero rotation is no rotation", CoinWith(R"("RotationW":0)"), 2,
         [](const UserData& d) {
             // With W at 0 the coin's rotation is (0, 0, 0, 0), which turns nothing into a
             // direction. It is replaced by the identity, W = 1, and the coin stays on the table.
             ASSERT_EQ(d.Coins.size(), 1u);
             EXPECT_EQ(d.Coins[0].RotationW, 1.0f);
         }},
        {"a rotation of another length is kept", CoinWith(R"("RotationZ":0.7,"RotationW":-0.7)"), 1,
         [](const UserData& d) {
             // The length here is the root of 0.49 + 0.49, about 0.99. The values are kept to the
             // bit and not scaled to length 1, so a saved rotation does not change by being
             // loaded.
             ASSERT_EQ(d.Coins.size(), 1u);
             EXPECT_EQ(d.Coins[0].RotationZ, 0.7f);
             EXPECT_EQ(d.Coins[0].RotationW, -0.7f);
         }},
        {"coins not an array", R"({"Coins":{},"Level":"2","CoinsCount":"5","Score":"9","PrizeCollection":null})", 2,
         coins(0)},
        {"a coin that is not an object",
         R"({"Coins":[7,{"CoinType":0,"PositionX":0,"PositionY":0,"PositionZ":0}],"Level":"2","CoinsCount":"5","Score":"9","PrizeCollection":null})",
         3, coins(1)},  // the 7, the all-zero rotation, the missing collection
        {"short collection padded",
         R"({"Level":"2","CoinsCount":"5","Score":"9","PrizeCollection":{"SubTypeList":[{"SubType1List":1},{"SubType2List":2}]}})",
         1,
         [](const UserData& d) {
             // Eight entries are added for a single warning: it is given for the list, not for
             // each entry. Entries 0 and 1 keep their counts and the new ones start at 0.
             ASSERT_EQ(d.PrizeCollection->SubTypeList.size(), 10u);
             EXPECT_EQ(d.PrizeCollection->SubTypeList[0].SubType1List, 1);
             EXPECT_EQ(d.PrizeCollection->SubTypeList[1].SubType2List, 2);
             EXPECT_EQ(d.PrizeCollection->SubTypeList[9].SubType4List, 0);
         }},
        {"long collection cut",
         R"({"Level":"2","CoinsCount":"5","Score":"9","PrizeCollection":{"SubTypeList":[{},{},{},{},{},{},{},{},{},{},{},{}]}})",
         1, [](const UserData& d) { EXPECT_EQ(d.PrizeCollection->SubTypeList.size(), 10u); }},
        {"collection count of the wrong type or range",
         R"({"Level":"2","CoinsCount":"5","Score":"9","PrizeCollection":{"SubTypeList":[{"SubType1List":"2","SubType2List":-4,"SubType3List":5000000000}]}})",
         4,  // the text, the too-large number, the negative count, the short list
         [](const UserData& d) {
             // A text, a negative count and one past the range of a 32-bit int all end as 0. A bad
             // count is not clamped to the bound as the purse is.
             const auto& s = d.PrizeCollection->SubTypeList[0];
             EXPECT_EQ(s.SubType1List, 0);
             EXPECT_EQ(s.SubType2List, 0);
             EXPECT_EQ(s.SubType3List, 0);
         }},
        {"collection of the wrong type", R"({"Level":"2","CoinsCount":"5","Score":"9","PrizeCollection":[1]})", 2,
         [](const UserData& d) { EXPECT_EQ(d.PrizeCollection->SubTypeList.size(), 10u); }},
        {"pause time NaN", R"({"PauseTime":null,"Level":"2","CoinsCount":"5","Score":"9","PrizeCollection":null})", 2,
         [](const UserData& d) { EXPECT_EQ(d.PauseTime, 0.0f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Log log;
        UserData d = Parse(c.json, log);
        // Reading and repairing write to the same log, so the count below is their sum.
        RepairUserData(d, log);
        c.check(d);
        EXPECT_EQ(Warnings(log), c.warnings);
        bool said = c.logged.empty();
        for (const auto& e : log.Entries()) {
            // Searching backwards from position 0 can match only at the very start, so this asks
            // whether the line begins with the file's name.
            EXPECT_EQ(e.text.rfind("PlayerData.txt: ", 0), 0u) << e.text;
            said = said || e.text.find(c.logged) != std::string::npos;
        }
        EXPECT_TRUE(said) << "no warning says: " << c.logged;
        // A repaired record is one the repair leaves alone.
        Log again;
        // The copy is repaired so that it can be compared with the record it came from. This holds
        // each replacement value to the repair's own rules: a purse clamped to 1000000000, say,
        // must not count as past the bound the next time.
        UserData copy = d;
        RepairUserData(copy, again);
        EXPECT_TRUE(again.Entries().empty());
        EXPECT_TRUE(SameRecord(copy, d));
    }
}

// ---- The file itself --------------------------------------------------------------------

class UserDataFile : public ::testing::Test {
protected:
    test::TempDir dir;
    Log log;
    Clock clock;
    // Declared last because it is built from the folder, the log and the clock above it. Members
    // are set up in the order of declaration and taken down in reverse, so the manager is gone
    // before the things it uses.
    SaveManager saves{dir.path(), log, clock};
    std::filesystem::path File() const { return dir / "PlayerData.txt"; }
};

TEST_F(UserDataFile, FirstPlayUntilTheFirstSave) {
    EXPECT_TRUE(saves.FirstPlay());
    EXPECT_FALSE(saves.LoadData());
    // A missing file is a first start and not damage, so nothing is logged.
    EXPECT_TRUE(log.Entries().empty());
    UserData d;
    d.Level = "2";
    ASSERT_TRUE(saves.Write(d));
    EXPECT_FALSE(saves.FirstPlay());
    auto back = saves.LoadData();
    ASSERT_TRUE(back);
    // The record was saved with a level alone and has to come back that way: LoadData returns what
    // was written and fills in no defaults. That is left to RepairUserData.
    EXPECT_TRUE(SameRecord(*back, d));
    EXPECT_EQ(saves.savePath(), File());
    EXPECT_EQ(saves.convetPath(), dir / "PlayerPrefs.txt");
}

TEST_F(UserDataFile, DamagedFilesAreKeptAsideEachUnderItsOwnName) {
    // The first two texts are not JSON and the last two are JSON but not objects; each kind has to
    // be set aside. No save has run, so there is no backup for LoadData to fall back on.
    const char* texts[] = {"", "{\"Mute\":", "[1,2]", "\"text\""};
    const char* aside[] = {"PlayerData.txt.bad", "PlayerData.txt.2.bad", "PlayerData.txt.3.bad",
                           "PlayerData.txt.4.bad"};
    for (size_t i = 0; i < std::size(texts); ++i) {
        SCOPED_TRACE(texts[i]);
        // Each round starts with an empty log, because the checks below look up its entries by
        // position.
        log.Clear();
        test::WriteFile(File(), texts[i]);
        EXPECT_FALSE(saves.LoadData());
        EXPECT_FALSE(std::filesystem::exists(File()));
        ASSERT_EQ(log.Entries().size(), 2u);
        const std::string& first = log.Entries()[0].text;
        EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
        EXPECT_NE(first.find(File().string()), std::string::npos) << first;
        EXPECT_NE(first.find("JSON"), std::string::npos) << first;
        EXPECT_EQ(log.Entries()[1].text,
                  "Kept damaged file \"" + File().string() + "\" aside as \"" + (dir / aside[i]).string() + "\"");
        EXPECT_TRUE(saves.FirstPlay());
    }
    // Checked after the loop on purpose: only then does it show that a later damaged file did not
    // overwrite one kept earlier.
    for (size_t i = 0; i < std::size(texts); ++i) EXPECT_EQ(test::ReadFile(dir / aside[i]), texts[i]);
}

TEST_F(UserDataFile, AWriteThatCannotReplaceTheFileFailsCleanly) {
    std::filesystem::create_directory(File());  // rename() cannot put a file over a folder
    UserData d;
    EXPECT_FALSE(saves.Write(d));
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
    EXPECT_NE(log.Entries()[0].text.find("PlayerData.txt"), std::string::npos);
    int files = 0;
    // Everything in the folder but the blocked name is counted, so this also shows that a failed
    // write does not create the backup, even though the first save of a run would refresh it.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) files += entry.path() != File();
    EXPECT_EQ(files, 0) << "no temporary file is left behind";
}

TEST_F(UserDataFile, DeleteDataWithoutAFileDoesNothing) {
    EXPECT_FALSE(saves.Convert());
    EXPECT_TRUE(saves.DeleteData());
    // A file holding nothing but a line break is enough for Convert() to be true; after
    // DeleteData() it is false again.
    test::WriteFile(dir / "PlayerPrefs.txt", "\n");
    EXPECT_TRUE(saves.Convert());
    EXPECT_TRUE(saves.DeleteData());
    EXPECT_FALSE(saves.Convert());
    EXPECT_TRUE(log.Entries().empty());
}

// ---- The backup -----------------------------------------------------------------------------

// A table whose purse tells which copy it came from, saved at `when`.
std::string TableText(const char* purse, const char* when = "2026-12-24T09:55:00") {
    // The moment goes in as a plain text, so a case can also pass one that cannot be read, such as
    // "yesterday". The cases use purse 90 for the file and 80 for the backup.
    UserData d;
    d.Level = "6";
    d.CoinsCount = purse;
    d.Score = "50/600";
    d.LastExitTime = when;
    return WriteUserDataText(d);
}

struct TableBackupCase {
    // Also becomes the end of the test's name, so it has to be unique and made of letters, digits
    // and underscores, as GoogleTest demands.
    const char* name;
    std::optional<std::string> file, backup;  // none: no such file
    const char* purse;                        // of the record read; null: none
    bool fileAside, backupAside;
    const char* restoredLine;  // the warning saying the backup was read, when it was
};
// GoogleTest finds this by the argument's type and prints the case's name; without it a failure
// would show the struct as raw bytes.
void PrintTo(const TableBackupCase& c, std::ostream* os) { *os << c.name; }

class TableBackupAtStart : public UserDataFile, public ::testing::WithParamInterface<TableBackupCase> {};

TEST_P(TableBackupAtStart, TakesTheFirstCopyThatReads) {
    const TableBackupCase& c = GetParam();
    // The clock is fixed at ten o'clock so that the ages in the expected lines can be written out:
    // a backup from 09:55:00 is "5 min 0 s ago".
    clock.SetDevice(*LocalDateTime::ParseIso("2026-12-24T10:00:00"));
    const auto backup = dir / "PlayerData.txt.prev";
    if (c.file) test::WriteFile(File(), *c.file);
    if (c.backup) test::WriteFile(backup, *c.backup);
    std::optional<UserData> d = saves.LoadData();
    ASSERT_EQ(d.has_value(), c.purse != nullptr);
    if (c.purse) {
        EXPECT_EQ(d->CoinsCount, c.purse);
    }
    // The flag has to stay false both when the file itself was read and when neither copy could
    // be.
    EXPECT_EQ(saves.LoadedFromBackup(), c.restoredLine != nullptr);
    EXPECT_EQ(std::filesystem::exists(dir / "PlayerData.txt.bad"), c.fileAside);
    EXPECT_EQ(std::filesystem::exists(dir / "PlayerData.txt.prev.bad"), c.backupAside);
    if (c.fileAside) {
        EXPECT_EQ(test::ReadFile(dir / "PlayerData.txt.bad"), *c.file) << "kept aside as it was";
    }
    if (c.backupAside) {
        EXPECT_EQ(test::ReadFile(dir / "PlayerData.txt.prev.bad"), *c.backup);
    }
    int errors = 0;
    for (const auto& e : log.Entries()) errors += e.level == LogLevel::Error;
    // Each damaged copy costs two errors, so the case with both damaged expects 2 * (1 + 1) = 4.
    // Restoring from the backup is not an error and does not add to the sum.
    EXPECT_EQ(errors, 2 * (c.fileAside + c.backupAside)) << "the damage and where it went, for each";
    if (c.restoredLine) {
        EXPECT_TRUE(log.Contains("The table came from the previous save \"" + backup.string() + "\" " + c.restoredLine +
                                 ": \"" + File().string() + "\" was missing or damaged"))
            << log.Entries().back().text;
    }
    if (!c.file && !c.backup) {
        EXPECT_TRUE(log.Entries().empty()) << "a first start says nothing";
    }
}

// Forty characters end long before the closing brace, as in a write that was broken off, so the
// text cannot be read as JSON.
const std::string kTruncated = TableText("90").substr(0, 40);
// Ages show only the two largest units: from 07:30:05 on the 22nd to 10:00:00 on the 24th is 2 d 2
// h 29 min 55 s, given as "2 d 2 h". A moment later than now or one that cannot be read changes
// only the wording of the line; the backup is still used.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableBackupAtStart,
    ::testing::Values(
        TableBackupCase{"DamagedFileGoodBackup", kTruncated, TableText("80"), "80", true, false,
                        "of 2026-12-24T09:55:00, 5 min 0 s ago"},
        TableBackupCase{"GarbageFileGoodBackup", "\x01\x02 not a table", TableText("80", "2026-12-22T07:30:05"), "80",
                        true, false, "of 2026-12-22T07:30:05, 2 d 2 h ago"},
        TableBackupCase{"BothDamaged", kTruncated, "[80]", nullptr, true, true, nullptr},
        TableBackupCase{"MissingFileGoodBackup", std::nullopt, TableText("80", "2026-12-24T09:59:30"), "80", false,
                        false, "of 2026-12-24T09:59:30, 30 s ago"},
        TableBackupCase{"BackupSavedLaterThanNow", std::nullopt, TableText("80", "2026-12-24T11:00:00"), "80", false,
                        false, "of 2026-12-24T11:00:00 (later than now)"},
        TableBackupCase{"BackupWithAnUnreadableMoment", std::nullopt, TableText("80", "yesterday"), "80", false, false,
                        "(its moment of saving cannot be read)"},
        TableBackupCase{"GoodFileIsTakenOverItsBackup", TableText("90"), TableText("80"), "90", false, false, nullptr},
        TableBackupCase{"NeitherFile", std::nullopt, std::nullopt, nullptr, false, false, nullptr}),
    [](const ::testing::TestParamInfo<TableBackupCase>& info) { return std::string(info.param.name); });

TEST_F(UserDataFile, TheBackupTakesASavesTextOnceAMinuteAtMostOrWhenAsked) {
    const auto backup = dir / "PlayerData.txt.prev";
    auto save = [&](double t, const char* purse, SaveManager::Backup when = SaveManager::Backup::WhenDue) {
        // BeginFrame takes a step and not a moment, so the time already reached is subtracted. The
        // saves below therefore have to come in rising order of time.
        clock.BeginFrame(t - clock.Time());
        UserData d;
        d.CoinsCount = purse;
        ASSERT_TRUE(saves.Write(d, when));
        // Checked on each save, because only the backup waits for its minute; the file itself has
        // to hold the newest record every time.
        EXPECT_EQ(ParseUserDataText(test::ReadFile(File()), log, nullptr)->CoinsCount, purse);
    };
    auto backupPurse = [&] { return ParseUserDataText(test::ReadFile(backup), log, nullptr)->CoinsCount; };
    // There is no earlier refresh to count a minute from, so the first save counts as due even at
    // time 0.
    save(0, "10");
    EXPECT_EQ(test::ReadFile(backup), test::ReadFile(File())) << "the first save of a run refreshes it";
    save(2, "11");
    save(59, "12");
    EXPECT_EQ(backupPurse(), "10") << "autosaves within the minute write the file alone";
    // Exactly 60 seconds after the refresh at 0 is already due, while 59 was not: the limit itself
    // belongs to the due side.
    save(60, "13");
    EXPECT_EQ(backupPurse(), "13");
    // Only two seconds after the refresh at 60, so it is the request and not the clock that brings
    // the backup up to date.
    save(62, "14", SaveManager::Backup::Now);
    EXPECT_EQ(test::ReadFile(backup), test::ReadFile(File())) << "a save that asks refreshes it at once";
    // This is 38 seconds after the refresh at 62, so the backup keeps purse 14 while the file
    // moves on to 15.
    save(100, "15");
    EXPECT_EQ(backupPurse(), "14");
    EXPECT_TRUE(log.Entries().empty());

    // A save that fails leaves both as they were.
    std::filesystem::remove(File());
    // A folder with something in it now stands under the file's name, so the new file cannot be
    // moved into place.
    std::filesystem::create_directories(File() / "in the way");
    // The step brings the time to 200, so the backup would be due by the clock as well as by
    // request. That it still holds 14 shows that it is refreshed only once the file itself has
    // been written.
    clock.BeginFrame(100);
    UserData d;
    d.CoinsCount = "16";
    EXPECT_FALSE(saves.Write(d, SaveManager::Backup::Now));
    EXPECT_EQ(backupPurse(), "14");
}

}  // namespace
}  // namespace bt::game
