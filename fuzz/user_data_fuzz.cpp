// Fuzzes the user-data reader: any bytes are refused with a reason or read into a record; once
// repaired, the record is written and read back unchanged, and the repair has nothing left to do.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "game/persistence/UserData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace bt::game;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    bt::Log log;
    std::string error;
    auto record = ParseUserDataText(text, log, &error);
    if (!record) {
        if (error.empty()) std::abort();
        return 0;
    }
    RepairUserData(*record, log);
    std::string written = WriteUserDataText(*record);
    bt::Log again;
    auto back = ParseUserDataText(written, again, &error);
    if (!back || !again.Entries().empty()) std::abort();
    RepairUserData(*back, again);
    if (!again.Entries().empty()) std::abort();
    if (!SameRecord(*back, *record)) std::abort();
    if (WriteUserDataText(*back) != written) std::abort();
    return 0;
}
