// Fuzzes the cache entries kept in the data folder: any bytes as an entry are refused or give a
// payload that wraps back to the same bytes; any bytes wrapped come back whole and refuse another
// kind, key or a cut; any bytes as a picture payload are refused or unpack to an image that
// packs back to them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/render/gl/CacheFolder.h"
#include "engine/render/gl/RgbaImage.h"

namespace {

void CheckPicture(std::string_view payload) {
    auto image = bt::gl::UnpackImage(payload);
    if (!image) return;
    if (image->width <= 0 || image->height <= 0) std::abort();
    if (image->pixels.size() != static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 4)
        std::abort();
    if (bt::gl::PackImage(*image) != payload) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace bt::gl;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The key the entry says it has (after the magic and kind), so that the size and checksum are
    // what stands between the bytes and a payload.
    uint64_t key = 0;
    if (size >= 20) std::memcpy(&key, data + 12, sizeof key);  // little-endian, as written

    for (std::string_view kind : {"PICT", "FONT"})
        if (auto payload = UnwrapCacheEntry(bytes, kind, key)) {
            if (WrapCacheEntry(kind, key, *payload) != bytes) std::abort();
            CheckPicture(*payload);
        }

    const std::string entry = WrapCacheEntry("PICT", key, bytes);
    auto payload = UnwrapCacheEntry(entry, "PICT", key);
    if (!payload || *payload != bytes) std::abort();
    if (UnwrapCacheEntry(entry, "FONT", key) || UnwrapCacheEntry(entry, "PICT", key + 1)) std::abort();
    if (UnwrapCacheEntry(std::string_view(entry).substr(0, entry.size() - 1), "PICT", key)) std::abort();
    CheckPicture(bytes);
    return 0;
}
