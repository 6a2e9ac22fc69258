// Fuzzes the headless script parser: any bytes must parse or fail with a line number, never crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "apps/brasstide/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = bt::runner::ParseScript(text);
    if (parsed.error && parsed.error->line <= 0) std::abort();
    if (parsed.error && !parsed.commands.empty()) std::abort();
    for (size_t i = 1; i < parsed.commands.size(); ++i)
        if (parsed.commands[i - 1].at > parsed.commands[i].at) std::abort();
    return 0;
}
