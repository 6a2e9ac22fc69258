// SVG rasterising through SDL2_image and texture upload with mipmaps.
#include "engine/render/gl/PictureCache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/render/gl/CacheFolder.h"

namespace bt::gl {

namespace {

// Takes ownership of `loaded` and frees it on every path, so callers must not touch it afterwards.
// The result holds tightly packed rows, top row first, four bytes per pixel.
std::optional<RgbaImage> FromSurface(SDL_Surface* loaded, std::string* error) {
    // RGBA32 means the bytes R, G, B, A in memory order on any machine, which is what the GL_RGBA
    // and GL_UNSIGNED_BYTE upload in Get expects.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba || rgba->w <= 0 || rgba->h <= 0) {
        if (error) *error = rgba ? "empty picture" : SDL_GetError();
        if (rgba) SDL_FreeSurface(rgba);
        return std::nullopt;
    }
    RgbaImage image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.pixels.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may include padding: a picture 3 pixels wide has
    // 12 bytes of pixels per row, but its pitch can be larger.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&image.pixels[static_cast<size_t>(y) * static_cast<size_t>(rgba->w) * 4],
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace

// The stream reads straight from `bytes` without copying, so the view must stay valid for the
// whole call; the returned image has its own pixels.
std::optional<RgbaImage> DecodePicture(std::string_view bytes, bool svg, int width, std::string* error) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        if (error) *error = SDL_GetError();
        return std::nullopt;
    }
    // A negative width counts as 0, the SVG's own size. The 0 passed to IMG_Load_RW leaves the
    // stream open, so the close below covers both branches, success or failure.
    SDL_Surface* loaded = svg ? IMG_LoadSizedSVG_RW(rw, std::max(width, 0), 0) : IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
    if (!loaded) {
        if (error) *error = IMG_GetError();
        return std::nullopt;
    }
    return FromSurface(loaded, error);
}

std::optional<RgbaImage> LoadPicture(const std::filesystem::path& file, int width, std::string* error) {
    std::string readError;
    std::optional<std::string> bytes = ReadFile(file, &readError);
    if (!bytes) {
        if (error) *error = readError;
        return std::nullopt;
    }
    std::string decodeError;
    std::optional<RgbaImage> image = DecodePicture(*bytes, file.extension() == ".svg", width, &decodeError);
    if (!image && error) *error = file.string() + ": " + decodeError;
    return image;
}

// Takes the first step whose rounded width reaches `pixels`: for 20, step 0 gives 16, step 1 gives
// 19 and step 2 gives 23, which is returned. Zero and negative widths give 16.
int PictureBucket(float pixels) {
    // Quarter octaves: a picture is rasterised at most a fifth wider than drawn (a whole octave
    // rasterised up to four times its pixels: a full-screen picture took a first start 0.4 s), and
    // a window being resized still crosses a bucket only every fifth or so.
    for (int step = 0; step <= 28; ++step) {
        const int bucket = static_cast<int>(std::lround(16.0 * std::exp2(step / 4.0)));
        if (static_cast<float>(bucket) >= pixels) return bucket;
    }
    // Step 28 is already 16 * 2^7 = 2048, so only wider requests get here, and they are drawn
    // enlarged from 2048.
    return 2048;
}

namespace {

// On the bound texture, as far as the driver goes.
void ApplyAnisotropy(float most) {
    // Without the extension its enums are GL errors. With it, the value must be at least 1, so
    // `maxAniso` starts at 1 to keep the clamp's range valid; asking for 8 where the driver stops
    // at 4 gives 4.
    if (!epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic")) return;
    GLfloat maxAniso = 1.0f;
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAniso);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::clamp(most, 1.0f, maxAniso));
}

}  // namespace

PictureCache::~PictureCache() { Clear(); }

// Changes the filter on textures that exist already; later ones read `trilinear_` when Get creates
// them. The caller's binding is put back afterwards.
void PictureCache::SetTrilinear(bool on) {
    if (on == trilinear_) return;
    trilinear_ = on;
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    for (auto& [key, t] : textures_) {
        glBindTexture(GL_TEXTURE_2D, t.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, on ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
}

void PictureCache::SetAnisotropy(float most) {
    if (most == anisotropy_) return;
    anisotropy_ = most;
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    for (auto& [key, t] : textures_) {
        // Screen pictures never get anisotropy in Get either, so they are left alone here.
        if (key.use != Use::Surface) continue;
        glBindTexture(GL_TEXTURE_2D, t.texture);
        ApplyAnisotropy(most);
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
}

void PictureCache::SetFolder(const std::filesystem::path& folder) {
    if (folder == folder_) return;
    Clear();
    // A name missing from the old folder may exist in the new one. Clear alone keeps the failed
    // names, so they are not tried again after it.
    failed_.clear();
    folder_ = folder;
}

// Needs the GL context current, also when called from the destructor. Pointers handed out by Get
// dangle after this.
void PictureCache::Clear() {
    for (auto& [key, t] : textures_) glDeleteTextures(1, &t.texture);
    textures_.clear();
}

// An SVG wins over a PNG of the same name. The error_code overload keeps file system errors from
// throwing; such a file counts as absent.
std::optional<std::filesystem::path> PictureCache::FileFor(std::string_view name) const {
    for (const char* ext : {".svg", ".png"}) {
        std::filesystem::path p = folder_ / (std::string(name) + ext);
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return std::nullopt;
}

std::optional<RgbaImage> PictureCache::Raster(std::string_view name, int width, std::string* error) {
    const std::optional<std::filesystem::path> file = FileFor(name);
    if (!file) {
        if (error) *error = "no picture \"" + std::string(name) + "\" in " + folder_.string();
        return std::nullopt;
    }
    // Only SVGs go through the cache folder: other formats ignore `width` and are decoded
    // directly.
    if (file->extension() != ".svg" || !cache_ || !cache_->On()) return LoadPicture(*file, width, error);
    std::string readError;
    std::optional<std::string> bytes = ReadFile(*file, &readError);
    if (!bytes) {
        if (error) *error = readError;
        return std::nullopt;
    }
    // Keyed by what the picture is and how wide it is drawn; its name only keeps entries apart.
    const uint64_t key = HashBytes(*bytes, HashBytes("svg " + std::to_string(width)));
    // Sixteen zero-padded hex digits and the terminator.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(key));
    const std::string prefix = "picture." + std::string(name) + "." + std::to_string(width) + ".";
    const std::string entry = prefix + hex + ".rgba";
    // An entry that is absent or does not unpack falls through to rasterising, and the fresh
    // pixels are then written under the same entry name.
    if (std::optional<std::string> payload = cache_->Read(entry, "PICT", key))
        if (std::optional<RgbaImage> image = UnpackImage(*payload)) return image;
    std::string decodeError;
    std::optional<RgbaImage> image = DecodePicture(*bytes, true, width, &decodeError);
    if (!image) {
        if (error) *error = file->string() + ": " + decodeError;
        return std::nullopt;
    }
    cache_->Write(entry, "PICT", key, PackImage(*image), prefix);
    return image;
}

// The pointer stays valid while other pictures are loaded, since map nodes do not move, but not
// past Clear or SetFolder.
const PictureTexture* PictureCache::Get(std::string_view name, float pixels, Use use) {
    if (name.empty() || failed_.count(name)) return nullptr;
    Key key{std::string(name), PictureBucket(pixels), use};
    if (auto it = textures_.find(key); it != textures_.end()) return &it->second;

    std::string error;
    std::optional<RgbaImage> image = Raster(name, key.bucket, &error);
    if (!image) {
        // One failure blocks the name at every width and use, so a missing picture costs no disk
        // access on later frames.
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
    // The sRGB format makes sampling return linear colour for lighting; Screen pictures keep their
    // stored values. The use is part of the key, so one picture can exist in both forms.
    const GLint internal = use == Use::Surface ? GL_SRGB8_ALPHA8 : GL_RGBA8;
    glTexImage2D(GL_TEXTURE_2D, 0, internal, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image->pixels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    trilinear_ ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Tiled surfaces repeat; everything else clamps so edges do not bleed from the other side.
    const GLint wrap = use == Use::Surface ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (use == Use::Surface) ApplyAnisotropy(anisotropy_);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    return &textures_.emplace(std::move(key), t).first->second;
}

}  // namespace bt::gl
