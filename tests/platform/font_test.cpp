/*
 * Builds small PSF fonts in memory and checks which glyph each code page 437 character ends up
 * with. The same name table is written in both PSF versions, so both formats face the same
 * expectations, and fonts of the wrong size or cut short must be refused. Further tests load a
 * font from disk, and show that Graphics still draws text when no font can be loaded. The last
 * test needs installed console fonts and is skipped without them.
 */
#include "platform/font.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/graphics.h"

using namespace zolt::platform;
namespace fs = std::filesystem;

namespace {

constexpr int kGlyphs = 256;

// One entry of a font's Unicode table; makePsf finds it by its glyph number, so the order of
// entries with different glyphs does not matter.
struct Named {
    int glyph;
    std::vector<char32_t> names;     // each a name of the glyph
    std::vector<char32_t> sequence;  // a combining sequence, which must not name it
};

// Writes one to three bytes, enough for code points below 0x10000; a larger one would need a
// fourth. For example 0x2554 becomes E2 95 94.
void utf8(std::vector<uint8_t>& out, char32_t u) {
    if (u < 0x80) {
        out.push_back(static_cast<uint8_t>(u));
    } else if (u < 0x800) {
        out.push_back(static_cast<uint8_t>(0xC0 | (u >> 6)));
        out.push_back(static_cast<uint8_t>(0x80 | (u & 0x3F)));
    } else {
        out.push_back(static_cast<uint8_t>(0xE0 | (u >> 12)));
        out.push_back(static_cast<uint8_t>(0x80 | ((u >> 6) & 0x3F)));
        out.push_back(static_cast<uint8_t>(0x80 | (u & 0x3F)));
    }
}

// Low byte first whatever the machine's own order, so 32 becomes 20 00 00 00.
void le32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A font whose glyph i has every row equal to i + 1 (mod 256), so lookups are visible.
std::vector<uint8_t> makePsf(int version, int height, const std::vector<Named>& table,
                             bool withTable = true, uint32_t width = 8) {
    // The layout is a header, 256 glyphs of one byte per row, then one table entry per glyph in
    // glyph order. The width goes into the version 2 header only and does not change the glyph
    // data, so version 1 ignores it.
    std::vector<uint8_t> d;
    if (version == 1) {
        // Two magic bytes, the mode, then the bytes per glyph; mode 2 announces a Unicode table.
        d = {0x36, 0x04, static_cast<uint8_t>(withTable ? 2 : 0), static_cast<uint8_t>(height)};
    } else {
        le32(d, 0x864AB572);
        le32(d, 0);
        le32(d, 32);
        le32(d, withTable ? 1 : 0);
        le32(d, kGlyphs);
        // Written twice, first as bytes per glyph and then as rows; the two agree because a row of
        // eight pixels is one byte.
        le32(d, height);
        le32(d, height);
        le32(d, width);
    }
    for (int i = 0; i < kGlyphs; ++i)
        for (int r = 0; r < height; ++r) d.push_back(static_cast<uint8_t>(i + 1));
    if (!withTable) return d;
    for (int i = 0; i < kGlyphs; ++i) {
        auto put = [&](char32_t u) {
            // Version 1 stores names as 16-bit values, low byte first, and version 2 as UTF-8.
            if (version == 1) {
                d.push_back(static_cast<uint8_t>(u & 0xFF));
                d.push_back(static_cast<uint8_t>(u >> 8));
            } else {
                utf8(d, u);
            }
        };
        for (const auto& n : table) {
            if (n.glyph != i) continue;
            for (char32_t u : n.names) put(u);
            if (!n.sequence.empty()) {
                // The mark that opens a combining sequence. In version 2 it is a single raw byte,
                // which cannot be mistaken for a name because 0xFE and 0xFF do not occur in UTF-8.
                if (version == 1) {
                    put(0xFFFE);
                } else {
                    d.push_back(0xFE);
                }
                for (char32_t u : n.sequence) put(u);
            }
        }
        // The end mark is written even for a glyph with no names, since a reader knows which glyph
        // it is at only by counting these marks.
        if (version == 1) {
            put(0xFFFF);
        } else {
            d.push_back(0xFF);
        }
    }
    return d;
}

const std::vector<Named> kTable = {
    {5, {'A', 'a'}, {}},
    {7, {0x2554}, {}},           // the double top-left corner, CP437 0xC9
    {9, {0x25B6}, {}},           // a right-pointing triangle stands in for CP437 0x10
    {11, {}, {0x00B0, 0x0301}},  // only in a sequence: not the degree sign
};

TEST(Font, UnicodeTableBuildsTheCodePage) {
    for (int version : {1, 2}) {
        SCOPED_TRACE(version);
        std::string why;
        auto f = Font::fromPsf(makePsf(version, 14, kTable), 14, why);
        ASSERT_TRUE(f) << why;
        // The expected bytes are the glyph number plus one: 'A' is named by glyph 5 and so shows
        // 6, and 0xC9 by glyph 7 and so shows 8.
        EXPECT_EQ(f->glyph('A')[0], 6);
        EXPECT_EQ(f->glyph('a')[13], 6);
        EXPECT_EQ(f->glyph(0xC9)[0], 8);
        EXPECT_EQ(f->glyph(0x10)[0], 10);
        auto builtin = Font::builtin(14);
        // 0xF8 is the degree sign, which the table has only inside a sequence, so all 14 rows must
        // come from the built-in font.
        EXPECT_TRUE(std::equal(f->glyph(0xF8), f->glyph(0xF8) + 14, builtin->glyph(0xF8)));
        // Code 0 stays blank; glyph 0 of the file would have shown 1.
        EXPECT_EQ(f->glyph(0)[0], 0);
        // Four codes were found: 'A', 'a', 0xC9 and 0x10.
        EXPECT_EQ(f->missing(), 255 - 4);
    }
}

TEST(Font, WithoutATableGlyphsAreInCodePageOrder) {
    std::string why;
    auto f = Font::fromPsf(makePsf(2, 8, {}, false), 8, why);
    ASSERT_TRUE(f) << why;
    // Code 0xC9 takes glyph 0xC9 directly, whose rows hold 0xC9 + 1.
    EXPECT_EQ(f->glyph(0xC9)[0], 0xCA);
    EXPECT_EQ(f->missing(), 0);
}

TEST(Font, DamagedOrUnsuitableFilesAreRefused) {
    std::string why;
    EXPECT_FALSE(Font::fromPsf(makePsf(2, 16, kTable), 14, why));
    EXPECT_NE(why.find("16 rows"), std::string::npos) << why;
    EXPECT_FALSE(Font::fromPsf(makePsf(2, 14, kTable, true, 9), 14, why));
    EXPECT_FALSE(Font::fromPsf({'h', 'e', 'l', 'l', 'o'}, 14, why));
    EXPECT_EQ(why, "not a PSF font");

    // Every cut of a good file either still gives a font or is refused; nothing is read
    // beyond the data.
    for (int version : {1, 2}) {
        auto whole = makePsf(version, 8, kTable);
        // Header plus 256 glyphs of 8 bytes: 2052 for version 1 and 2080 for version 2.
        size_t glyphEnd = (version == 1 ? 4 : 32) + kGlyphs * 8;
        // Cuts go in steps of 37 through the glyphs to keep the test short, then byte by byte
        // through the table.
        for (size_t n = 0; n < whole.size(); n += (n < glyphEnd - 8 ? 37 : 1)) {
            std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(n));
            auto f = Font::fromPsf(cut, 8, why);
            // A cut inside the table still gives a font; one inside the header or the glyphs does
            // not.
            EXPECT_EQ(f != nullptr, n >= glyphEnd) << version << " cut at " << n;
        }
    }
}

TEST(Font, CodePageRoundTripsThroughUnicode) {
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
    // loop.
    for (int c = 1; c < 256; ++c)
        EXPECT_EQ(unicodeToCp437(cp437ToUnicode(static_cast<unsigned char>(c))), c) << c;
    EXPECT_EQ(unicodeToCp437(0x20AC), -1);  // the euro sign is not in it
}

class FontFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // The random number and the test's name keep runs at the same time out of each other's
        // folders.
        dir_ = fs::temp_directory_path() /
               ("zolt-font-" + std::to_string(std::random_device{}()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(FontFiles, PlainFileLoadsAndAMissingOneSaysWhy) {
    auto path = dir_ / "plain.psf";
    auto bytes = makePsf(1, 14, kTable);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    std::string why;
    auto f = Font::loadPsf(path.string(), 14, why);
    ASSERT_TRUE(f) << why;
    EXPECT_EQ(f->glyph(0xC9)[3], 8);
    EXPECT_FALSE(Font::loadPsf((dir_ / "none.psf.gz").string(), 14, why));
    EXPECT_NE(why.find("none.psf.gz"), std::string::npos);
}

TEST_F(FontFiles, WithoutConsoleFontsTheBuiltInGlyphsStillShowText) {
    Graphics g;
    std::string why;
    // The folder exists but is empty, so loading fails and g must go on with the glyphs it already
    // has.
    EXPECT_FALSE(g.loadFont(why, dir_.string()));
    EXPECT_NE(why.find("console font"), std::string::npos);
    g.setColor(15, 0);
    g.printAt(1, 1, "A\xC9");
    // Counts the lit pixels of one 8 by 14 cell; x0 is 0 for the first column and 8 for the
    // second.
    auto lit = [&](int x0) {
        int n = 0;
        for (int y = 0; y < 14; ++y)
            for (int x = x0; x < x0 + 8; ++x) n += g.point(x, y) == 15;
        return n;
    };
    EXPECT_GT(lit(0), 6);
    EXPECT_GT(lit(8), 6);
}

TEST(ConsoleFonts, InstalledFontsCoverTheCodePage) {
    if (!fs::exists("/usr/share/consolefonts/" + fontCandidates(14)[0]))
        GTEST_SKIP() << "no console fonts installed";
    for (int h : {14, 8}) {
        std::string why;
        auto f = Font::loadPsf("/usr/share/consolefonts/" + fontCandidates(h)[0], h, why);
        ASSERT_TRUE(f) << why;
        EXPECT_LE(f->missing(), 8) << h;
        // Box drawing joins its neighbours: the horizontal double line reaches both edges.
        const uint8_t* line = f->glyph(0xCD);
        bool edgeToEdge = false;
        // 0xFF is all eight pixels of a row. Any row will do, as fonts may place the line at
        // different heights.
        for (int y = 0; y < h; ++y) edgeToEdge |= line[y] == 0xFF;
        EXPECT_TRUE(edgeToEdge) << h;
    }
    Graphics g;
    std::string why;
    EXPECT_TRUE(g.loadFont(why)) << why;
}

}  // namespace
