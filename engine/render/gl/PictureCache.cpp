// SVG rasterising through SDL2_image and texture upload with mipmaps.
#include "engine/render/gl/PictureCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.h"

namespace bt::gl {

std::optional<RgbaImage> LoadPicture(const std::filesystem::path& file, int width, std::string* error) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) {
        if (error) *error = file.string() + ": " + SDL_GetError();
        return std::nullopt;
    }
    const bool svg = file.extension() == ".svg";
    SDL_Surface* loaded = svg ? IMG_LoadSizedSVG_RW(rw, std::max(width, 0), 0) : IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
    if (!loaded) {
        if (error) *error = file.string() + ": " + IMG_GetError();
        return std::nullopt;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba || rgba->w <= 0 || rgba->h <= 0) {
        if (error) *error = file.string() + ": " + (rgba ? "empty picture" : SDL_GetError());
        if (rgba) SDL_FreeSurface(rgba);
        return std::nullopt;
    }
    RgbaImage image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.pixels.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&image.pixels[static_cast<size_t>(y) * static_cast<size_t>(rgba->w) * 4],
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

int PictureBucket(float pixels) {
    int bucket = 16;
    while (bucket < 2048 && static_cast<float>(bucket) < pixels) bucket *= 2;
    return bucket;
}

PictureCache::~PictureCache() { Clear(); }

void PictureCache::SetFolder(const std::filesystem::path& folder) {
    if (folder == folder_) return;
    Clear();
    failed_.clear();
    folder_ = folder;
}

void PictureCache::Clear() {
    for (auto& [key, t] : textures_) glDeleteTextures(1, &t.texture);
    textures_.clear();
}

std::optional<std::filesystem::path> PictureCache::FileFor(std::string_view name) const {
    for (const char* ext : {".svg", ".png"}) {
        std::filesystem::path p = folder_ / (std::string(name) + ext);
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return std::nullopt;
}

const PictureTexture* PictureCache::Get(std::string_view name, float pixels, Use use) {
    if (name.empty() || failed_.count(name)) return nullptr;
    Key key{std::string(name), PictureBucket(pixels), use};
    if (auto it = textures_.find(key); it != textures_.end()) return &it->second;

    std::string error;
    std::optional<RgbaImage> image;
    if (auto file = FileFor(name)) {
        image = LoadPicture(*file, key.bucket, &error);
    } else {
        error = "no picture \"" + std::string(name) + "\" in " + folder_.string();
    }
    if (!image) {
        failed_.insert(std::string(name));
        log_->Warning("renderer: " + error);
        return nullptr;
    }
    PictureTexture t;
    t.size = {image->width, image->height};
    // Loading happens mid-frame: leave the caller's texture binding as it was.
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glGenTextures(1, &t.texture);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLint internal = use == Use::Surface ? GL_SRGB8_ALPHA8 : GL_RGBA8;
    glTexImage2D(GL_TEXTURE_2D, 0, internal, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image->pixels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Tiled surfaces repeat; everything else clamps so edges do not bleed from the other side.
    const GLint wrap = use == Use::Surface ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (use == Use::Surface && epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic")) {
        GLfloat maxAniso = 1.0f;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAniso);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(8.0f, maxAniso));
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    return &textures_.emplace(std::move(key), t).first->second;
}

}  // namespace bt::gl
