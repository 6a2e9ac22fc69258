// The data folder's lock: one holder at a time (in this process too), let go on destruction or
// release, and a folder that cannot hold the lock file reported rather than fatal.
#include "engine/platform/DataFolderLock.h"

#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/TestSupport.h"

namespace bt {
namespace {

using State = DataFolderLock::State;

TEST(DataFolderLock, OneHolderAtATimeUntilItLetsGo) {
    test::TempDir dir;
    const auto folder = dir / "data" / "deeper";  // made on the way
    {
        DataFolderLock first = DataFolderLock::Take(folder);
        ASSERT_EQ(first.state(), State::Held) << first.Problem();
        EXPECT_TRUE(first.Problem().empty());
        EXPECT_TRUE(std::filesystem::is_regular_file(folder / "brasstide.lock"));

        DataFolderLock second = DataFolderLock::Take(folder);
        EXPECT_EQ(second.state(), State::InUse);
        EXPECT_NE(second.Problem().find("\"" + folder.string() + "\""), std::string::npos) << second.Problem();
        EXPECT_NE(second.Problem().find("in use"), std::string::npos) << second.Problem();

        // A moved lock is still the one held; the object it left holds nothing.
        DataFolderLock moved = std::move(first);
        EXPECT_TRUE(moved.Held());
        EXPECT_EQ(first.state(), State::None);  // NOLINT(bugprone-use-after-move): what a move leaves
        EXPECT_EQ(DataFolderLock::Take(folder).state(), State::InUse);
    }
    // Every holder went with the scope.
    DataFolderLock again = DataFolderLock::Take(folder);
    ASSERT_EQ(again.state(), State::Held) << again.Problem();
    again.Release();
    EXPECT_EQ(again.state(), State::None);
    EXPECT_TRUE(DataFolderLock::Take(folder).Held()) << "released before its end";

    // Assigning over a held lock lets its folder go.
    const auto other = dir / "other";
    DataFolderLock holder = DataFolderLock::Take(other);
    ASSERT_TRUE(holder.Held());
    holder = DataFolderLock::Take(folder);
    EXPECT_TRUE(holder.Held());
    EXPECT_TRUE(DataFolderLock::Take(other).Held());
    EXPECT_EQ(DataFolderLock::Take(folder).state(), State::InUse);
}

TEST(DataFolderLock, AFolderThatCannotHoldTheLockFileIsReported) {
    test::TempDir dir;
    test::WriteFile(dir / "file", "a file, not a folder");
    std::filesystem::create_directories(dir / "read-only");
    ::chmod((dir / "read-only").c_str(), 0555);
    struct Case {
        const char* what;
        std::filesystem::path folder;
    };
    std::vector<Case> cases{{"under a file", dir / "file" / "data"}, {"a file", dir / "file"}};
    if (::geteuid() != 0) cases.push_back({"read-only", dir / "read-only"});  // root writes there anyway
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataFolderLock lock = DataFolderLock::Take(c.folder);
        EXPECT_EQ(lock.state(), State::Unavailable);
        EXPECT_NE(lock.Problem().find(c.folder.string()), std::string::npos) << lock.Problem();
        EXPECT_FALSE(std::filesystem::exists(c.folder / "brasstide.lock"));
    }
    ::chmod((dir / "read-only").c_str(), 0755);
}

}  // namespace
}  // namespace bt
