// Fuzzes the preferences line: any bytes read into a table (and a list of what could not be read)
// without crashing, and a table written back reads as the same keys and values (floats within the
// seven digits the line keeps), with nothing left unread.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "game/persistence/MyPlayerPrefs.h"

namespace {

bool Close(const bt::game::PrefValue& a, const bt::game::PrefValue& b) {
    if (a.index() != b.index()) return false;
    const float* x = std::get_if<float>(&a);
    if (!x) return a == b;
    float y = std::get<float>(b);
    if (std::isnan(*x) || std::isnan(y)) return std::isnan(*x) && std::isnan(y);
    if (std::isinf(*x) || std::isinf(y)) return *x == y;
    return std::fabs(*x - y) <= 1e-6f * std::fabs(*x) + 1e-37f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace bt::game::prefs_text;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    bt::Log log;
    Unread unread;
    bt::game::PrefTable table = Deserialize(text, &log, &unread);
    std::string line = Serialize(table);
    if (line.find('\n') != std::string::npos) std::abort();  // one line, whatever the keys hold
    // A first key that itself starts with a byte order mark loses it on reading, as any editor would.
    if (line.rfind("\xEF\xBB\xBF", 0) == 0) return 0;
    bt::Log again;
    Unread none;
    bt::game::PrefTable back = Deserialize(line + "\n", &again, &none);
    if (!again.Entries().empty() || !none.empty()) std::abort();  // what we write reads without a complaint
    if (back.size() != table.size()) std::abort();
    for (auto a = table.begin(), b = back.begin(); a != table.end(); ++a, ++b)
        if (a->first != b->first || !Close(a->second, b->second)) std::abort();
    return 0;
}
