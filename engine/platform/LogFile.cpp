// The log file and stderr sinks, each an spdlog logger of its own (none is registered globally).
#include "engine/platform/LogFile.h"

#include <memory>

#include <spdlog/logger.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

namespace bt {
namespace {

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

bool AddLogFileSink(Log& log, const std::filesystem::path& dataFolder, const LogFileOptions& options,
                    std::string* error) {
    bool fileOpened = false;
    std::string problem;
    if (EnsureFolder(dataFolder, &problem)) {
        try {
            // spdlog counts the rotated files, not the current one.
            size_t rotated = options.files > 0 ? options.files - 1 : 0;
            auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>((dataFolder / options.fileName).string(),
                                                                               options.maxBytes, rotated);
            auto file = std::make_shared<spdlog::logger>("brasstide-file", sink);
            file->set_pattern("%Y-%m-%d %H:%M:%S.%e %l: %v");
            file->set_level(spdlog::level::info);
            // Every line reaches the disk at once: the log is most useful right after a crash.
            file->flush_on(spdlog::level::info);
            log.AddSink([file](const LogEntry& e) { file->log(ToSpd(e.level), "{}", e.text); });
            fileOpened = true;
        } catch (const spdlog::spdlog_ex& e) {
            problem = "cannot open the log file in \"" + dataFolder.string() + "\": " + e.what();
        }
    }
    if (!fileOpened && error) *error = problem;
    if (options.echoToStderr) {
        auto echo =
            std::make_shared<spdlog::logger>("brasstide-stderr", std::make_shared<spdlog::sinks::stderr_sink_mt>());
        echo->set_pattern("brasstide: %l: %v");
        echo->set_level(spdlog::level::warn);
        log.AddSink([echo](const LogEntry& e) { echo->log(ToSpd(e.level), "{}", e.text); });
    }
    return fileOpened;
}

}  // namespace bt
