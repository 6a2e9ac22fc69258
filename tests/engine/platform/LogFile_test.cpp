// The log file sink: every line in brasstide.log, rotation, and the stderr echo of problems.
#include "engine/platform/LogFile.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "support/TestSupport.h"

namespace bt {
namespace {

// Attaches the file sink to a Log in a temporary folder, logs some lines and reads back the files
// or the captured stderr. AddLogFileSink tells by its result whether the file can be used, and its
// options set the size limit, the number of files and the echo. The files are read right after the
// log calls with no flush between, so each line has to be written through at once.
TEST(LogFile, EveryLineReachesTheFile) {
    test::TempDir dir;
    Log log;
    // The "data" folder doesn't exist yet, so the sink has to create it.
    ASSERT_TRUE(AddLogFileSink(log, dir / "data", {.echoToStderr = false}));
    log.Info("->Call In AdMob<-");
    // The braces must come out unchanged: a message is plain text and may not be taken as a format
    // string.
    log.Warning("careful {} braces");
    log.Error("GameManager not found!");
    std::string text = test::ReadFile(dir / "data" / "brasstide.log");
    EXPECT_NE(text.find("info: ->Call In AdMob<-\n"), std::string::npos) << text;
    EXPECT_NE(text.find("warning: careful {} braces\n"), std::string::npos) << text;
    EXPECT_NE(text.find("error: GameManager not found!\n"), std::string::npos) << text;
    EXPECT_EQ(log.Entries().size(), 3u) << "the in-memory record is kept as well";
}

TEST(LogFile, RotatesIntoAFixedNumberOfFiles) {
    test::TempDir dir;
    Log log;
    ASSERT_TRUE(AddLogFileSink(log, dir.path(), {.maxBytes = 300, .files = 3, .echoToStderr = false}));
    // The messages alone come to 1490 bytes with their line ends, more than the 900 that three
    // files of 300 can hold. The oldest file must therefore be dropped, while the newest line
    // stays in brasstide.log.
    for (int i = 0; i < 100; ++i) log.Info("line number " + std::to_string(i));
    EXPECT_TRUE(std::filesystem::exists(dir / "brasstide.log"));
    EXPECT_TRUE(std::filesystem::exists(dir / "brasstide.1.log"));
    EXPECT_TRUE(std::filesystem::exists(dir / "brasstide.2.log"));
    EXPECT_FALSE(std::filesystem::exists(dir / "brasstide.3.log"));
    EXPECT_LE(std::filesystem::file_size(dir / "brasstide.1.log"), 300u);
    EXPECT_NE(test::ReadFile(dir / "brasstide.log").find("line number 99"), std::string::npos);
}

TEST(LogFile, EchoesOnlyWarningsAndErrorsToStderr) {
    test::TempDir dir;
    Log log;
    ::testing::internal::CaptureStderr();
    // Default options leave the echo on. The exact match below also shows that an info line stays
    // out of stderr.
    ASSERT_TRUE(AddLogFileSink(log, dir.path()));
    log.Info("quiet line");
    log.Warning("loud line");
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "brasstide: warning: loud line\n");
}

TEST(LogFile, UnusableFolderReportsButStillEchoes) {
    test::TempDir dir;
    // A plain file stands where the folder should be, so creating the folder fails.
    test::WriteFile(dir / "blocked", "x");
    Log log;
    std::string error;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(AddLogFileSink(log, dir / "blocked", {}, &error));
    log.Error("still seen");
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(error.find("blocked"), std::string::npos) << error;
    EXPECT_EQ(err, "brasstide: error: still seen\n");
}

}  // namespace
}  // namespace bt
