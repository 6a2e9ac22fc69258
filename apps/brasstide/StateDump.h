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

// A replay plays in a folder of its own: log lines naming it are shown naming the session's
// folder, as the session wrote them. Empty: lines as they are.
struct FolderAlias {
    std::string path;     // the folder the app uses
    std::string shownAs;  // the folder the lines name instead
};

nlohmann::json BuildStateDump(App& app, const FolderAlias& alias = {});
// The dump as its file holds it.
std::string StateDumpText(App& app, const FolderAlias& alias = {});
// Written atomically; false (with the reason in error) when the file cannot be written.
bool WriteStateDump(App& app, const std::filesystem::path& file, std::string* error, const FolderAlias& alias = {});

}  // namespace bt::runner
