// Cache entries: what was written reads back, anything else (another key or kind, a flipped
// byte, a cut-off file) is a miss, a damaged file is reported, and newer versions replace older.
// The seed answers what the folder lacks and is only ever read.
#include "engine/render/gl/CacheFolder.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "support/TestSupport.h"

namespace bt::test {
namespace {

// The whole entry has to read back before the misses mean anything, so that check is an ASSERT.
// After it, each case changes one thing: the key, the kind, one bit or the length.
TEST(CacheEntry, OnlyTheEntryAsWrittenReadsBack) {
    const std::string payload = "pixels \x01\x02\x03 and more";
    const std::string file = gl::WrapCacheEntry("PICT", 42, payload);
    ASSERT_EQ(gl::UnwrapCacheEntry(file, "PICT", 42), std::string_view(payload));
    EXPECT_EQ(gl::UnwrapCacheEntry(file, "PICT", 43), std::nullopt) << "another key";
    EXPECT_EQ(gl::UnwrapCacheEntry(file, "FONT", 42), std::nullopt) << "another kind";
    // XOR with 0x10 flips a single bit and keeps the length, so these misses must come from the
    // entry's content, not from its size.
    for (size_t at : {size_t{0}, size_t{9}, size_t{14}, file.size() - 1}) {
        std::string flipped = file;
        flipped[at] = static_cast<char>(flipped[at] ^ 0x10);
        EXPECT_EQ(gl::UnwrapCacheEntry(flipped, "PICT", 42), std::nullopt) << "byte " << at;
    }
    for (size_t keep : {size_t{0}, size_t{20}, file.size() - 1})
        EXPECT_EQ(gl::UnwrapCacheEntry(file.substr(0, keep), "PICT", 42), std::nullopt) << keep << " bytes";
    // The whole entry is still there at the front, so a longer file must not pass on the strength
    // of a good prefix.
    EXPECT_EQ(gl::UnwrapCacheEntry(file + "x", "PICT", 42), std::nullopt) << "a byte too many";
}

TEST(CacheEntry, KeysFollowEveryByte) {
    EXPECT_EQ(gl::HashBytes("tex_table_bed"), gl::HashBytes("tex_table_bed"));
    EXPECT_NE(gl::HashBytes("tex_table_bed"), gl::HashBytes("tex_table_bee"));
    EXPECT_NE(gl::HashBytes("abcdefgh1"), gl::HashBytes("abcdefgh2")) << "a byte past the first word";
    // The explicit count of 2 keeps the zero byte in the string; built from the literal alone it
    // would stop there and both sides would hash the same "a".
    EXPECT_NE(gl::HashBytes(std::string("a\0", 2)), gl::HashBytes("a")) << "the length counts";
    EXPECT_NE(gl::HashBytes("x", 1), gl::HashBytes("x", 2)) << "the seed counts";
}

// GoogleTest builds a fresh fixture for each test, so the log and the directory start empty. The
// caches are locals of the test bodies and are gone before the log they were given.
class CacheFolderTest : public ::testing::Test {
protected:
    TempDir dir;
    Log log;
    // Only names the path and creates nothing, which lets a test check whether the cache itself
    // made the folder.
    std::filesystem::path Folder() const { return dir / "cache"; }
};

TEST_F(CacheFolderTest, WrittenEntriesReadBackAndReplaceTheirOlderVersions) {
    gl::CacheFolder cache(Folder(), log);
    EXPECT_EQ(cache.Read("picture.a.64.1.rgba", "PICT", 1), std::nullopt) << "nothing there yet";
    // The last argument is the name prefix shared by an entry's versions: writing
    // "picture.a.64.2.rgba" later with "picture.a.64." removes "picture.a.64.1.rgba" but leaves
    // "picture.b.64.1.rgba" alone.
    cache.Write("picture.a.64.1.rgba", "PICT", 1, "old", "picture.a.64.");
    cache.Write("picture.b.64.1.rgba", "PICT", 1, "other", "picture.b.64.");
    EXPECT_TRUE(cache.Wait());
    EXPECT_EQ(cache.Read("picture.a.64.1.rgba", "PICT", 1), "old");
    cache.Write("picture.a.64.2.rgba", "PICT", 2, "new", "picture.a.64.");
    // The files are looked at on disk below, so the write and the removal that goes with it must
    // have finished first.
    cache.Wait();
    EXPECT_EQ(cache.Read("picture.a.64.2.rgba", "PICT", 2), "new");
    EXPECT_FALSE(std::filesystem::exists(Folder() / "picture.a.64.1.rgba")) << "the older version goes";
    EXPECT_TRUE(std::filesystem::exists(Folder() / "picture.b.64.1.rgba")) << "others stay";
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(CacheFolderTest, ADamagedEntryIsAMissWithAWarningAndIsMadeAgain) {
    {
        gl::CacheFolder cache(Folder(), log);
        cache.Write("fonts.7.atlas", "FONT", 7, std::string(1000, 'g'));
    }  // the destructor finishes the write
    std::string bytes = ReadFile(Folder() / "fonts.7.atlas");
    // Half of the entry stays under its proper name, so the read finds a file and has to reject it
    // by its content; unlike an absent entry, that leaves a warning.
    WriteFile(Folder() / "fonts.7.atlas", bytes.substr(0, bytes.size() / 2));
    gl::CacheFolder cache(Folder(), log);
    EXPECT_EQ(cache.Read("fonts.7.atlas", "FONT", 7), std::nullopt);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Warning);
    EXPECT_NE(log.Entries()[0].text.find("fonts.7.atlas is damaged"), std::string::npos) << log.Entries()[0].text;
    cache.Write("fonts.7.atlas", "FONT", 7, std::string(1000, 'g'));
    cache.Wait();
    EXPECT_EQ(cache.Read("fonts.7.atlas", "FONT", 7), std::string(1000, 'g'));
}

TEST_F(CacheFolderTest, WithoutAFolderNothingIsKept) {
    gl::CacheFolder cache({}, log);
    EXPECT_FALSE(cache.On());
    cache.Write("x", "PICT", 1, "data");
    cache.Wait();
    EXPECT_EQ(cache.Read("x", "PICT", 1), std::nullopt);
    // An empty folder path joined with "x" is the relative path "x", which would land in the
    // working directory.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "x"));
}

TEST_F(CacheFolderTest, AWriteThatFailsIsLoggedNotThrown) {
    // A regular file holds the folder's name, so no directory can be made there and the write has
    // to fail.
    WriteFile(dir / "blocker", "a file where the folder should be");
    gl::CacheFolder cache(dir / "blocker", log);
    cache.Write("picture.a.64.1.rgba", "PICT", 1, "data");
    EXPECT_FALSE(cache.Wait());
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Warning);
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // text begins with "cache: ".
    EXPECT_EQ(log.Entries()[0].text.rfind("cache: ", 0), 0u) << log.Entries()[0].text;
}

class CacheSeedFolderTest : public CacheFolderTest {
protected:
    std::filesystem::path Seed() const { return dir / "seed"; }
    // The seed is made by an ordinary cache pointed at its folder, so its entries have the normal
    // format. A failed ASSERT here keeps the test body from running on a half-made seed.
    void SetUp() override {
        gl::CacheFolder maker(Seed(), log);
        maker.Write("fonts.7.atlas", "FONT", 7, "seeded fonts");
        maker.Write("picture.a.64.1.rgba", "PICT", 1, "seeded a");
        ASSERT_TRUE(maker.Wait());
    }
};

TEST_F(CacheSeedFolderTest, TheSeedAnswersWhatTheFolderLacksAndIsNeverWritten) {
    gl::CacheFolder cache(Folder(), log);
    cache.SetSeedFolder(Seed());
    EXPECT_EQ(cache.Read("fonts.7.atlas", "FONT", 7), "seeded fonts");
    EXPECT_EQ(cache.Read("picture.a.64.1.rgba", "PICT", 1), "seeded a");
    EXPECT_EQ(cache.Read("picture.b.64.1.rgba", "PICT", 1), std::nullopt) << "in neither";
    EXPECT_FALSE(std::filesystem::exists(Folder())) << "a seed entry is read where it is, not copied";

    // A newer version goes to the folder; the older one's removal stays out of the seed.
    cache.Write("picture.a.64.2.rgba", "PICT", 2, "made a", "picture.a.64.");
    // The folder's own entry comes first.
    cache.Write("fonts.7.atlas", "FONT", 7, "own fonts", "fonts.");
    ASSERT_TRUE(cache.Wait());
    EXPECT_EQ(cache.Read("picture.a.64.2.rgba", "PICT", 2), "made a");
    // Both folders now hold this name with the same kind and key, so only the payload tells which
    // one answered.
    EXPECT_EQ(cache.Read("fonts.7.atlas", "FONT", 7), "own fonts");
    // This name matches the prefix "picture.a.64." given with the newer version, so it would be
    // gone if the removal reached into the seed.
    EXPECT_TRUE(std::filesystem::exists(Seed() / "picture.a.64.1.rgba"));
    EXPECT_TRUE(std::filesystem::exists(Folder() / "fonts.7.atlas"));
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(CacheSeedFolderTest, ADamagedSeedEntryIsMadeAgainIntoTheFolderAndWarnsOnce) {
    const std::string whole = ReadFile(Seed() / "fonts.7.atlas");
    std::string flipped = whole;
    flipped.back() = static_cast<char>(flipped.back() ^ 1);
    WriteFile(Seed() / "fonts.7.atlas", flipped);
    {
        gl::CacheFolder cache(Folder(), log);
        cache.SetSeedFolder(Seed());
        EXPECT_EQ(cache.Read("fonts.7.atlas", "FONT", 7), std::nullopt);
        ASSERT_EQ(log.Entries().size(), 1u);
        // The full path is checked because the same file name can exist in both folders; it shows
        // the warning is about the seed's copy.
        EXPECT_NE(log.Entries()[0].text.find((Seed() / "fonts.7.atlas").string() + " is damaged"), std::string::npos)
            << log.Entries()[0].text;
        cache.Write("fonts.7.atlas", "FONT", 7, "remade fonts", "fonts.");
    }
    // A second cache over the same folders plays the next start; the block above has ended, so the
    // first one's destructor has finished its write.
    gl::CacheFolder next(Folder(), log);
    next.SetSeedFolder(Seed());
    EXPECT_EQ(next.Read("fonts.7.atlas", "FONT", 7), "remade fonts");
    // Both caches share this log, so the one entry is still the first cache's warning; reading the
    // damaged seed again would have added a second.
    EXPECT_EQ(log.Entries().size(), 1u) << "the next start reads the remade entry, not the seed's";
    EXPECT_EQ(ReadFile(Seed() / "fonts.7.atlas"), flipped) << "the seed is left as it is";
}

}  // namespace
}  // namespace bt::test
