// config.json through the real binary: written from the shipped defaults at the first start, a
// damaged one kept aside, and no link, id or key ever in the log of a run.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/Runner.h"
#include "support/TestSupport.h"

namespace bt::test {
namespace {

std::string ShippedDefaults() { return ReadFile(std::filesystem::path(BT_SOURCE_DIR) / "assets/config/defaults.json"); }

// Every value of the shipped defaults that shows up in `text`.
std::vector<std::string> LeakedValues(const std::string& text) {
    std::vector<std::string> leaked;
    const nlohmann::json defaults = nlohmann::json::parse(ShippedDefaults());
    for (const auto& [key, value] : defaults.items())
        if (text.find(value.get<std::string>()) != std::string::npos) leaked.push_back(key);
    return leaked;
}

TEST(ConfigE2E, WrittenAtFirstStartKeptAsideWhenDamagedAndNeverLogged) {
    TempDir dir;
    auto first = RunHeadless(dir.path(), "", {"--seconds", "0.5"});
    ASSERT_EQ(first.result.exitCode, 0) << first.result.err;
    const auto config = dir / "data" / "config.json";
    EXPECT_EQ(ReadFile(config), ShippedDefaults());

    // Cut inside a value: a parser's message quoting the text near the error would leak it.
    const std::string defaults = ShippedDefaults();
    const std::string damaged = defaults.substr(0, defaults.find("Bd0Kh8oOOL8dKLzdocJ2") + 20);
    WriteFile(config, damaged);
    auto second = RunHeadless(dir.path(), "", {"--seconds", "0.5", "--language", "Russian"});
    ASSERT_EQ(second.result.exitCode, 0) << second.result.err;
    EXPECT_EQ(ReadFile(dir / "data" / "config.json.bad"), damaged);
    EXPECT_EQ(ReadFile(config), defaults);
    bool named = false;
    for (const auto& e : second.dump["log"])
        named =
            named || (e["level"] == "error" && e["text"].get<std::string>().find(config.string()) != std::string::npos);
    EXPECT_TRUE(named) << "an error line names the damaged file";

    const std::string logFile = ReadFile(dir / "data" / "brasstide.log");
    EXPECT_FALSE(logFile.empty());
    EXPECT_EQ(LeakedValues(logFile), std::vector<std::string>{});
    EXPECT_EQ(LeakedValues(second.dump["log"].dump()), std::vector<std::string>{});
    EXPECT_EQ(LeakedValues(first.dump["log"].dump()), std::vector<std::string>{});
    EXPECT_EQ(LeakedValues(second.result.out + second.result.err), std::vector<std::string>{});
}

}  // namespace
}  // namespace bt::test
