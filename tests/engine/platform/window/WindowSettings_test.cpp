// The window's own stored choices: kept across starts, a damaged file kept aside and started
// afresh, and nothing of it in the game's settings.
#include "engine/platform/window/WindowSettings.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "support/TestSupport.h"

namespace bt {
namespace {

// Stores the window's choices by name in a file of their own and reads them back through a second
// instance on the same folder. There is no flush to call: a choice is on disk once it has been
// set. A file that can't be used is renamed, reported as an error, and replaced at the next Set.
TEST(WindowSettings, AChoiceIsKeptForTheNextStart) {
    test::TempDir dir;
    Log log;
    {
        WindowSettings first(dir.path(), log);
        EXPECT_EQ(first.Get("GraphicsQuality"), "") << "nothing stored yet";
        first.Set("GraphicsQuality", "low");
        first.Set("Other", "x");
        first.Set("GraphicsQuality", "high");
        EXPECT_EQ(first.Get("GraphicsQuality"), "high");
    }
    WindowSettings next(dir.path(), log);
    EXPECT_EQ(next.Get("GraphicsQuality"), "high");
    EXPECT_EQ(next.Get("Other"), "x");
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "settings.json"));
}

TEST(WindowSettings, ADamagedFileIsKeptAsideAndTheChoicesStartAfresh) {
    // Cut short, not an object, and a choice that isn't text; here one number is enough to set the
    // whole file aside.
    for (const char* text : {"{\"GraphicsQuality\": ", "[\"low\"]", "{\"GraphicsQuality\": 3}"}) {
        test::TempDir dir;
        Log log;
        test::WriteFile(dir / WindowSettings::kFileName, text);
        WindowSettings s(dir.path(), log);
        EXPECT_EQ(s.Get("GraphicsQuality"), "") << text;
        EXPECT_TRUE(std::filesystem::exists(dir / "window.json.bad")) << text;
        ASSERT_FALSE(log.Entries().empty()) << text;
        EXPECT_EQ(log.Entries()[0].level, LogLevel::Error) << text;
        s.Set("GraphicsQuality", "low");
        // Opened while s is still alive, so the write can't be waiting for its destructor.
        EXPECT_EQ(WindowSettings(dir.path(), log).Get("GraphicsQuality"), "low") << text;
        EXPECT_EQ(test::ReadFile(dir / "window.json.bad"), text) << "what was there is kept";
    }
}

}  // namespace
}  // namespace bt
