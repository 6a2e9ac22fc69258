// Rasterised pictures kept in the cache folder: a second start reads them instead of drawing the
// SVG again; a changed SVG or another size misses; a damaged entry is drawn again and replaced.
// A first start reads the seed's pixels; a seed made from an older SVG, or damaged, is passed by.
#include "engine/render/gl/PictureCache.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/gl/CacheFolder.h"
#include "support/TestSupport.h"

namespace bt::test {
namespace {

std::string Svg(const char* color) {
    return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="16" viewBox="0 0 32 16">)") +
           R"(<rect width="32" height="16" fill=")" + color + R"("/></svg>)";
}

class PictureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir / "pictures");
        WriteFile(dir / "pictures" / "flag.svg", Svg("#ff0000"));
    }
    // A fresh cache, as a new start of the game has, over the same folder.
    std::optional<gl::RgbaImage> Raster(int width, const std::filesystem::path& cache = {}) {
        gl::CacheFolder folder(cache.empty() ? dir / "cache" : cache, log);
        folder.SetSeedFolder(seed);
        gl::PictureCache pictures(log);
        pictures.SetFolder(dir / "pictures");
        pictures.SetCacheFolder(&folder);
        std::string error;
        auto image = pictures.Raster("flag", width, &error);
        EXPECT_TRUE(image) << error;
        return image;
    }
    std::vector<std::filesystem::path> Entries(const std::string& folder = "cache") const {
        std::vector<std::filesystem::path> out;
        if (!std::filesystem::exists(dir / folder)) return out;
        for (const auto& e : std::filesystem::directory_iterator(dir / folder)) out.push_back(e.path());
        std::sort(out.begin(), out.end());
        return out;
    }
    // Rewrites the one entry for `width` with its first pixel set to `c`, as a valid entry.
    void Paint(int width, glm::u8vec4 c, const std::string& folder = "cache") {
        for (const auto& path : Entries(folder)) {
            const std::string name = path.filename().string();
            if (name.find("." + std::to_string(width) + ".") == std::string::npos) continue;
            const std::string hex = name.substr(name.size() - 5 - 16, 16);
            const uint64_t key = std::stoull(hex, nullptr, 16);
            std::string payload(*gl::UnwrapCacheEntry(ReadFile(path), "PICT", key));
            for (int i = 0; i < 4; ++i) payload[8 + i] = static_cast<char>(c[i]);
            WriteFile(path, gl::WrapCacheEntry("PICT", key, payload));
            return;
        }
        FAIL() << "no entry for width " << width;
    }
    TempDir dir;
    Log log;
    std::filesystem::path seed;  // none unless a test makes one
};

TEST_F(PictureCacheTest, ASecondStartReadsThePixelsBack) {
    const auto first = Raster(64);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width, 64);
    EXPECT_EQ(first->height, 32);
    EXPECT_EQ(first->At(10, 10), glm::u8vec4(255, 0, 0, 255));
    ASSERT_EQ(Entries().size(), 1u);
    // A pixel only the cache has: it shows, so the SVG was not drawn again.
    Paint(64, {0, 0, 255, 255});
    const auto second = Raster(64);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->At(0, 0), glm::u8vec4(0, 0, 255, 255));
    EXPECT_EQ(second->At(10, 10), glm::u8vec4(255, 0, 0, 255));
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(PictureCacheTest, AChangedPictureOrSizeMisses) {
    ASSERT_TRUE(Raster(64));
    Paint(64, {0, 0, 255, 255});
    WriteFile(dir / "pictures" / "flag.svg", Svg("#00ff00"));
    const auto changed = Raster(64);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->At(0, 0), glm::u8vec4(0, 255, 0, 255)) << "drawn from the new SVG";
    EXPECT_EQ(Entries().size(), 1u) << "the entry of the old SVG is replaced";

    const auto larger = Raster(128);
    ASSERT_TRUE(larger);
    EXPECT_EQ(larger->width, 128);
    EXPECT_EQ(Entries().size(), 2u) << "each size is an entry of its own";
}

TEST_F(PictureCacheTest, ADamagedEntryIsDrawnAgainAndReplaced) {
    ASSERT_TRUE(Raster(64));
    const std::filesystem::path entry = Entries().at(0);
    const std::string whole = ReadFile(entry);
    WriteFile(entry, whole.substr(0, whole.size() - 100));
    const auto again = Raster(64);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->At(0, 0), glm::u8vec4(255, 0, 0, 255));
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_NE(log.Entries()[0].text.find("is damaged"), std::string::npos) << log.Entries()[0].text;
    EXPECT_EQ(ReadFile(entry), whole) << "written whole again";
}

TEST_F(PictureCacheTest, WithoutACacheFolderNothingIsWritten) {
    gl::PictureCache pictures(log);
    pictures.SetFolder(dir / "pictures");
    std::string error;
    ASSERT_TRUE(pictures.Raster("flag", 64, &error)) << error;
    EXPECT_FALSE(std::filesystem::exists(dir / "cache"));
    EXPECT_FALSE(pictures.Raster("missing", 64, &error));
    EXPECT_NE(error.find("no picture \"missing\""), std::string::npos) << error;
}

TEST_F(PictureCacheTest, AFirstStartReadsTheSeedAndPassesByAStaleOne) {
    ASSERT_TRUE(Raster(64, dir / "seed"));
    Paint(64, {0, 0, 255, 255}, "seed");  // a pixel only the seed has
    seed = dir / "seed";
    const auto first = Raster(64);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->At(0, 0), glm::u8vec4(0, 0, 255, 255)) << "the seed's pixels, not drawn again";
    EXPECT_TRUE(Entries().empty()) << "nothing made, nothing written";

    WriteFile(dir / "pictures" / "flag.svg", Svg("#00ff00"));
    const auto changed = Raster(64);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->At(0, 0), glm::u8vec4(0, 255, 0, 255)) << "the seed was made from the old SVG";
    EXPECT_EQ(Entries().size(), 1u);
    EXPECT_EQ(Entries("seed").size(), 1u);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(PictureCacheTest, ADamagedSeedEntryIsDrawnAgainIntoTheCache) {
    ASSERT_TRUE(Raster(64, dir / "seed"));
    const std::filesystem::path entry = Entries("seed").at(0);
    std::string bytes = ReadFile(entry);
    for (size_t at = bytes.size() / 2; at < bytes.size(); at += 97) bytes[at] = static_cast<char>(~bytes[at]);
    WriteFile(entry, bytes);
    seed = dir / "seed";
    for (int start = 0; start < 2; ++start) {
        const auto image = Raster(64);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->At(0, 0), glm::u8vec4(255, 0, 0, 255)) << "start " << start;
        EXPECT_EQ(image->At(63, 31), glm::u8vec4(255, 0, 0, 255)) << "start " << start;
    }
    ASSERT_EQ(log.Entries().size(), 1u) << "the second start reads what the first made";
    EXPECT_NE(log.Entries()[0].text.find("is damaged"), std::string::npos) << log.Entries()[0].text;
    EXPECT_EQ(Entries().size(), 1u);
}

// A picture is rasterised at least as wide as it is drawn and at most a fifth wider; the sizes
// surfaces ask for (powers of two) stay exact, and nothing goes past 2048.
TEST(PictureBucket, TheNextQuarterOctave) {
    for (int p : {16, 32, 256, 512, 1024, 2048}) EXPECT_EQ(gl::PictureBucket(static_cast<float>(p)), p);
    for (float drawn = 1.0f; drawn <= 2048.0f; drawn *= 1.07f) {
        const int bucket = gl::PictureBucket(drawn);
        EXPECT_GE(static_cast<float>(bucket), drawn);
        EXPECT_LE(static_cast<float>(bucket), std::max(16.0f, drawn * 1.2f)) << drawn;
    }
    EXPECT_EQ(gl::PictureBucket(640.0f), 724);  // a full-width picture on the portrait screen
    EXPECT_EQ(gl::PictureBucket(5000.0f), 2048);
}

}  // namespace
}  // namespace bt::test
