// Number texts that a reader has to take apart by hand: the decimal exponent of a number's text,
// and JSON numbers too large for a double, which stop nlohmann-json's parser outright.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bt {

// The power of ten of the first nonzero digit of "[+-]digits[.digits][(e|E)[+-]digits]", 0 for
// zero: 2 for "123.4", -3 for "0.00123", 401 for "12e400". The exponent saturates, so any length
// of digits is safe. Past 0 the value is at least 1, below 0 under 1.
int64_t DecimalExponent(std::string_view number);

struct OversizedNumber {
    size_t offset;     // of the number in the original text
    std::string text;  // as it was written
};

// The JSON text with every number that a double cannot hold (1e400, four hundred digits) written
// as the largest double of its sign instead, so that one such value costs only itself: the
// library's parser, with or without a SAX handler or callback, gives up on the whole document at
// the first one. Strings and everything else are left as they are; the text is unchanged (and not
// copied twice) when there is nothing to replace. Each replaced number is listed in *found.
std::string SaturateJsonNumbers(std::string_view json, std::vector<OversizedNumber>* found = nullptr);

}  // namespace bt
