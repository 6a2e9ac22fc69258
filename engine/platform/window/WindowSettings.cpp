// A flat JSON object of texts, read once and written whole at every change (a key press).
#include "engine/platform/window/WindowSettings.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace bt {

WindowSettings::WindowSettings(const std::filesystem::path& dataFolder, Log& log)
    : file_(dataFolder / kFileName), log_(&log), text_("{}") {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    std::string error;
    std::optional<std::string> text = ReadFile(file_, &error);
    const nlohmann::json j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    bool texts = j.is_object();
    if (texts)
        for (const auto& [key, value] : j.items()) texts = texts && value.is_string();
    if (!texts) {
        log_->Error(file_.string() + " is not an object of texts (" + (text ? "unreadable JSON" : error) +
                    "); the window's choices start afresh");
        KeepAside(file_, *log_);
        return;
    }
    text_ = *text;
}

std::string WindowSettings::Get(std::string_view key) const {
    const nlohmann::json j = nlohmann::json::parse(text_, nullptr, false);
    if (!j.is_object()) return {};
    const auto it = j.find(std::string(key));
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void WindowSettings::Set(std::string_view key, std::string_view value) {
    nlohmann::json j = nlohmann::json::parse(text_, nullptr, false);
    if (!j.is_object()) j = nlohmann::json::object();
    j[std::string(key)] = std::string(value);
    text_ = j.dump(2) + "\n";
    std::string error;
    if (!WriteFileAtomic(file_, text_, &error)) log_->Warning("window: " + error);
}

}  // namespace bt
