// Label number parsing and formatting.
#include "game/table/TextFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace bt::game {
namespace {

// Turns label text into 32-bit integers and numbers back into label text. One scanner judges the
// text and returns its outcome as a value; the throwing parse maps each failure to its own
// exception, while the trying parse folds both failures into false. Formatting is separate and
// shares nothing with the scanner.
enum class ParseResult { Ok, Format, Overflow };

ParseResult Parse(std::string_view text, int& out) {
    size_t b = 0, e = text.size();
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (b < e && blank(text[b])) ++b;
    while (e > b && blank(text[e - 1])) --e;
    std::string_view t = text.substr(b, e - b);
    bool negative = false;
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
        negative = t[0] == '-';
        t.remove_prefix(1);
    }
    if (t.empty()) return ParseResult::Format;
    int64_t value = 0;
    for (char c : t) {
        if (c < '0' || c > '9') return ParseResult::Format;
        value = value * 10 + (c - '0');
        // Tested after each digit, so a long text stops before the 64-bit value can overflow.
        // 2147483648 passes here because "-2147483648" is valid; without a minus sign the check
        // after the loop refuses it.
        if (value > 2147483648LL) return ParseResult::Overflow;
    }
    if (negative) value = -value;
    if (value > 2147483647LL || value < -2147483648LL) return ParseResult::Overflow;
    out = static_cast<int>(value);
    return ParseResult::Ok;
}

}  // namespace

int ParseInt(std::string_view text) {
    int v = 0;
    switch (Parse(text, v)) {
        case ParseResult::Ok:
            return v;
        case ParseResult::Format:
            throw std::invalid_argument("Input string was not in a correct format: '" + std::string(text) + "'");
        case ParseResult::Overflow:
            throw std::out_of_range("Value was either too large or too small for an Int32: '" + std::string(text) +
                                    "'");
    }
    return v;
}

bool TryParseInt(std::string_view text, int& out) { return Parse(text, out) == ParseResult::Ok; }

std::string FormatNumber(double value) {
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", value);
        std::string s = buf;
        // A value of -0.0 counts as whole and prints as "-0"; it must show as plain 0.
        return s == "-0" ? "0" : s;
    }
    char buf[64];
    // Narrowing to float first drops double noise: 0.1 + 0.2 prints as 0.3.
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<float>(value));
    return ec == std::errc() ? std::string(buf, ptr) : std::string("NaN");
}

}  // namespace bt::game
