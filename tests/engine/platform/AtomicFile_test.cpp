// Atomic writes (never a torn or half-replaced file), whole-file reads and keeping damaged
// files aside.
#include "engine/platform/AtomicFile.h"

#include <atomic>
#include <thread>
#include <vector>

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

// Runs the atomic writer, the whole-file reader and the two clean-up helpers against real files in
// a temporary folder, then compares the file contents and the number of entries left. Counting
// entries is how leftover temporaries are caught: one target and nothing else gives 1, and the
// count does not look inside subfolders. Failures are provoked with a size limit in a child
// process, a folder in the target's place, a missing parent and a read-only folder. The step hook
// is shared by the whole process, so its test takes it off again at the end.
size_t FilesIn(const std::filesystem::path& folder) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++n;
    return n;
}

TEST(AtomicFile, WritesAndReplacesLeavingNoTemporaryFile) {
    test::TempDir dir;
    auto file = dir / "data.json";
    // The length is given because the text holds a zero byte; without it the string would end
    // after "a".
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
    // The size limit set below applies to a whole process, so the write runs in a child and the
    // test runner keeps its own limits.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // By default this signal kills a process that writes past its limit. Ignored, it lets the
        // write return an error that the code under test has to handle.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::string error;
        // 1 << 20 is 1048576 bytes, 256 times the 4096 allowed, so the write fails after a part
        // has reached the temporary file.
        bool ok = WriteFileAtomic(file, std::string(1 << 20, 'x'), &error);
        bool namesFile = error.find(file.string()) != std::string::npos;
        // _exit ends the child at once, without going back into the test runner or flushing output
        // buffers copied from the parent. The exit code carries the verdict, as a failed
        // expectation in the child would not reach the parent.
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
    // The one entry is the folder standing at the target; "keep" lies inside it and is not
    // counted.
    EXPECT_EQ(FilesIn(dir.path()), 1u);

    // The writer does not create a missing parent folder; the caller has to make it first.
    EXPECT_FALSE(WriteFileAtomic(dir / "missing" / "file.txt", "new", &error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

TEST(AtomicFile, FailsInReadOnlyFolder) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    test::TempDir dir;
    auto file = dir / "a.txt";
    test::WriteFile(file, "original");
    // The file itself stays writable, but creating the temporary and renaming it both need write
    // permission on the folder. Writing in place would have succeeded here and changed the
    // original.
    chmod(dir.path().c_str(), 0555);
    EXPECT_FALSE(WriteFileAtomic(file, "new"));
    // Permission comes back before the checks, as the file could not be deleted from a read-only
    // folder afterwards.
    chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(test::ReadFile(file), "original");
}

// A reader racing the writer only ever sees one whole version or the other.
TEST(AtomicFile, ConcurrentReaderNeverSeesATornFile) {
    test::TempDir dir;
    auto file = dir / "race.txt";
    // Both versions have the same length, so a mixture shows up in the content and not in the
    // size.
    const std::string a(64 * 1024, 'a'), b(64 * 1024, 'b');
    // The file exists before the reader starts, so a failed read counts as torn too: replacing
    // must leave no moment without a file.
    ASSERT_TRUE(WriteFileAtomic(file, a));
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::thread reader([&] {
        while (!done) {
            auto text = ReadFile(file);
            if (!text || (*text != a && *text != b)) ++torn;
        }
    });
    // Starts with b at i = 0 and alternates, so each write really changes the content.
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(WriteFileAtomic(file, i % 2 ? a : b));
    // The reader loops until this is set; joining before it would wait forever.
    done = true;
    reader.join();
    EXPECT_EQ(torn, 0);
}

TEST(AtomicFile, ReadFileReportsMissingAndFolder) {
    test::TempDir dir;
    std::string error;
    EXPECT_FALSE(ReadFile(dir / "nope.txt", &error));
    EXPECT_NE(error.find("nope.txt"), std::string::npos) << error;
    // Linux lets a folder be opened for reading and fails at the read, so the error has to be
    // caught there as well.
    EXPECT_FALSE(ReadFile(dir.path(), &error));
    EXPECT_EQ(ReadFile(dir / "nope.txt"), std::nullopt);
    test::WriteFile(dir / "empty", "");
    // An empty file is a successful read with an empty string, distinct from the nullopt of a
    // failed one.
    EXPECT_EQ(ReadFile(dir / "empty"), std::string());
}

// Read at the size the file tells, and past it: a file telling none (as /proc's) comes whole too.
TEST(AtomicFile, ReadFileReadsLargeFilesAndFilesThatTellNoSizeWhole) {
    test::TempDir dir;
    std::string large(3 << 20, '\0');
    // The pattern runs slightly faster than the index, so i = 42 gives 42 but i = 43 gives 44. It
    // repeats every 32768 bytes, so a block lost or swapped at a smaller offset changes the
    // content.
    for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>((i * 131) >> 7);
    test::WriteFile(dir / "large", large);
    EXPECT_EQ(ReadFile(dir / "large"), large);
    const std::optional<std::string> status = ReadFile("/proc/self/status");
    ASSERT_TRUE(status);
    EXPECT_NE(status->find("\nPid:"), std::string::npos);
    EXPECT_NE(status->find("\nnonvoluntary_ctxt_switches:"), std::string::npos) << "its last line too";
}

// Global because the hook is a plain function with no object to keep its record in; the test
// clears it before each write it checks.
std::vector<AtomicWriteStep> g_steps;
void RecordStep(AtomicWriteStep step, const std::filesystem::path&) { g_steps.push_back(step); }

// The test hook sees every step in order, and a write that fails never reaches the rename.
TEST(AtomicFile, TheWriteHookSeesEveryStep) {
    using S = AtomicWriteStep;
    test::TempDir dir;
    g_steps.clear();
    SetAtomicWriteHook(RecordStep);
    ASSERT_TRUE(WriteFileAtomic(dir / "a.txt", "x"));
    // The order carries the guarantee: data is flushed before the rename, so the final name does
    // not point at unwritten content after a crash, and the folder is synced last so that the
    // rename itself lasts.
    EXPECT_EQ(g_steps, (std::vector<S>{S::Created, S::Written, S::Flushed, S::Closed, S::Renamed, S::FolderSynced}));
    g_steps.clear();
    // A file cannot be renamed over a folder, even an empty one, so this write gets as far as
    // Closed and stops.
    std::filesystem::create_directory(dir / "folder");
    EXPECT_FALSE(WriteFileAtomic(dir / "folder", "x"));
    EXPECT_EQ(g_steps, (std::vector<S>{S::Created, S::Written, S::Flushed, S::Closed}));
    SetAtomicWriteHook(nullptr);
    g_steps.clear();
    ASSERT_TRUE(WriteFileAtomic(dir / "a.txt", "y"));
    EXPECT_TRUE(g_steps.empty());
}

TEST(AtomicFile, KeepAsideNeverReplacesAnEarlierCopy) {
    test::TempDir dir;
    Log log;
    auto file = dir / "PlayerData.txt";
    test::WriteFile(dir / "PlayerData.txt.bad", "first damage");
    std::filesystem::create_directory(dir / "PlayerData.txt.2.bad");  // even a folder stays
    test::WriteFile(file, "new damage");
    auto aside = KeepAside(file, log);
    ASSERT_TRUE(aside);
    // The plain .bad name is tried first and numbering starts at 2. Both are taken here, so the
    // copy gets 3, and the folder further down gets 4.
    EXPECT_EQ(*aside, dir / "PlayerData.txt.3.bad");
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(test::ReadFile(*aside), "new damage");
    EXPECT_EQ(test::ReadFile(dir / "PlayerData.txt.bad"), "first damage");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "PlayerData.txt.2.bad"));
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
    EXPECT_EQ(log.Entries()[0].text,
              "Kept damaged file \"" + file.string() + "\" aside as \"" + aside->string() + "\"");

    // A damaged folder is kept aside the same way, under the first free name.
    std::filesystem::create_directory(file);
    test::WriteFile(file / "inside", "x");
    EXPECT_EQ(KeepAside(file, log), dir / "PlayerData.txt.4.bad");
    EXPECT_EQ(test::ReadFile(dir / "PlayerData.txt.4.bad" / "inside"), "x");

    EXPECT_FALSE(KeepAside(dir / "absent", log));
    // Two successful moves and one failure make three entries.
    EXPECT_EQ(log.Entries().size(), 3u) << "a failed keep-aside is logged too";
    EXPECT_EQ(log.Entries()[2].level, LogLevel::Error);
}

TEST(AtomicFile, TemporariesOfEndedWritersGoAndEverythingElseStays) {
    test::TempDir dir;
    const std::string ended = std::to_string(test::EndedProcessId());
    // The parent process is certain to be running during the test, so its id stands for a writer
    // still at work.
    const std::string running = std::to_string(::getppid());
    // A temporary's name is a dot, the target's name, ".tmp-", the writer's process id, a dash and
    // a number.
    const std::string stale[] = {"." + std::string("PlayerData.txt.tmp-") + ended + "-0",
                                 ".settings.json.tmp-" + ended + "-17", ".PlayerData.txt.prev.tmp-" + ended + "-2",
                                 ".settings.json.prev.tmp-" + ended + "-18"};
    // Apart from the running writer and the ordinary files, each name breaks one part of that
    // pattern: no leading dot, no number, no target name, or an id that is not all digits.
    const std::string kept[] = {".settings.json.tmp-" + running + "-3",  // a writer still at work
                                "PlayerData.txt.tmp-" + ended + "-1",    // not a name of ours
                                ".x.tmp-" + ended,
                                ".x.tmp-" + ended + "-",
                                ".x.tmp-1a-2",
                                ".tmp-" + ended + "-1",
                                "PlayerData.txt",
                                "PlayerData.txt.prev",  // the backups and what was kept aside stay
                                "settings.json.prev",
                                "PlayerData.txt.prev.bad"};
    for (const auto& name : stale) test::WriteFile(dir / name, "half");
    for (const auto& name : kept) test::WriteFile(dir / name, "keep");
    std::filesystem::create_directories(dir / ("cache/.entry.tmp-" + ended + "-2"));
    test::WriteFile(dir / "cache" / (".entry.tmp-" + ended + "-5"), "only the folder itself is cleaned");

    // Four is the size of the stale list, so nothing in the kept list or under cache was counted.
    EXPECT_EQ(RemoveStaleTemporaries(dir.path()), 4);
    for (const auto& name : stale) EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
    for (const auto& name : kept) EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
    EXPECT_TRUE(std::filesystem::exists(dir / "cache" / (".entry.tmp-" + ended + "-5")));
    // A folder that does not exist counts as nothing to remove, not as an error.
    EXPECT_EQ(RemoveStaleTemporaries(dir / "absent"), 0);
}

}  // namespace
}  // namespace bt
