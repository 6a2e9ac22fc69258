// The headless state dump: one JSON object describing the run, its table and its engine state.
// Its keys are a contract with outside checks; add keys, never rename or remove them.
#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace bt {
class App;
}

namespace bt::runner {

nlohmann::json BuildStateDump(App& app);
// Written atomically; false (with the reason in error) when the file cannot be written.
bool WriteStateDump(App& app, const std::filesystem::path& file, std::string* error);

}  // namespace bt::runner
