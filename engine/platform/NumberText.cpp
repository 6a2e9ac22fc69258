// Decimal exponents and the saturation of oversized JSON numbers.
#include "engine/platform/NumberText.h"

#include <algorithm>
#include <charconv>

namespace bt {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The length of a JSON number at the start of `text` (RFC 8259), 0 when there is none.
size_t JsonNumberLength(std::string_view text) {
    size_t i = 0;
    auto digits = [&] {
        size_t start = i;
        while (i < text.size() && IsDigit(text[i])) ++i;
        return i > start;
    };
    if (i < text.size() && text[i] == '-') ++i;
    if (i < text.size() && text[i] == '0')
        ++i;
    else if (!digits())
        return 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (!digits()) return 0;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (!digits()) return 0;
    }
    return i;
}

bool TooLargeForDouble(std::string_view number) {
    double value = 0;
    auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // Out of range is either too large or too small; a tiny number reads as zero, which is fine.
    return ec == std::errc::result_out_of_range && DecimalExponent(number) >= 0;
}

}  // namespace

int64_t DecimalExponent(std::string_view number) {
    if (!number.empty() && (number[0] == '+' || number[0] == '-')) number.remove_prefix(1);
    size_t e = number.find_first_of("eE");
    std::string_view mantissa = number.substr(0, e);
    size_t point = mantissa.find('.');
    std::string_view whole = mantissa.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? std::string_view() : mantissa.substr(point + 1);
    int64_t power = 0;
    if (size_t j = whole.find_first_not_of('0'); j != std::string_view::npos)
        power = static_cast<int64_t>(whole.size() - 1 - j);
    else if (size_t k = fraction.find_first_not_of('0'); k != std::string_view::npos)
        power = -static_cast<int64_t>(k + 1);
    else
        return 0;
    int64_t exponent = 0;
    bool negative = false;
    if (e != std::string_view::npos) {
        size_t i = e + 1;
        if (i < number.size() && (number[i] == '+' || number[i] == '-')) negative = number[i++] == '-';
        for (; i < number.size() && IsDigit(number[i]); ++i)
            exponent = std::min<int64_t>(exponent * 10 + (number[i] - '0'), 1'000'000'000);
    }
    return power + (negative ? -exponent : exponent);
}

std::string SaturateJsonNumbers(std::string_view json, std::vector<OversizedNumber>* found) {
    std::string out;
    size_t copied = 0;  // json[0, copied) is in out already
    bool inString = false;
    for (size_t i = 0; i < json.size(); ++i) {
        char c = json[i];
        if (inString) {
            if (c == '\\')
                ++i;  // the escaped character, whatever it is
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
            continue;
        }
        if (c != '-' && !IsDigit(c)) continue;
        size_t length = JsonNumberLength(json.substr(i));
        if (length == 0) continue;  // not a number; the parser will say so
        std::string_view number = json.substr(i, length);
        if (TooLargeForDouble(number)) {
            if (found) found->push_back({i, std::string(number)});
            out.append(json.substr(copied, i - copied));
            out += number[0] == '-' ? "-1.7976931348623157e308" : "1.7976931348623157e308";
            copied = i + length;
        }
        i += length - 1;
    }
    if (copied == 0) return std::string(json);
    out.append(json.substr(copied));
    return out;
}

}  // namespace bt
