// Pictures from the assets folder (SVG, rasterised by SDL2_image at the size they are drawn) as
// textures. Each picture is cached per power-of-two width bucket, so a label drawn a little
// larger reuses its texture and a picture drawn twice as large gets a sharper one. With a cache
// folder, an SVG is rasterised once per content and bucket, ever: later starts read the pixels.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/render/gl/RgbaImage.h"

namespace bt {
class Log;
}

namespace bt::gl {

class CacheFolder;

// Rasterises an SVG `width` pixels wide (height by its aspect; 0 keeps its own size), or decodes
// any other format SDL2_image reads at its own size. Nothing, with *error, when it fails.
std::optional<RgbaImage> LoadPicture(const std::filesystem::path& file, int width, std::string* error);
// The same from the file's bytes; `svg` says which kind they are.
std::optional<RgbaImage> DecodePicture(std::string_view bytes, bool svg, int width, std::string* error);

// The width a picture drawn `pixels` wide is rasterised at: the next quarter octave from 16
// (16, 19, 23, 27, 32, 38 ... 1722, 2048), so powers of two stay as they are; 2048 at most.
int PictureBucket(float pixels);

struct PictureTexture {
    GLuint texture = 0;
    glm::ivec2 size{0};  // texels
    float Aspect() const { return size.y > 0 ? static_cast<float>(size.x) / static_cast<float>(size.y) : 1.0f; }
};

class PictureCache {
public:
    enum class Use { Screen, Surface };  // UI pictures as authored; sRGB-decoded for lit surfaces

    explicit PictureCache(Log& log) : log_(&log) {}
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;
    ~PictureCache();

    void SetLog(Log& log) { log_ = &log; }
    // Where rasterised SVGs are kept between runs (owned by the caller); null: nowhere.
    void SetCacheFolder(CacheFolder* cache) { cache_ = cache; }
    // The folder holding "<name>.svg" (or .png); changing it drops every texture.
    void SetFolder(const std::filesystem::path& folder);
    const std::filesystem::path& Folder() const { return folder_; }

    // The picture for drawing `pixels` wide; null (logged once per name) when it cannot be read.
    const PictureTexture* Get(std::string_view name, float pixels, Use use);
    // The pixels of picture `name` rasterised `width` wide (an SVG's; other files at their own
    // size), through the cache folder; nothing, with *error, when it cannot be read.
    std::optional<RgbaImage> Raster(std::string_view name, int width, std::string* error);
    size_t TextureCount() const { return textures_.size(); }
    void Clear();
    // The most anisotropic filtering lit surfaces get (1: none), for every texture made and to come.
    void SetAnisotropy(float most);
    // Between mipmap levels: blended (trilinear) or the nearer one (half the texel reads).
    void SetTrilinear(bool on);

private:
    struct Key {
        std::string name;
        int bucket;
        Use use;
        bool operator<(const Key& o) const {
            if (name != o.name) return name < o.name;
            if (bucket != o.bucket) return bucket < o.bucket;
            return use < o.use;
        }
    };
    std::optional<std::filesystem::path> FileFor(std::string_view name) const;

    Log* log_;
    CacheFolder* cache_ = nullptr;
    std::filesystem::path folder_;
    std::map<Key, PictureTexture> textures_;
    float anisotropy_ = 8.0f;
    bool trilinear_ = true;
    std::set<std::string, std::less<>> failed_;
};

}  // namespace bt::gl
