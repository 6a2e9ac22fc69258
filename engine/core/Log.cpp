// The engine log's in-memory record and sink fan-out.
#include "engine/core/Log.h"

#include <algorithm>

namespace bt {

// Hands each line to the sinks, then appends it to an in-memory list that loses its older half
// when full. Contains and Count look only at the lines still held there.
std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view text) {
    LogEntry entry{level, std::string(text)};
    for (auto& sink : sinks_) sink(entry);
    if (entries_.size() >= keepLimit_) {
        // Drop the older half at once so trimming stays cheap.
        size_t drop = entries_.size() / 2;
        // With the default limit of 20000, the write that finds 20000 entries removes 10000 and
        // leaves 10001, its own included.
        entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(drop));
        dropped_ += drop;
    }
    entries_.push_back(std::move(entry));
}

void Log::Clear() {
    entries_.clear();
    dropped_ = 0;
}

bool Log::Contains(std::string_view text) const { return Count(text) > 0; }

size_t Log::Count(std::string_view text) const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.text == text; }));
}

}  // namespace bt
