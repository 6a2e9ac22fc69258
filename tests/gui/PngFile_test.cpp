// Screenshots: the PNG the window writes decodes to exactly the pixels it was given.
#include "engine/render/gl/PngFile.h"

#include <gtest/gtest.h>
#include <stb_image.h>

namespace bt::gl {
namespace {

TEST(PngFile, DecodesToThePixelsGiven) {
    RgbaImage image;
    image.width = 37;  // odd sizes: no row or pixel lines up with anything
    image.height = 23;
    image.pixels.resize(37 * 23 * 4);
    for (size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = static_cast<uint8_t>((i * 7919) >> 3);
    const std::string png = EncodePng(image);
    ASSERT_FALSE(png.empty());
    int w = 0, h = 0, n = 0;
    unsigned char* back = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()),
                                                static_cast<int>(png.size()), &w, &h, &n, 4);
    ASSERT_NE(back, nullptr) << stbi_failure_reason();
    EXPECT_EQ(w, 37);
    EXPECT_EQ(h, 23);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(std::vector<uint8_t>(back, back + image.pixels.size()), image.pixels);
    stbi_image_free(back);
}

TEST(PngFile, NothingForAnEmptyOrMismatchedImage) {
    EXPECT_TRUE(EncodePng({}).empty());
    RgbaImage wrong;
    wrong.width = wrong.height = 4;
    wrong.pixels.resize(10);
    EXPECT_TRUE(EncodePng(wrong).empty());
}

}  // namespace
}  // namespace bt::gl
