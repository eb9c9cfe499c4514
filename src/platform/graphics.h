#pragma once
// The station's screen: a 640-pixel-wide, 16-colour indexed framebuffer (350 rows as EGA, 200
// as CGA) with an 80 x 25 text grid over it, and the drawing primitives the program uses.
// Coordinates are pixels, (0,0) top left; text rows and columns count from 1.
//
// The text grid is the truth about text: printing only records the character and its colours
// in a cell. A cell reaches the pixels when they are looked at (pixels(), point(), a fill, a
// screenshot, the window), so a row printed over and over costs one row of pixels per frame.
// Graphics drawn over a cell that is still waiting are kept in front of its glyph, so the
// picture is always the one drawing at once would give.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace zolt::platform {

enum class ScreenMode { Ega, Cga16, Cga2 };

class Font;

class Graphics {
  public:
    static constexpr int kWidth = 640;
    static constexpr int kRows = 25;
    static constexpr int kCols = 80;

    Graphics();
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // Probing: a refused mode makes setMode fail as the hardware would (for --cga and tests).
    void refuseMode(ScreenMode m, bool refused = true);
    // False when the mode is refused; the screen is unchanged then.
    bool setMode(ScreenMode m);
    ScreenMode mode() const { return mode_; }
    int height() const { return height_; }
    int cellHeight() const { return height_ / kRows; }  // 14 on EGA, 8 on CGA
    // The picture, with every waiting text cell drawn.
    const std::vector<uint8_t>& pixels() const {
        settleText();
        return pixels_;
    }
    // Bumped by every change, so a front end redraws only when something changed.
    uint64_t version() const { return version_; }

    // Pixels. Everything off screen is clipped; point() reads -1 off screen.
    void pset(int x, int y, int colour);
    int point(int x, int y) const;
    // Lines with a 16-bit dash pattern (bit 15 first, repeating), as the BASIC LINE style.
    void line(int x1, int y1, int x2, int y2, int colour, uint16_t style = 0xFFFF);
    void box(int x1, int y1, int x2, int y2, int colour, uint16_t style = 0xFFFF);
    void fillBox(int x1, int y1, int x2, int y2, int colour);
    // Circle or arc: angles in radians, counter-clockwise from the right; a negative angle
    // also draws the radius to it. Aspect is y-radius / x-radius; above 1 the radius is the
    // y-radius. Without one the aspect of the screen is used (4/3 x height/width).
    void circle(double cx, double cy, double r, int colour, std::optional<double> start = {},
                std::optional<double> end = {}, std::optional<double> aspect = {});
    // The aspect a circle gets without one: round on the display being modelled.
    double defaultAspect() const;
    // Flood fill from (x,y) with `fill`, bounded by pixels of `border` (-1: the fill colour).
    // Neighbours are the four pixels sharing a side, so a diagonal border holds.
    void paint(int x, int y, int fill, int border = -1);
    // The same fill only when the region is closed within the box x0..x1, y0..y1 (a region
    // that reaches the box's edge or the screen's is left alone: a picture with a gap in its
    // outline must not flood the screen). True when it filled (or had nothing to fill).
    bool paintWithin(int x, int y, int fill, int border, int x0, int y0, int x1, int y1);
    // The turtle-graphics macro language: U D L R E F G H n, M x,y and M +x,-y, B (move
    // without drawing), N (return after drawing), C colour, S scale, TA angle, A angle.
    // P fill,border paints at the pen. Spaces and ';' are skipped; an unknown letter is
    // ignored. Relative moves (the letters and M with a sign) follow S and the angle.
    void draw(std::string_view macro);
    // The same, strokes in `colour` unless the macro sets one with C.
    void draw(std::string_view macro, int colour);
    int drawColour() const { return drawColour_; }
    void setDrawColour(int colour) { drawColour_ = colour & 15; }
    // Back to scale 4 and angle 0 (as at start-up).
    void resetDraw() {
        drawScale_ = 4;
        drawAngle_ = 0;
    }
    // The last point referenced, where draw() and relative moves start.
    double lastX() const { return lastX_; }
    double lastY() const { return lastY_; }
    void moveTo(double x, double y) {
        lastX_ = x;
        lastY_ = y;
    }

    // Draws what `draw` draws about (x, y), from a recording of it once one exists under
    // `key` (made the first time, on a screen of its own). `draw` gets the screen to draw on
    // and the point; for one key it must draw the same picture about any point, reading no
    // pixels but through its fills, which are done afresh every time (they depend on what is
    // on the screen already). The picture comes out as drawing it would make it.
    template <class Draw>
    void drawStamped(std::string_view key, int x, int y, Draw&& draw) {
        drawStampedWith(
            key, x, y,
            [](void* d, Graphics& on, int px, int py) {
                (*static_cast<std::remove_reference_t<Draw>*>(d))(on, px, py);
            },
            &draw);
    }
    // Off: drawStamped draws every time (to compare the two).
    void useStamps(bool on) { useStamps_ = on; }

    // The picture and all that shapes the next drawing and printing (mode, text grid,
    // cursor, colours, pen), kept by save and put back by restore as a change of the screen.
    // The recordings and fonts, which only make drawing quicker, stay as they are.
    struct Saved;
    void save(Saved& to) const;
    void restore(const Saved& from);

    // Text over the graphics. Characters are code page 437 bytes.
    void locate(int row, int col);
    int cursorRow() const { return row_; }
    int cursorCol() const { return col_; }
    void setColor(int foreground, int background = -1);  // -1 keeps the background
    int foreground() const { return fg_; }
    int background() const { return bg_; }
    // Prints at the cursor and advances it; wraps at column 80 and scrolls rows 1-24 when a
    // line runs off row 24. Never adds a line end of its own. Every byte is a glyph, control
    // characters included; row 25 never scrolls (what runs past its column 80 is dropped).
    void print(std::string_view text);
    void newline();  // column 1 of the next row, scrolling rows 1-24 from the bottom
    void printAt(int row, int col, std::string_view text);
    void printAt(int row, int col, std::string_view text, int foreground);
    void cls();  // the whole screen in the background colour, shadow blank, cursor home

    // The text shadow.
    unsigned char cellChar(int row, int col) const;
    std::string textRow(int row) const;  // 80 characters, UTF-8
    std::string textDump() const;        // 25 rows, each ending in "\n"

    // Loads the console font for the current cell height; false when none was found, in which
    // case a built-in block font keeps the screen usable.
    bool loadFont(std::string& why);
    bool loadFont(std::string& why, const std::string& fontDir);

  private:
    static constexpr int kCells = kRows * kCols;
    // A text cell waiting to be drawn, and one with graphics in front of its glyph.
    static constexpr uint8_t kWaiting = 1, kKept = 2;

    void touch() { ++version_; }
    template <class To, class From>
    static void copyPicture(To& to, const From& from);
    // A recording: the pixels a drawing wrote between its fills, by offset from its point,
    // and each fill as it was asked for.
    struct Stamp {
        struct Fill {
            bool within = false;  // paintWithin, else paint
            int x = 0, y = 0, fill = 0, border = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        };
        // Sixteen pixels of a row from `offset` on, those of `mask` set to `bytes`.
        using Bytes = uint8_t __attribute__((vector_size(16)));
        static constexpr int kBlock = 16;
        struct Block {
            int32_t offset = 0;
            Bytes bytes{}, mask{};
        };
        struct Part {
            std::vector<uint32_t> pixels;  // dx + 1024, dy + 1024, colour: 11, 11 and 4 bits
            std::vector<Block> blocks;     // the same pixels, as they lie in rows
            bool hasFill = false;
            Fill fill;
        };
        std::vector<Part> parts;
        int left = 0, top = 0, right = -1, bottom = -1;  // the pixels' extent, by offset
        int blocksRight = -1;                            // the last byte a block touches
        double endX = 0, endY = 0;                       // the pen afterwards, by offset
        int drawColour = 15;
        double drawScale = 4, drawAngle = 0;
        bool usable = true;
    };
    // Recording on this screen (a scratch one): note what a primitive may have touched, and
    // gather the pixels written since the last fill.
    void noteTouched(int x0, int y0, int x1, int y1) {
        if (!recording_) return;
        touchedX0_ = std::min(touchedX0_, x0);
        touchedY0_ = std::min(touchedY0_, y0);
        touchedX1_ = std::max(touchedX1_, x1);
        touchedY1_ = std::max(touchedY1_, y1);
    }
    void drawStampedWith(std::string_view key, int x, int y,
                         void (*draw)(void*, Graphics&, int, int), void* drawing);
    void gatherStampPixels();
    static void makeBlocks(Stamp& st);
    void record(Stamp::Fill fill);
    void replay(const Stamp& st, int x, int y);
    void replayOrDraw(const Stamp& st, int x, int y, void (*draw)(void*, Graphics&, int, int),
                      void* drawing);
    void clipSteps(int64_t from, int64_t size, int dir, int64_t mFrom, int64_t mSize, int mDir,
                   int64_t steps, int64_t minor, int64_t& lo, int64_t& hi) const;
    void scrollUp();
    // The colour a pixel gets: two-colour mode shows every colour but black as white.
    int ink(int colour) const {
        colour &= 15;
        if (mode_ == ScreenMode::Cga2 && colour) return 15;
        return colour;
    }
    const Font& font() const;

    // Waiting text cells reach the pixels: all of them, or those over a pixel rectangle.
    void settleText() const;
    void settleText(int x0, int y0, int x1, int y1) const;
    void drawCell(int cell) const;
    // Before graphics write pixels: whether any waiting cell lies under the rectangle, and
    // marking pixels written over waiting cells so their glyphs are drawn behind them.
    bool waitingUnder(int x0, int y0, int x1, int y1) const;
    void keepRect(int x0, int y0, int x1, int y1);
    // A solid box round text row r (from 0), as a frame around a row of text.
    void frameTextRow(int r, int colour);
    void keepPixel(int x, int y) {
        int row = rowOfY_[static_cast<size_t>(y)], cell = row * kCols + (x >> 3);
        if (!(cellState_[cell] & kWaiting)) return;
        cellState_[cell] |= kKept;
        keep_[row][y - row * cellHeight()][x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
    }
    // Forgets the kept pixels of one cell.
    void clearKept(int cell) const {
        auto& rows = keep_[static_cast<size_t>(cell / kCols)];
        for (auto& line : rows) line[static_cast<size_t>(cell % kCols)] = 0;
    }
    void markWaiting(int cell);
    void clearTextState();

    ScreenMode mode_ = ScreenMode::Ega;
    int height_ = 350;
    bool refused_[3] = {false, false, false};
    // Mutable: drawing waiting text cells changes no part of the picture anyone has seen.
    mutable std::vector<uint8_t> pixels_;
    std::vector<unsigned char> shadow_;
    // Per cell: its colours (foreground low, background high), its state, and the pixels
    // graphics wrote over it while it waited (bit 7 leftmost), which its glyph leaves alone:
    // by text row, pixel row within it, then column, so a pixel row across a text row (a
    // frame's side) is one run of bytes.
    std::array<uint8_t, kCells> colours_{};
    mutable std::array<uint8_t, kCells> cellState_{};
    mutable std::array<std::array<std::array<uint8_t, kCols>, 16>, kRows> keep_{};
    // Waiting cells per row, as column bits (column 1 is bit 0 of the first word).
    mutable std::array<std::array<uint64_t, 2>, kRows> waitingCols_{};
    mutable uint32_t waitingRows_ = 0;  // bit r-1: row r has waiting cells
    std::vector<uint8_t> rowOfY_;       // text row (from 0) of each pixel row
    uint64_t version_ = 0;
    double lastX_ = 320, lastY_ = 175;
    int row_ = 1, col_ = 1;
    int fg_ = 15, bg_ = 0;
    // Macro-language state that persists between draw() calls.
    int drawColour_ = 15;
    double drawScale_ = 4, drawAngle_ = 0;
    // Glyphs of the two cell heights (14 and 8); built-in ones until loadFont finds files.
    mutable std::unique_ptr<Font> font14_, font8_;
    std::vector<uint8_t> paintDone_;  // scratch of paint()
    // Scratch of paintWithin(): the spans taken and the seeds still to look at.
    struct Span {
        int y, left, right;
    };
    std::vector<Span> withinSpans_, withinStack_;
    // Recordings by key, the scratch screen they are made on, and while one is made there,
    // the stamp, its point and the extent primitives may have touched since the last fill.
    struct KeyHash {
        using is_transparent = void;
        // Keys are a few dozen bytes at most, looked up at every symbol: eight bytes a step.
        size_t operator()(std::string_view k) const {
            uint64_t h = k.size() * 0x9E3779B97F4A7C15ull;
            size_t i = 0;
            for (; i + 8 <= k.size(); i += 8) {
                uint64_t w;
                std::memcpy(&w, k.data() + i, 8);
                h = (h ^ w) * 0xFF51AFD7ED558CCDull;
                h ^= h >> 32;
            }
            uint64_t tail = 0;
            for (; i < k.size(); ++i) tail = tail << 8 | static_cast<unsigned char>(k[i]);
            h = (h ^ tail) * 0xC4CEB9FE1A85EC53ull;
            return static_cast<size_t>(h ^ (h >> 29));
        }
    };
    std::unordered_map<std::string, Stamp, KeyHash, std::equal_to<>> stamps_;
    // The stamps last found, by a few bits of their key, to spare the map's hashing: the
    // map's own nodes (which stay put), forgotten whenever the map is emptied.
    struct StampMemo {
        const std::string* key = nullptr;
        Stamp* stamp = nullptr;
    };
    std::array<StampMemo, 8> stampMemo_{};
    std::unique_ptr<Graphics> stampScreen_;
    bool useStamps_ = true;
    bool recording_ = false;
    Stamp recorded_;
    int recordX_ = 0, recordY_ = 0;
    int touchedX0_ = 0, touchedY0_ = 0, touchedX1_ = -1, touchedY1_ = -1;
    // Scratch of circle(): the points of one quadrant.
    struct CirclePoint {
        int x, y;
    };
    std::vector<CirclePoint> circlePoints_;
};

// Each field as the screen declares it, so the two cannot drift apart; filled by save.
struct Graphics::Saved {
    template <class T>
    using Field = std::remove_cv_t<T>;
    Field<decltype(Graphics::mode_)> mode_{};
    Field<decltype(Graphics::height_)> height_{};
    bool refused_[3] = {false, false, false};
    Field<decltype(Graphics::pixels_)> pixels_{};
    Field<decltype(Graphics::shadow_)> shadow_{};
    Field<decltype(Graphics::colours_)> colours_{};
    Field<decltype(Graphics::cellState_)> cellState_{};
    Field<decltype(Graphics::keep_)> keep_{};
    Field<decltype(Graphics::waitingCols_)> waitingCols_{};
    Field<decltype(Graphics::waitingRows_)> waitingRows_{};
    Field<decltype(Graphics::rowOfY_)> rowOfY_{};
    Field<decltype(Graphics::lastX_)> lastX_{};
    Field<decltype(Graphics::lastY_)> lastY_{};
    Field<decltype(Graphics::row_)> row_{};
    Field<decltype(Graphics::col_)> col_{};
    Field<decltype(Graphics::fg_)> fg_{};
    Field<decltype(Graphics::bg_)> bg_{};
    Field<decltype(Graphics::drawColour_)> drawColour_{};
    Field<decltype(Graphics::drawScale_)> drawScale_{};
    Field<decltype(Graphics::drawAngle_)> drawAngle_{};
    Field<decltype(Graphics::useStamps_)> useStamps_{};
};

// Code page 437 byte to Unicode, and UTF-8 text of a CP437 string.
char32_t cp437ToUnicode(unsigned char c);
std::string cp437ToUtf8(std::string_view text);
// The CP437 byte showing a Unicode character, or -1 when code page 437 has none.
int unicodeToCp437(char32_t u);

// Writes the screen as a PNG of its own size with the 16 EGA colours; false with `why` set.
bool savePng(const Graphics& g, const std::string& path, std::string& why);

// Writes width x height pixels of 0xAARRGGBB, row by row, as an RGBA PNG (icons); false with
// `why` set.
bool writeRgbaPng(const std::string& path, int width, int height, const std::vector<uint32_t>& argb,
                  std::string& why);

// A PNG read back as 0xRRGGBB pixels, row by row, and their opacity (255 in an opaque one).
struct PngImage {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;
    std::vector<uint8_t> alpha;
    uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
    int alphaAt(int x, int y) const { return alpha[static_cast<size_t>(y) * width + x]; }
};
bool readPng(const std::string& path, PngImage& image, std::string& why);

// The 16-colour palette as 0xRRGGBB.
extern const uint32_t kEgaPalette[16];

}  // namespace zolt::platform
