// The cache seed holds what a first start would make, named as the window reads it: the icon,
// the fonts, and each picture of the frames at every width the window fetches it at.
#include "engine/platform/window/CacheSeed.h"

#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/window/DesktopWindow.h"
#include "engine/render/gl/CacheFolder.h"
#include "engine/render/gl/PictureCache.h"
#include "support/TestSupport.h"

namespace bt::test {
namespace {

std::string Svg(int w, int h) {
    const std::string size = "width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\"";
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + size + " viewBox=\"0 0 " + std::to_string(w) + " " +
           std::to_string(h) + "\"><rect " + size + " fill=\"#3366cc\"/></svg>";
}

UiDrawItem Picture(std::string name, glm::vec2 size, bool keepAspect) {
    UiDrawItem item;
    item.picture = std::move(name);
    item.rect = {{10.0f, 10.0f}, glm::vec2(10.0f) + size};
    item.preserveAspect = keepAspect;
    return item;
}

class CacheSeedTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir / "pictures");
        WriteFile(dir / "pictures" / (std::string(kWindowIconPicture) + ".svg"), Svg(64, 64));
        WriteFile(dir / "pictures" / "wide.svg", Svg(200, 100));
    }
    // The seed's entry names without their keys: "picture.wide.45", "fonts".
    std::set<std::string> Made() const {
        std::set<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir / "seed")) {
            std::string name = e.path().filename().string();
            name = name.substr(0, name.rfind('.'));       // the kind's extension
            out.insert(name.substr(0, name.rfind('.')));  // the key
        }
        return out;
    }
    TempDir dir;
    Log log;
};

TEST_F(CacheSeedTest, HoldsTheIconTheFontsAndEachPictureAtTheWidthsItIsFetchedAt) {
    std::filesystem::create_directories(dir / "seed");
    WriteFile(dir / "seed" / "picture.old.64.0123456789abcdef.rgba", "left from an earlier build");
    WriteFile(dir / "seed" / "notes.txt", "not an entry: none of the seed's business");
    // Fitted to its 2:1 aspect, the wide picture in a 100x20 box is drawn 40 wide: fetched at the
    // box's width first, then at the fit's. A label and a plain block fetch nothing.
    UiDrawItem label;
    label.kind = UiDrawKind::Text;
    label.text = "PLAY";
    const std::vector<std::vector<UiDrawItem>> frames = {
        {Picture("wide", {100, 20}, true), label, Picture("", {50, 50}, false)},
        {Picture("wide", {100, 20}, true), Picture("wide", {300, 300}, false), Picture("missing", {10, 10}, false)}};
    CacheSeedReport report;
    std::string error;
    ASSERT_TRUE(MakeCacheSeed(dir / "seed", dir / "pictures", frames, log, &report, &error)) << error;
    EXPECT_EQ(ReadFile(dir / "seed" / "notes.txt"), "not an entry: none of the seed's business");
    std::filesystem::remove(dir / "seed" / "notes.txt");
    EXPECT_EQ(Made(), (std::set<std::string>{"fonts", "picture." + std::string(kWindowIconPicture) + ".128",
                                             "picture.wide.108", "picture.wide.45", "picture.wide.304"}));
    EXPECT_EQ(report.pictures, 4u);
    EXPECT_TRUE(report.fonts);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_NE(log.Entries()[0].text.find("no picture \"missing\""), std::string::npos) << log.Entries()[0].text;

    // A start over an empty cache reads them as they are: nothing is drawn or written again.
    gl::CacheFolder cache(dir / "cache", log);
    cache.SetSeedFolder(dir / "seed");
    gl::PictureCache pictures(log);
    pictures.SetCacheFolder(&cache);
    pictures.SetFolder(dir / "pictures");
    for (int width : {45, 108, 304}) {
        std::optional<gl::RgbaImage> image = pictures.Raster("wide", width, &error);
        ASSERT_TRUE(image) << error;
        EXPECT_NEAR(image->width, width, 1) << "the rasteriser rounds up";
    }
    EXPECT_TRUE(cache.Wait());
    EXPECT_FALSE(std::filesystem::exists(dir / "cache"));
}

TEST_F(CacheSeedTest, ASeedFolderThatCannotBeMadeFails) {
    WriteFile(dir / "blocker", "a file where the folder's parent should be");
    std::string error;
    EXPECT_FALSE(MakeCacheSeed(dir / "blocker" / "seed", dir / "pictures", {}, log, nullptr, &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace bt::test
