// The seed is made through the same cache classes the window reads it with, so its entries are
// named and keyed as the window would name and key them.
#include "engine/platform/window/CacheSeed.h"

#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/window/DesktopWindow.h"
#include "engine/render/gl/CacheFolder.h"
#include "engine/render/gl/PictureCache.h"
#include "engine/render/gl/UiRenderer.h"

namespace bt {
namespace {

// The names the window's caches give their entries: "fonts.<key>.atlas", "picture.<...>.rgba".
bool IsCacheEntryName(std::string_view name) {
    auto is = [&](std::string_view prefix, std::string_view suffix) {
        return name.size() > prefix.size() + suffix.size() && name.starts_with(prefix) && name.ends_with(suffix);
    };
    return is("fonts.", ".atlas") || is("picture.", ".rgba");
}

}  // namespace

bool MakeCacheSeed(const std::filesystem::path& folder, const std::filesystem::path& picturesFolder,
                   const std::vector<std::vector<UiDrawItem>>& frames, Log& log, CacheSeedReport* report,
                   std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    // Earlier entries go (an entry of a picture since changed would only take room); anything
    // else in the folder is none of ours and stays.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return fail("cannot make " + folder.string() + ": " + ec.message());
    std::vector<std::filesystem::path> earlier;
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
        if (IsCacheEntryName(it->path().filename().string())) earlier.push_back(it->path());
    if (ec) return fail("cannot list " + folder.string() + ": " + ec.message());
    for (const std::filesystem::path& entry : earlier)
        if (std::filesystem::remove(entry, ec); ec)
            return fail("cannot remove " + entry.string() + ": " + ec.message());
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
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (IsCacheEntryName(name) && name.starts_with("fonts.")) made.fonts = true;
    }
    if (report) *report = made;
    return true;
}

}  // namespace bt
