// Atomic writes (never a torn or half-replaced file), whole-file reads and keeping damaged
// files aside.
#include "engine/platform/AtomicFile.h"

#include <atomic>
#include <thread>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "support/TestSupport.h"

namespace bt {
namespace {

size_t FilesIn(const std::filesystem::path& folder) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++n;
    return n;
}

TEST(AtomicFile, WritesAndReplacesLeavingNoTemporaryFile) {
    test::TempDir dir;
    auto file = dir / "data.json";
    std::string binary("a\0b\nc", 5);
    ASSERT_TRUE(WriteFileAtomic(file, "first"));
    ASSERT_TRUE(WriteFileAtomic(file, binary));
    EXPECT_EQ(test::ReadFile(file), binary);
    EXPECT_EQ(FilesIn(dir.path()), 1u);
    EXPECT_EQ(ReadFile(file), binary);
}

// A write cut short (here by the file size limit, as a full disk would) must leave the old file.
TEST(AtomicFile, FailedWriteLeavesTargetUntouched) {
    test::TempDir dir;
    auto file = dir / "settings.json";
    test::WriteFile(file, "original");
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::string error;
        bool ok = WriteFileAtomic(file, std::string(1 << 20, 'x'), &error);
        bool namesFile = error.find(file.string()) != std::string::npos;
        _exit(!ok && namesFile ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write should fail and name the file";
    EXPECT_EQ(test::ReadFile(file), "original");
    EXPECT_EQ(FilesIn(dir.path()), 1u) << "the temporary file must be removed";
}

TEST(AtomicFile, FailsCleanlyWhenTargetCannotBeReplaced) {
    test::TempDir dir;
    // A non-empty folder in the target's place: the rename fails after the temporary was written.
    auto target = dir / "save.txt";
    std::filesystem::create_directory(target);
    test::WriteFile(target / "keep", "x");
    std::string error;
    EXPECT_FALSE(WriteFileAtomic(target, "new", &error));
    EXPECT_NE(error.find("save.txt"), std::string::npos) << error;
    EXPECT_EQ(test::ReadFile(target / "keep"), "x");
    EXPECT_EQ(FilesIn(dir.path()), 1u);

    EXPECT_FALSE(WriteFileAtomic(dir / "missing" / "file.txt", "new", &error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

TEST(AtomicFile, FailsInReadOnlyFolder) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    test::TempDir dir;
    auto file = dir / "a.txt";
    test::WriteFile(file, "original");
    chmod(dir.path().c_str(), 0555);
    EXPECT_FALSE(WriteFileAtomic(file, "new"));
    chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(test::ReadFile(file), "original");
}

// A reader racing the writer only ever sees one whole version or the other.
TEST(AtomicFile, ConcurrentReaderNeverSeesATornFile) {
    test::TempDir dir;
    auto file = dir / "race.txt";
    const std::string a(64 * 1024, 'a'), b(64 * 1024, 'b');
    ASSERT_TRUE(WriteFileAtomic(file, a));
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::thread reader([&] {
        while (!done) {
            auto text = ReadFile(file);
            if (!text || (*text != a && *text != b)) ++torn;
        }
    });
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(WriteFileAtomic(file, i % 2 ? a : b));
    done = true;
    reader.join();
    EXPECT_EQ(torn, 0);
}

TEST(AtomicFile, ReadFileReportsMissingAndFolder) {
    test::TempDir dir;
    std::string error;
    EXPECT_FALSE(ReadFile(dir / "nope.txt", &error));
    EXPECT_NE(error.find("nope.txt"), std::string::npos) << error;
    EXPECT_FALSE(ReadFile(dir.path(), &error));
    EXPECT_EQ(ReadFile(dir / "nope.txt"), std::nullopt);
    test::WriteFile(dir / "empty", "");
    EXPECT_EQ(ReadFile(dir / "empty"), std::string());
}

TEST(AtomicFile, KeepAsideReplacesOlderBadFileAndLogs) {
    test::TempDir dir;
    Log log;
    auto file = dir / "PlayerData.txt";
    test::WriteFile(dir / "PlayerData.txt.bad", "older damage");
    test::WriteFile(file, "new damage");
    ASSERT_TRUE(KeepAside(file, log));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(test::ReadFile(dir / "PlayerData.txt.bad"), "new damage");
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
    EXPECT_NE(log.Entries()[0].text.find(file.string()), std::string::npos) << log.Entries()[0].text;

    EXPECT_FALSE(KeepAside(dir / "absent", log));
    EXPECT_EQ(log.Entries().size(), 2u) << "a failed keep-aside is logged too";
}

}  // namespace
}  // namespace bt
