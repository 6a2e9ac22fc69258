// The seed is made through the same cache classes the window reads it with, so its entries are
// named and keyed as the window would name and key them.
#include "engine/platform/window/CacheSeed.h"

#include <map>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/window/DesktopWindow.h"
#include "engine/render/gl/CacheFolder.h"
#include "engine/render/gl/PictureCache.h"
#include "engine/render/gl/UiRenderer.h"

namespace bt {

bool MakeCacheSeed(const std::filesystem::path& folder, const std::filesystem::path& picturesFolder,
                   const std::vector<std::vector<UiDrawItem>>& frames, Log& log, CacheSeedReport* report,
                   std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    if (!ec) std::filesystem::create_directories(folder, ec);
    if (ec) return fail("cannot empty " + folder.string() + ": " + ec.message());
    CacheSeedReport made;
    {
        gl::CacheFolder cache(folder, log);
        gl::PictureCache pictures(log);
        pictures.SetCacheFolder(&cache);
        pictures.SetFolder(picturesFolder);
        // Each picture and width once, with its size for fitting the next items to its aspect.
        std::map<std::pair<std::string, int>, gl::PictureTexture> rasterised;
        auto raster = [&](std::string_view name, int width) -> const gl::PictureTexture* {
            const auto key = std::make_pair(std::string(name), width);
            if (auto it = rasterised.find(key); it != rasterised.end()) return &it->second;
            std::string why;
            std::optional<gl::RgbaImage> image = pictures.Raster(name, width, &why);
            if (!image) {
                log.Warning("cache seed: " + why);
                return nullptr;
            }
            ++made.pictures;
            gl::PictureTexture t;
            t.size = {image->width, image->height};
            return &rasterised.emplace(key, t).first->second;
        };
        raster(kWindowIconPicture, kWindowIconPixels);
        for (const std::vector<UiDrawItem>& frame : frames)
            for (const UiDrawItem& item : frame) {
                if (item.kind != UiDrawKind::Image || item.picture.empty()) continue;
                UiRect rect;
                gl::FetchItemPicture(item, rect, [&](std::string_view name, float pixels) {
                    return raster(name, gl::PictureBucket(pixels));
                });
            }
        gl::UiRenderer fonts(log, pictures);
        fonts.SetCacheFolder(&cache);
        std::string why;
        if (!fonts.Init(false, &why)) return fail("the font atlas: " + why);
        if (!cache.Wait()) return fail("the entries could not all be written into " + folder.string());
    }
    // An atlas of faces it cannot save (ImGui's built-in one) is baked but left out.
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
        if (it->path().filename().string().rfind("fonts.", 0) == 0) made.fonts = true;
    if (report) *report = made;
    return true;
}

}  // namespace bt
