// Sends every engine log line to "brasstide.log" in the data folder (rotating, through spdlog)
// and, optionally, warnings and errors to standard error.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace bt {

class Log;

struct LogFileOptions {
    std::string fileName = "brasstide.log";
    size_t maxBytes = 1024 * 1024;  // per file, before rotating
    size_t files = 3;               // brasstide.log plus the older brasstide.1.log, brasstide.2.log
    bool echoToStderr = true;       // warnings and errors only
};

// Adds the sinks to log. When the file cannot be opened, false with *error; the stderr echo is
// added all the same, so a broken data folder still shows its errors.
bool AddLogFileSink(Log& log, const std::filesystem::path& dataFolder, const LogFileOptions& options = {},
                    std::string* error = nullptr);

}  // namespace bt
