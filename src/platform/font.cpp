/*
 * Builds 8-pixel-wide bitmaps for the 256 code page 437 characters and translates between that
 * code page and Unicode. loadPsf reads and unpacks a file and hands the bytes to fromPsf, which
 * checks the header, indexes the font's Unicode table if it has one and copies one glyph per
 * character. A character the font lacks is copied from a built-in font of the same height, drawn
 * from small tables and simple rules. kCp437 is the shared link: the text conversions read it
 * directly, and fromPsf uses it to turn a character into the code point it looks up.
 */
#include "platform/font.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/graphics.h"

namespace zolt::platform {

namespace {

// Indexed by the character byte. Entry 0 is a placeholder: cp437ToUtf8 writes it as a space and
// unicodeToCp437 never returns it. The entries are 16 bits wide, so their UTF-8 form takes three
// bytes at most.
const char16_t kCp437[256] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
    0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023,
    0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B,
    0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2,
    0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566,
    0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0,
    0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Shapes a font may draw under a neighbouring code point instead.
const std::pair<char32_t, char32_t> kAlternates[] = {
    {0x25BA, 0x25B6}, {0x25C4, 0x25C0}, {0x25AC, 0x2586}, {0x2219, 0x00B7}, {0x00B7, 0x2219},
    {0x2022, 0x25CF}, {0x00A0, 0x0020}, {0x03B2, 0x00DF}, {0x00DF, 0x03B2}, {0x03BC, 0x00B5},
    {0x00B5, 0x03BC}, {0x2126, 0x03A9}, {0x03A9, 0x2126}, {0x2205, 0x03C6}, {0x2208, 0x03B5},
};

// The crude set: printable ASCII as 3x5 bitmaps, one octal digit a row (4 = left pixel).
const char* const kTiny[95] = {
    "00000", "22202", "55000", "57575", "36236", "51245", "25253", "22000", "12221", "42224",
    "05250", "02720", "00024", "00700", "00002", "11244", "75557", "26227", "71747", "71717",
    "55711", "74717", "74757", "71111", "75757", "75711", "02020", "02024", "12421", "07070",
    "42124", "71202", "75543", "25755", "65656", "34443", "65556", "74647", "74644", "34553",
    "55755", "72227", "11152", "55655", "44447", "57755", "57775", "25552", "65644", "25573",
    "65655", "34216", "72222", "55557", "55552", "55775", "55255", "55222", "71247", "64446",
    "44211", "31113", "25000", "00007", "42000", "25755", "65656", "34443", "65556", "74647",
    "74644", "34553", "55755", "72227", "11152", "55655", "44447", "57755", "57775", "25552",
    "65644", "25573", "65655", "34216", "72222", "55557", "55552", "55775", "55255", "55222",
    "71247", "32623", "22222", "62326", "03600",
};

// Box drawing 0xB3-0xDA: the weight (0 none, 1 single, 2 double) of the arm going up, down,
// left and right.
const char* const kBoxArms[40] = {
    "1100", "1110", "1120", "2210", "0210", "0120", "2220", "2200", "0220", "2020",
    "2010", "1020", "0110", "1001", "1011", "0111", "1101", "0011", "1111", "1102",
    "2201", "2002", "0202", "2022", "0222", "2202", "0022", "2222", "1022", "2011",
    "0122", "0211", "2001", "1002", "0102", "0201", "2211", "1122", "1010", "0101",
};

// Pixels outside the cell are dropped, so the drawing code may run over an edge without touching a
// neighbouring glyph. Bits are only ever added, so strokes that cross build up.
void setPixel(Font& f, unsigned char c, int x, int y) {
    if (x < 0 || x > 7 || y < 0 || y >= f.height()) return;
    f.glyph(c)[y] |= static_cast<uint8_t>(0x80 >> x);
}

// Draws the four arms of a box character from a common centre at column 3, row h/2 - 1. A double
// stroke leaves the centre line empty and sets the lines on both sides: with 16 rows the centre is
// row 7, a double horizontal takes rows 6 and 8, a double vertical columns 2 and 4.
void drawBox(Font& f, unsigned char c, const char* arms) {
    int h = f.height(), mx = 3, my = h / 2 - 1;
    auto vertical = [&](int from, int to, int weight) {
        for (int y = from; y <= to; ++y) {
            if (weight == 1) setPixel(f, c, mx, y);
            if (weight == 2) setPixel(f, c, mx - 1, y), setPixel(f, c, mx + 1, y);
        }
    };
    auto horizontal = [&](int from, int to, int weight) {
        for (int x = from; x <= to; ++x) {
            if (weight == 1) setPixel(f, c, x, my);
            if (weight == 2) setPixel(f, c, x, my - 1), setPixel(f, c, x, my + 1);
        }
    };
    // Opposite arms both include the centre, so a straight line has no gap, and they reach the
    // cell's edges so that neighbouring cells join up. "0101" draws down and right only, a top
    // left corner.
    vertical(0, my, arms[0] - '0');
    vertical(my, h - 1, arms[1] - '0');
    horizontal(0, mx, arms[2] - '0');
    horizontal(mx, 7, arms[3] - '0');
}

// Expects glyphs that are still all zero, because the last loop takes an empty bitmap to mean a
// character not drawn yet.
void buildBuiltin(Font& f) {
    int h = f.height();
    // Cells of 12 rows or more double each bitmap row. With 16 rows the letter is 10 high and
    // starts at row 3; with 8 rows it is 5 high and starts at row 1.
    int scaleY = h >= 12 ? 2 : 1, top = (h - 5 * scaleY) / 2;
    for (int c = 32; c < 127; ++c) {
        const char* rows = kTiny[c - 32];
        for (int r = 0; r < 5; ++r) {
            // Each bit becomes two pixels across columns 1 to 6, leaving columns 0 and 7 blank
            // between letters. Digit 5 (binary 101) sets columns 1, 2, 5 and 6.
            int bits = rows[r] - '0';
            for (int b = 0; b < 3; ++b) {
                if (!(bits & (4 >> b))) continue;
                for (int dy = 0; dy < scaleY; ++dy) {
                    setPixel(f, static_cast<unsigned char>(c), 1 + 2 * b, top + r * scaleY + dy);
                    setPixel(f, static_cast<unsigned char>(c), 2 + 2 * b, top + r * scaleY + dy);
                }
            }
        }
    }
    for (int c = 0xB3; c <= 0xDA; ++c)
        drawBox(f, static_cast<unsigned char>(c), kBoxArms[c - 0xB3]);
    for (int y = 0; y < h; ++y) {
        // The three shades light a quarter, a half and three quarters of the pixels, staggered
        // from row to row.
        uint8_t light = (y % 2) ? 0x22 : 0x88;
        f.glyph(0xB0)[y] = light;
        f.glyph(0xB1)[y] = (y % 2) ? 0x55 : 0xAA;
        f.glyph(0xB2)[y] = static_cast<uint8_t>(~light);
        f.glyph(0xDB)[y] = 0xFF;
        // Split at the same row as 0xDF below, so the lower and upper half blocks fill the cell
        // between them without overlap; an odd height gives the extra row to the lower one.
        f.glyph(0xDC)[y] = y >= h / 2 ? 0xFF : 0;
        f.glyph(0xDD)[y] = 0xF0;
        f.glyph(0xDE)[y] = 0x0F;
        f.glyph(0xDF)[y] = y < h / 2 ? 0xFF : 0;
        f.glyph(0xFE)[y] = (y >= h / 4 && y < h - h / 4) ? 0x3C : 0;
    }
    // The degree sign: a small ring at the top.
    f.glyph(0xF8)[1] = 0x30;
    // The ring takes rows 1 to 3, so the cell must have at least four rows.
    f.glyph(0xF8)[2] = 0x48;
    f.glyph(0xF8)[3] = 0x30;
    // Everything else shows as a hollow box, so that it is seen to be there.
    for (int c = 1; c < 256; ++c) {
        uint8_t* g = f.glyph(static_cast<unsigned char>(c));
        // Must come after all the drawing above, or the boxes would mix with real shapes. Space
        // and 255, the no-break space, are meant to be blank and are left so.
        if (std::any_of(g, g + h, [](uint8_t b) { return b != 0; })) continue;
        if (c == ' ' || c == 255) continue;
        for (int y = 2; y < h - 2; ++y) g[y] = (y == 2 || y == h - 3) ? 0x7C : 0x44;
    }
}

// Decodes one UTF-8 character at p (bounded by end); 0xFFFD for a bad sequence.
char32_t decodeUtf8(const uint8_t*& p, const uint8_t* end) {
    // At least one byte is consumed on every call, so the table loop in fromPsf moves on even over
    // bad input. The caller must make sure that p is before end.
    uint8_t b = *p++;
    int extra = b < 0x80             ? 0
                : (b & 0xE0) == 0xC0 ? 1
                : (b & 0xF0) == 0xE0 ? 2
                : (b & 0xF8) == 0xF0 ? 3
                                     : -1;
    if (extra < 0) return 0xFFFD;
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
    // further bytes. E2 96 BA gives 2, then 0x96, then 0x25BA.
    char32_t u = extra == 0 ? b : b & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        // A byte that does not continue the sequence is left unread, so an 0xFF that ends a
        // glyph's entry still counts after a broken character.
        if (p >= end || (*p & 0xC0) != 0x80) return 0xFFFD;
        u = (u << 6) | (*p++ & 0x3F);
    }
    return u;
}

// Little-endian and without a bounds check: the caller must know that at + 3 is inside the data.
// The top byte is widened to unsigned first, so the shift cannot reach a sign bit.
uint32_t le32(const std::vector<uint8_t>& d, size_t at) {
    return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | static_cast<uint32_t>(d[at + 3]) << 24;
}

}  // namespace

char32_t cp437ToUnicode(unsigned char c) {
    return kCp437[c];
}

// Gives -1 for a code point outside the table. kAlternates is not consulted: U+00B5 gives 0xE6,
// but its look-alike U+03BC gives -1.
int unicodeToCp437(char32_t u) {
    if (u >= 32 && u < 127) return static_cast<int>(u);
    for (int c = 1; c < 256; ++c)
        if (kCp437[c] == u) return c;
    return -1;
}

std::string cp437ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // The cast matters where char is signed: bytes from 0x80 up would otherwise index before
        // the table.
        char32_t u = kCp437[static_cast<unsigned char>(ch)];
        if (u == 0) u = ' ';
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            // Byte 0xC4, the horizontal line U+2500, comes out as E2 94 80.
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

std::unique_ptr<Font> Font::builtin(int height) {
    auto f = std::make_unique<Font>(height);
    buildBuiltin(*f);
    return f;
}

// Returns null with the reason in `why` when the data cannot be used, and leaves `why` alone on
// success. Both versions are reduced to the same few values (glyph count, bytes per glyph, where
// glyphs start, whether a table follows), so the code after the header is mostly shared.
std::unique_ptr<Font> Font::fromPsf(const std::vector<uint8_t>& d, int height, std::string& why) {
    size_t count = 0, glyphBytes = 0, glyphsAt = 0;
    int rows = 0;
    bool psf2 = false, hasTable = false;
    // Version 1: a four-byte header, with the glyph count and the presence of a table in the mode
    // byte. Its glyphs are 8 pixels wide by definition, so rows and bytes per glyph are equal.
    if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
        count = (d[2] & 1) ? 512 : 256;
        hasTable = (d[2] & 6) != 0;
        rows = d[3];
        glyphBytes = rows;
        glyphsAt = 4;
    } else if (d.size() >= 32 && le32(d, 0) == 0x864AB572) {
        psf2 = true;
        uint32_t header = le32(d, 8), flags = le32(d, 12), n = le32(d, 16), size = le32(d, 20);
        uint32_t h = le32(d, 24), w = le32(d, 28);
        if (w != 8) {
            why = "glyphs are " + std::to_string(w) + " pixels wide, not 8";
            return nullptr;
        }
        // At 8 pixels wide a row is one byte, so the glyph size must equal its height; the copy at
        // the end relies on that.
        if (n > 65536 || size != h || header > d.size()) {
            why = "damaged PSF header";
            return nullptr;
        }
        count = n;
        rows = static_cast<int>(h);
        glyphBytes = size;
        glyphsAt = header;
        hasTable = flags & 1;
    } else {
        why = "not a PSF font";
        return nullptr;
    }
    // Checked before any glyph is copied, since each copy takes `height` bytes from the font.
    if (rows != height) {
        why = "glyphs are " + std::to_string(rows) + " rows high, not " + std::to_string(height);
        return nullptr;
    }
    // Once this end lies within the data, any index below count is a readable glyph. For 256
    // glyphs of 16 rows after a 4-byte header it is 4100.
    size_t tableAt = glyphsAt + count * glyphBytes;
    if (tableAt > d.size()) {
        why = "font file is cut short";
        return nullptr;
    }

    // Unicode -> glyph index; the first glyph named for a code point wins.
    std::vector<std::pair<char32_t, uint32_t>> names;
    if (hasTable) {
        const uint8_t* p = d.data() + tableAt;
        const uint8_t* end = d.data() + d.size();
        uint32_t index = 0;
        bool inSequence = false;
        // Stopping at count keeps every recorded index valid. A table that ends early is no error:
        // the characters it does not name come from the built-in set.
        while (p < end && index < count) {
            if (psf2) {
                if (*p == 0xFF) {
                    ++p, ++index, inSequence = false;
                } else if (*p == 0xFE) {
                    ++p, inSequence = true;
                } else {
                    char32_t u = decodeUtf8(p, end);
                    // What follows a sequence marker describes combined characters rather than
                    // single code points, so it is skipped up to the end of that glyph's entry.
                    if (!inSequence) names.push_back({u, index});
                }
            } else {
                if (end - p < 2) break;
                char32_t u = p[0] | p[1] << 8;
                p += 2;
                if (u == 0xFFFF) {
                    ++index, inSequence = false;
                } else if (u == 0xFFFE) {
                    inSequence = true;
                } else if (!inSequence) {
                    names.push_back({u, index});
                }
            }
        }
        // The sort has to be stable: equal code points stay in file order, and lower_bound then
        // lands on the first.
        std::stable_sort(names.begin(), names.end(),
                         [](auto& a, auto& b) { return a.first < b.first; });
    }
    auto lookup = [&](char32_t u) -> long {
        auto it = std::lower_bound(names.begin(), names.end(), u,
                                   [](auto& e, char32_t v) { return e.first < v; });
        return it != names.end() && it->first == u ? static_cast<long>(it->second) : -1;
    };

    auto fallback = builtin(height);
    auto f = std::make_unique<Font>(height);
    for (int c = 0; c < 256; ++c) {
        long index = -1;
        if (!hasTable) {
            // A font of 512 glyphs without a table gives its first 256; one with fewer than 256
            // leaves the rest to the built-in set.
            index = c < static_cast<long>(count) ? c : -1;
        } else {
            char32_t u = kCp437[c];
            index = lookup(u);
            // The exact code point wins, then the alternates in table order until one is found.
            // Character 0x10 is U+25BA, and takes the glyph of U+25B6 if the font has only that.
            for (auto& [from, to] : kAlternates)
                if (index < 0 && from == u) index = lookup(to);
        }
        auto* out = f->glyph(static_cast<unsigned char>(c));
        // Skipped before the count below, so NUL never adds to missing().
        if (c == 0) continue;  // the NUL cell is blank, whatever the font says
        if (index < 0) {
            std::memcpy(out, fallback->glyph(static_cast<unsigned char>(c)), height);
            ++f->missing_;
            continue;
        }
        std::memcpy(out, d.data() + glyphsAt + static_cast<size_t>(index) * glyphBytes, height);
    }
    return f;
}

std::unique_ptr<Font> Font::loadPsf(const std::string& path, int height, std::string& why) {
    gzFile in = gzopen(path.c_str(), "rb");
    if (!in) {
        why = path + ": cannot be opened";
        return nullptr;
    }
    // Console fonts are a few kilobytes; anything huge is not one.
    constexpr size_t kMax = 4 << 20;
    std::vector<uint8_t> data;
    std::array<uint8_t, 16384> buf;
    int n;
    // gzread passes uncompressed files through unchanged, which is how plain PSF files load too.
    // It returns 0 at the end and a negative value on an error.
    while ((n = gzread(in, buf.data(), buf.size())) > 0) {
        data.insert(data.end(), buf.begin(), buf.begin() + n);
        // Tested inside the loop so that a small file that unpacks to a huge one is dropped early,
        // at most one buffer past the limit.
        if (data.size() > kMax) break;
    }
    bool bad = n < 0;
    gzclose(in);
    if (bad || data.size() > kMax) {
        why = path + ": " + (bad ? "damaged compressed data" : "too large for a console font");
        return nullptr;
    }
    auto f = fromPsf(data, height, why);
    if (!f) why = path + ": " + why;
    return f;
}

// Bare file names without a folder; a height of 16 gives "Uni2-VGA16.psf.gz" first. Whether the
// files exist is not checked.
std::vector<std::string> fontCandidates(int height) {
    std::string h = std::to_string(height);
    return {"Uni2-VGA" + h + ".psf.gz", "Lat15-VGA" + h + ".psf.gz", "Uni1-VGA" + h + ".psf.gz",
            "FullGreek-VGA" + h + ".psf.gz", "Lat2-VGA" + h + ".psf.gz"};
}

}  // namespace zolt::platform
