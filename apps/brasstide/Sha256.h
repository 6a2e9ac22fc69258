// SHA-256 of a byte string, as lower-case hex: how a recording names the files it started from
// and the state it ended in.
#pragma once

#include <string>
#include <string_view>

namespace bt::runner {

std::string Sha256Hex(std::string_view data);

}  // namespace bt::runner
