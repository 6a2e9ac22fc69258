// Number texts as the labels hold them: parsing that fails like the platform's integer parse
// (an exception ends the running callback), and the default number formatting.
#pragma once

#include <string>
#include <string_view>

namespace bt::game {

// Decimal integer with optional surrounding blanks and sign; throws std::invalid_argument on
// anything else and std::out_of_range past 32 bits.
int ParseInt(std::string_view text);
bool TryParseInt(std::string_view text, int& out);

// Whole values print without a fraction ("30"); others in the shortest form that reads back.
std::string FormatNumber(double value);

}  // namespace bt::game
