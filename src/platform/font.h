#pragma once
// Glyphs of the 256 code page 437 characters, 8 pixels wide: from a console font (PSF) when
// one can be read, else a crude built-in set that keeps the screen legible.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zolt::platform {

class Font {
  public:
    explicit Font(int height) : height_(height), rows_(static_cast<size_t>(256 * height), 0) {}

    int height() const { return height_; }
    // `height` rows of 8 pixels, bit 7 the leftmost pixel.
    const uint8_t* glyph(unsigned char c) const { return &rows_[static_cast<size_t>(c) * height_]; }
    uint8_t* glyph(unsigned char c) { return &rows_[static_cast<size_t>(c) * height_]; }
    // Code page 437 characters the font file had no glyph for (filled from the built-in set).
    int missing() const { return missing_; }

    static std::unique_ptr<Font> builtin(int height);
    // A PSF font, version 1 or 2, gzip-compressed or plain, 8 pixels wide and `height` rows
    // high. Without a Unicode table the glyphs are taken to be in code page 437 order.
    static std::unique_ptr<Font> loadPsf(const std::string& path, int height, std::string& why);
    // Parses the bytes of a PSF file (already uncompressed).
    static std::unique_ptr<Font> fromPsf(const std::vector<uint8_t>& data, int height,
                                         std::string& why);

  private:
    int height_;
    std::vector<uint8_t> rows_;
    int missing_ = 0;
};

// Console font files tried for a cell height, best coverage of code page 437 first.
std::vector<std::string> fontCandidates(int height);

}  // namespace zolt::platform
