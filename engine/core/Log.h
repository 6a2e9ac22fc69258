// The engine log: three levels, lines kept verbatim. The game's quoted lines are behaviour,
// so the log keeps them in memory (for the state dump and tests) and forwards them to sinks.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bt {

enum class LogLevel { Info, Warning, Error };

std::string_view LogLevelName(LogLevel level);  // "info", "warning", "error"

struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(const LogEntry&)>;

    void Info(std::string_view text) { Write(LogLevel::Info, text); }
    void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    void Error(std::string_view text) { Write(LogLevel::Error, text); }
    void Write(LogLevel level, std::string_view text);

    // Entries kept in memory; the oldest are dropped past the limit so an hour of play stays small.
    const std::vector<LogEntry>& Entries() const { return entries_; }
    size_t Dropped() const { return dropped_; }
    void SetKeepLimit(size_t limit) { keepLimit_ = limit; }
    void Clear();

    bool Contains(std::string_view text) const;  // an entry with exactly this text
    size_t Count(std::string_view text) const;

    void AddSink(Sink sink) { sinks_.push_back(std::move(sink)); }

private:
    std::vector<LogEntry> entries_;
    std::vector<Sink> sinks_;
    size_t keepLimit_ = 20000;
    size_t dropped_ = 0;
};

}  // namespace bt
