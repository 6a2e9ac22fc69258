// Decimal exponents of number texts, and JSON numbers too large for a double rewritten so that
// the rest of the document still parses.
#include "engine/platform/NumberText.h"

#include <limits>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace bt {
namespace {

// Checks two helpers for numbers held as text. DecimalExponent gives the power of ten of the first
// nonzero digit without converting the value, so it also works far outside the range of a double.
// SaturateJsonNumbers walks a JSON text, puts the largest double in place of each number beyond
// it, and lists what it replaced with the offset. The last test feeds that result to the parser.
TEST(NumberText, DecimalExponent) {
    // "12e400" is 1.2e401, hence 401, and "0.01E3" is 10, hence 1. Zero has no leading digit and
    // gives 0. An exponent too long for an integer stops at 1'000'000'000 instead of overflowing.
    const std::pair<const char*, int64_t> cases[] = {{"0", 0},
                                                     {"0.000", 0},
                                                     {"1", 0},
                                                     {"123.4", 2},
                                                     {"-123.4", 2},
                                                     {"+7", 0},
                                                     {"0.00123", -3},
                                                     {"12e400", 401},
                                                     {"1E+5", 5},
                                                     {"1.5e-7", -7},
                                                     {"0.01E3", 1},
                                                     {"007", 0},
                                                     {"1e99999999999999999999", 1'000'000'000}};
    for (const auto& [text, exponent] : cases) EXPECT_EQ(DecimalExponent(text), exponent) << text;
}

TEST(NumberText, OnlyNumbersTooLargeForADoubleAreReplaced) {
    // Too large by its length alone, with no exponent written: about 1e400 against a limit near
    // 1.8e308.
    const std::string digits400(400, '9');
    struct Case {
        std::string json, expected;
        std::vector<std::string> found;
    };
    // Left alone are numbers too small for a double, the largest double itself, and whatever
    // stands inside strings, even after escaped quotes. The sign stays in the output and is part
    // of the text found. In 01e400 the leading 0 is kept and 1e400 is taken as the next number. A
    // lone minus or an unfinished exponent is passed through.
    const Case cases[] = {
        {R"({"a":1e400})", R"({"a":1.7976931348623157e308})", {"1e400"}},
        {R"([-1E+400,2])", R"([-1.7976931348623157e308,2])", {"-1E+400"}},
        {"[" + digits400 + "]", "[1.7976931348623157e308]", {digits400}},
        {R"({"a":1e-400,"b":1.7976931348623157e308,"c":-0.0})",
         R"({"a":1e-400,"b":1.7976931348623157e308,"c":-0.0})",
         {}},
        {R"({"1e400":"1e400 \"1e400\" \\","x":[1e400 ,3]})",
         R"({"1e400":"1e400 \"1e400\" \\","x":[1.7976931348623157e308 ,3]})",
         {"1e400"}},
        {R"({"a":01e400,"b":1e400x})",
         R"({"a":01.7976931348623157e308,"b":1.7976931348623157e308x})",
         {"1e400", "1e400"}},  // not JSON before or after; the parser still says so
        {R"({"a":-,"b":1e})", R"({"a":-,"b":1e})", {}},
    };
    for (const auto& c : cases) {
        std::vector<OversizedNumber> found;
        EXPECT_EQ(SaturateJsonNumbers(c.json, &found), c.expected) << c.json;
        std::vector<std::string> texts;
        for (const auto& f : found) {
            texts.push_back(f.text);
            // The replacement has 22 characters against 5 for "1e400", so positions in the output
            // drift after the first change; an offset must be used with the input.
            EXPECT_EQ(c.json.substr(f.offset, f.text.size()), f.text) << "the offset is in the original text";
        }
        EXPECT_EQ(texts, c.found) << c.json;
    }
}

TEST(NumberText, TheRestOfTheDocumentParses) {
    const std::string json = R"({"x":[1e400,-1e999],"keep":"me","n":3})";
    // With exceptions turned off, a failed parse returns a discarded value, which the checks can
    // test for.
    auto parsed = nlohmann::json::parse(SaturateJsonNumbers(json), nullptr, false);
    ASSERT_TRUE(parsed.is_object());
    // Exact equality holds because 17 significant digits are enough for a double to read back
    // unchanged.
    EXPECT_EQ(parsed["x"][0].get<double>(), std::numeric_limits<double>::max());
    EXPECT_EQ(parsed["x"][1].get<double>(), -std::numeric_limits<double>::max());
    EXPECT_EQ(parsed["keep"], "me");
    EXPECT_EQ(parsed["n"], 3);
    EXPECT_TRUE(nlohmann::json::parse(json, nullptr, false).is_discarded()) << "the library alone loses it all";
}

}  // namespace
}  // namespace bt
