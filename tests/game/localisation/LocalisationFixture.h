// An app whose streaming assets are a temporary folder, so each test writes its own
// LocalBase.xml; the config defaults still come from the source tree.
#pragma once

#include <memory>
#include <string>

#include "engine/platform/App.h"
#include "support/TestSupport.h"

namespace bt::test {

struct LocalisationApp {
    TempDir dir;
    std::unique_ptr<App> app;

    explicit LocalisationApp(std::string language = "English") {
        std::filesystem::create_directories(dir / "assets");
        App::Options o = TestAppOptions(dir / "data");
        o.assetsDir = dir / "assets";
        o.configDefaults = std::filesystem::path(BT_SOURCE_DIR) / "assets" / "config" / "defaults.json";
        o.language = std::move(language);
        app = std::make_unique<App>(o);
    }
    void WriteTable(const std::string& xml) const { WriteFile(dir / "assets" / "LocalBase.xml", xml); }
    Log& log() const { return app->log; }
    Scene& scene() const { return app->scene(); }
    // Error lines logged since the last Clear that contain `part`.
    int Errors(const std::string& part) const {
        int n = 0;
        for (const auto& e : app->log.Entries())
            n += e.level == LogLevel::Error && e.text.find(part) != std::string::npos;
        return n;
    }
};

}  // namespace bt::test
