// Engine keys come from the app; the game fills in its own (mode, purse, coins, ...).
#include "apps/brasstide/StateDump.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/platform/App.h"
#include "engine/platform/AtomicFile.h"
#include "game/startup/Game.h"

namespace bt::runner {
namespace {

// Gathers the state of a run into one JSON object: clock, settings, sounds, log lines, scene
// objects and whatever the game adds through DescribeState. BuildStateDump collects it,
// StateDumpText turns it into text, and WriteStateDump hands that same text to an atomic file
// write. Log lines pass through Aliased on the way, so runs in different folders can show the same
// folder name. Positions go through Vec, which puts null in place of a coordinate that is infinite
// or not a number.
nlohmann::json Vec(const glm::vec3& v) {
    auto num = [](float f) { return std::isfinite(f) ? nlohmann::json(f) : nlohmann::json(nullptr); };
    return nlohmann::json::array({num(v.x), num(v.y), num(v.z)});
}

std::string Aliased(std::string text, const FolderAlias& alias) {
    // An empty path would match everywhere, and each insertion would lengthen the text, so the
    // loop would not end.
    if (alias.path.empty() || alias.path == alias.shownAs) return text;
    // The search resumes behind the inserted name, so a shownAs that contains path is not replaced
    // again: with /a shown as /a/b, /a/x becomes /a/b/x once.
    for (size_t at = text.find(alias.path); at != std::string::npos;
         at = text.find(alias.path, at + alias.shownAs.size()))
        text.replace(at, alias.path.size(), alias.shownAs);
    return text;
}

}  // namespace

nlohmann::json BuildStateDump(App& app, const FolderAlias& alias) {
    nlohmann::json dump = nlohmann::json::object();
    dump["game_time"] = app.clock.Time();
    dump["frames"] = app.clock.FrameCount();
    game::DescribeState(app, dump);

    nlohmann::json settings = nlohmann::json::object();
    app.settings().ForEach([&](const std::string& key, const StoredSettings::Value& value) {
        if (const int* i = std::get_if<int>(&value))
            settings[key] = *i;
        else
            settings[key] = std::get<std::string>(value);
    });
    dump["settings"] = std::move(settings);

    nlohmann::json sounds = nlohmann::json::object();
    for (const auto& [cue, count] : app.audio().Played()) sounds[cue] = count;
    dump["sounds"] = std::move(sounds);

    nlohmann::json log = nlohmann::json::array();
    for (const auto& e : app.log.Entries())
        log.push_back({{"level", std::string(LogLevelName(e.level))}, {"text", Aliased(e.text, alias)}});
    dump["log"] = std::move(log);

    nlohmann::json objects = nlohmann::json::array();
    for (GameObject* o : app.scene().Objects()) {
        if (game::IsCoin(*o)) continue;
        bool insideCoin = false;
        // Walks the whole parent chain, so objects nested several levels below a coin are left out
        // too.
        for (GameObject* p = o->Parent(); p && !insideCoin; p = p->Parent()) insideCoin = game::IsCoin(*p);
        if (insideCoin) continue;  // a coin's particle children belong to the coin
        objects.push_back(
            {{"name", o->name}, {"active", o->ActiveInHierarchy()}, {"position", Vec(o->transform().Position())}});
    }
    dump["objects"] = std::move(objects);

    // Not in the runner's fixed keys: what the stand-in ad network and store were asked and told.
    if (auto* services = dynamic_cast<HeadlessAppServices*>(&app.Services())) {
        dump["ads"] = services->AdStandIn().Describe();
        dump["store"] = {{"answers", services->StoreStandIn().Answers()}};
    }
    return dump;
}

std::string StateDumpText(App& app, const FolderAlias& alias) {
    // Bytes that are not valid UTF-8 become replacement characters; the default handler would
    // throw instead.
    return BuildStateDump(app, alias).dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

bool WriteStateDump(App& app, const std::filesystem::path& file, std::string* error, const FolderAlias& alias) {
    return WriteFileAtomic(file, StateDumpText(app, alias), error);
}

}  // namespace bt::runner
