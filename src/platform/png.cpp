// Screenshots: the framebuffer as a 16-colour palette PNG, and reading one back.
#include <png.h>

#include <cstring>

#include "platform/graphics.h"

namespace zolt::platform {

// The pixels go to libpng as they are, one byte of palette index each and kWidth bytes to a row;
// the colormap supplies the 16 colours.
bool savePng(const Graphics& g, const std::string& path, std::string& why) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = Graphics::kWidth;
    image.height = static_cast<png_uint_32>(g.height());
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = 16;
    uint8_t colormap[16 * 3];
    for (int i = 0; i < 16; ++i) {
        // The cast keeps the low eight bits, so 0xAA5500 is stored as AA, 55, 00.
        colormap[i * 3] = static_cast<uint8_t>(kEgaPalette[i] >> 16);
        colormap[i * 3 + 1] = static_cast<uint8_t>(kEgaPalette[i] >> 8);
        colormap[i * 3 + 2] = static_cast<uint8_t>(kEgaPalette[i]);
    }
    if (!png_image_write_to_file(&image, path.c_str(), 0, g.pixels().data(), Graphics::kWidth,
                                 colormap)) {
        why = path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

bool writeRgbaPng(const std::string& path, int width, int height, const std::vector<uint32_t>& argb,
                  std::string& why) {
    // The product is taken in size_t, since two large ints could overflow. The match guarantees
    // that libpng reads no row beyond the buffer.
    if (width <= 0 || height <= 0 || argb.size() != static_cast<size_t>(width) * height) {
        why = path + ": no picture to write";
        return false;
    }
    std::vector<uint8_t> bytes(argb.size() * 4);
    // Shifts make the byte order the same on every machine: 0x80FF0000 becomes FF, 00, 00, 80,
    // with alpha moved from first to last.
    for (size_t i = 0; i < argb.size(); ++i) {
        bytes[i * 4] = static_cast<uint8_t>(argb[i] >> 16);
        bytes[i * 4 + 1] = static_cast<uint8_t>(argb[i] >> 8);
        bytes[i * 4 + 2] = static_cast<uint8_t>(argb[i]);
        bytes[i * 4 + 3] = static_cast<uint8_t>(argb[i] >> 24);
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), width * 4, nullptr)) {
        why = path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

// Reads in two steps: the header first, so that the size can be checked before memory is taken,
// then the pixels. `out` is changed only once both have succeeded.
bool readPng(const std::string& path, PngImage& out, std::string& why) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        why = path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    // Multiplied in 64 bits, because two 32-bit sides could wrap to a small number. The limit is
    // 67,108,864 pixels, so 8192 by 8192 just passes and needs 256 MiB as RGBA.
    if (uint64_t{image.width} * image.height > (64u << 20)) {
        why = path + ": image too large";
        png_image_free(&image);
        return false;
    }
    // Must be set before PNG_IMAGE_SIZE, which depends on it. libpng converts grey, palette or
    // 16-bit files to this format, so the loop below handles one layout.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        why = path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgb.resize(static_cast<size_t>(out.width) * out.height);
    out.alpha.resize(out.rgb.size());
    for (size_t i = 0; i < out.rgb.size(); ++i) {
        const uint8_t* p = &rgba[i * 4];
        // Bytes 12, 34, 56 (hex) become 0x123456; alpha is kept apart, at the same index.
        out.rgb[i] = uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
        out.alpha[i] = p[3];
    }
    return true;
}

}  // namespace zolt::platform
