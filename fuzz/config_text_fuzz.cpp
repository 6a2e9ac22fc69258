// Fuzzes the reader of config.json and window.json: any bytes are refused with a reason or read
// as an object of texts, and those texts written back as JSON read as the same keys and values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/platform/ConfigFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto values = bt::ParseConfigText(text, &error);
    if (!values) {
        if (error.empty()) std::abort();
        return 0;
    }
    // What was read is valid UTF-8 (the parser checks), so it writes back without throwing.
    const std::string written = nlohmann::json(*values).dump(2);
    auto back = bt::ParseConfigText(written, &error);
    if (!back || *back != *values) std::abort();
    return 0;
}
