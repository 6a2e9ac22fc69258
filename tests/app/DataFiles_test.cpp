// The starting files of a data folder: which count, their copy, and how a mismatch is named.
#include "apps/brasstide/DataFiles.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace bt::runner {
namespace {

// Checks the starting files of a data folder on real temporary folders. ReadDataFiles lists a
// folder, WriteDataFiles copies that list elsewhere, and DataDifference compares recorded digests
// with a later reading, giving an empty text when they agree. The helper reduces a reading to its
// names in the order read, so comparing names also pins the order.
std::vector<std::string> Names(const std::vector<DataFile>& files) {
    std::vector<std::string> names;
    for (const DataFile& f : files) names.push_back(f.digest.name);
    return names;
}

TEST(DataFiles, TheLogTheLockAtomicWritesAndSubfoldersAreNoPartOfTheStart) {
    test::TempDir dir;
    // "notes brasstide.log.txt" contains the log's name and must still be kept, so excluding by a
    // match on part of a name would fail here.
    for (const char* name : {"settings.json", "PlayerData.txt", "brasstide.log", "brasstide.2.log", "brasstide.lock",
                             ".settings.json.tmp-12-3", "notes brasstide.log.txt", "PlayerData.txt.prev",
                             ".PlayerData.txt.prev.tmp-12-4", "settings.json.prev", "settings.json.bad"})
        test::WriteFile(dir / name, std::string("x") + name);
    std::filesystem::create_directories(dir / "replays");
    test::WriteFile(dir / "replays" / "session.rec", "kept apart");
    std::string error;
    // The list names files to leave out: PlayerData.txt is absent from the expected names, while
    // its .prev backup stays.
    auto files = ReadDataFiles(dir.path(), {"PlayerData.txt"}, &error);
    ASSERT_TRUE(files) << error;
    // The backups are what a start reads when a file is damaged: a replay must find them too.
    EXPECT_EQ(Names(*files), (std::vector<std::string>{"PlayerData.txt.prev", "notes brasstide.log.txt",
                                                       "settings.json", "settings.json.bad", "settings.json.prev"}));
    // Index 2 is settings.json in byte order, where capitals come before small letters. Its
    // content is "x" plus the 13 characters of its name, hence 14 bytes.
    EXPECT_EQ((*files)[2].digest.size, 14u);
    EXPECT_EQ((*files)[2].content, "xsettings.json");
    // A folder that does not exist reads as an empty list, not as a failure.
    auto none = ReadDataFiles(dir / "never made", {}, &error);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

TEST(DataFiles, ACopyHoldsExactlyTheFilesAndMatchesTheirListing) {
    test::TempDir dir;
    std::filesystem::create_directories(dir / "from");
    std::filesystem::create_directories(dir / "to");
    test::WriteFile(dir / "from" / "settings.json", "{}");
    test::WriteFile(dir / "from" / "PlayerData.txt", "table");
    // Must be gone after the copy, or the two name lists below would differ.
    test::WriteFile(dir / "to" / "stale.txt", "from an older copy");
    std::string error;
    auto files = ReadDataFiles(dir / "from", {}, &error);
    ASSERT_TRUE(files) << error;
    ASSERT_TRUE(WriteDataFiles(*files, dir / "to", &error)) << error;
    auto copied = ReadDataFiles(dir / "to", {}, &error);
    ASSERT_TRUE(copied) << error;
    EXPECT_EQ(Names(*copied), Names(*files));
    std::vector<DataFileDigest> listing;
    for (const DataFile& f : *files) listing.push_back(f.digest);
    EXPECT_EQ(DataDifference(listing, *copied), "");
}

struct Mismatch {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture; the folder comes in as
    // the argument.
    void (*change)(const std::filesystem::path& folder);
    const char* says;
};

class DataMismatch : public ::testing::TestWithParam<Mismatch> {};

TEST_P(DataMismatch, NamesTheFileAndWhatIsWrong) {
    test::TempDir dir;
    test::WriteFile(dir / "settings.json", "{\"a\":1}");
    test::WriteFile(dir / "PlayerData.txt", "table");
    std::string error;
    auto before = ReadDataFiles(dir.path(), {}, &error);
    ASSERT_TRUE(before) << error;
    std::vector<DataFileDigest> listing;
    for (const DataFile& f : *before) listing.push_back(f.digest);
    GetParam().change(dir.path());
    auto after = ReadDataFiles(dir.path(), {}, &error);
    ASSERT_TRUE(after) << error;
    // rfind at position 0 matches only at the start, so the expected text is a prefix and the
    // digests after it need not be spelled out.
    EXPECT_EQ(DataDifference(listing, *after).rfind(GetParam().says, 0), 0u) << DataDifference(listing, *after);
}

// The edited text has the same 7 bytes in length as before, so only its SHA-256 can give the
// change away.
INSTANTIATE_TEST_SUITE_P(
    Changes, DataMismatch,
    ::testing::Values(
        Mismatch{"edited", [](const std::filesystem::path& d) { test::WriteFile(d / "settings.json", "{\"a\":2}"); },
                 "settings.json differs (recorded 7 bytes, SHA-256 "},
        Mismatch{"removed", [](const std::filesystem::path& d) { std::filesystem::remove(d / "PlayerData.txt"); },
                 "PlayerData.txt is missing"},
        Mismatch{"added", [](const std::filesystem::path& d) { test::WriteFile(d / "PlayerPrefs.txt", "old"); },
                 "PlayerPrefs.txt was not there when the session started"}),
    [](const ::testing::TestParamInfo<Mismatch>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace bt::runner
