// The chunks: signature, IHDR, one IDAT, IEND; lengths big-endian, each with its CRC-32.
#include "engine/render/gl/PngFile.h"

#include <cstdint>
#include <vector>

#include <zlib.h>

namespace bt::gl {
namespace {

// Most significant byte first: a width of 640, 0x00000280, goes out as 00 00 02 80.
void Put32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xff));
}

void Chunk(std::string& out, const char type[4], const std::string& data) {
    Put32(out, static_cast<uint32_t>(data.size()));
    // Marks where the type begins, so the CRC covers type and data but leaves out the length
    // already written.
    const size_t start = out.size();
    out.append(type, 4);
    out.append(data);
    const uLong crc =
        crc32(0, reinterpret_cast<const Bytef*>(out.data() + start), static_cast<uInt>(out.size() - start));
    Put32(out, static_cast<uint32_t>(crc));
}

}  // namespace

std::string EncodePng(const RgbaImage& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
        return {};
    const size_t row = static_cast<size_t>(image.width) * 4;
    // Filter type 1 (Sub): each byte less the same channel of the pixel to its left.
    std::vector<uint8_t> filtered((row + 1) * static_cast<size_t>(image.height));
    // Rows are one byte longer going out, for the filter type: at 640 pixels wide, 2560 bytes in
    // and 2561 out.
    for (size_t y = 0; y < static_cast<size_t>(image.height); ++y) {
        const uint8_t* in = &image.pixels[y * row];
        uint8_t* out = &filtered[y * (row + 1)];
        out[0] = 1;
        // The difference wraps modulo 256, which a decoder's addition undoes: 10 after 250 is
        // stored as 16. The first pixel has no left neighbour and is stored as it is.
        for (size_t x = 0; x < row; ++x) out[1 + x] = static_cast<uint8_t>(in[x] - (x >= 4 ? in[x - 4] : 0));
    }
    uLongf packedSize = compressBound(static_cast<uLong>(filtered.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, filtered.data(),
                  static_cast<uLong>(filtered.size()), Z_BEST_SPEED) != Z_OK)
        return {};
    // The buffer was sized for the worst case; compress2 has put the real length into packedSize.
    packed.resize(packedSize);

    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    Put32(header, static_cast<uint32_t>(image.width));
    Put32(header, static_cast<uint32_t>(image.height));
    // The explicit length keeps the zero bytes, which would otherwise end the string early.
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, adaptive filters, no interlace
    Chunk(out, "IHDR", header);
    Chunk(out, "IDAT", packed);
    Chunk(out, "IEND", {});
    return out;
}

}  // namespace bt::gl
