#pragma once
// An 80 x 25 text screen of code page 437 cells with colours, as a PC text mode has it: a
// cursor, a scrolling region (the rows printing is confined to), and whole-screen snapshots
// for dialogs. Nothing printed here ever reaches a terminal as a control sequence: the only
// control characters acted on are CR, LF, TAB and 29 (cursor left); every other byte is a
// glyph of its cell.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zolt::platform {

class TextScreen {
  public:
    static constexpr int kRows = 25;
    static constexpr int kCols = 80;
    static constexpr char kCursorLeft = 29;

    struct Cell {
        unsigned char ch = ' ';
        uint8_t fg = 7, bg = 0;
        bool operator==(const Cell&) const = default;
    };
    // Characters, colours, cursor, colours in use and the scrolling region.
    struct Snapshot {
        std::array<Cell, kRows * kCols> cells;
        int row, col, fg, bg, top, bottom;
        bool cursorVisible;
    };

    TextScreen();

    void setColor(int foreground, int background = -1);  // -1 keeps the background
    int foreground() const { return fg_; }
    int background() const { return bg_; }

    // Printing is confined to rows top..bottom (clamped to 1..25); the cursor moves to the
    // region's first row when it is outside.
    void setRegion(int top, int bottom);
    void fullRegion() { setRegion(1, kRows); }
    int regionTop() const { return top_; }
    int regionBottom() const { return bottom_; }

    void locate(int row, int col);  // clamped to the screen
    int row() const { return row_; }
    int col() const { return col_ > kCols ? kCols : col_; }
    void showCursor(bool on) {
        cursorVisible_ = on;
        touch();
    }
    bool cursorVisible() const { return cursorVisible_; }

    // Prints at the cursor. Text that runs past column 80 continues on the next row, and a
    // row that runs off the bottom of the region scrolls the region up. Writing the last
    // column leaves the wrap pending, so a full last row never scrolls by itself.
    void print(std::string_view text);
    void newline();
    void printAt(int row, int col, std::string_view text);
    // Blanks the region in the current background and puts the cursor at its top left.
    void clearRegion();
    // Blanks the whole screen and puts the cursor at row 1, column 1.
    void clearAll();
    // Blanks columns from..80 of a row without moving the cursor.
    void clearRowFrom(int row, int col);

    Snapshot save() const;
    void restore(const Snapshot& s);

    const Cell& cell(int row, int col) const;
    std::string rowText(int row) const;  // 80 characters, UTF-8
    std::string textDump() const;        // 25 rows, each ending in "\n"
    // Bumped by every change, so a renderer draws only when something changed.
    uint64_t version() const { return version_; }

  private:
    void put(unsigned char c);
    void scrollRegion();
    void touch() { ++version_; }
    Cell& at(int row, int col) { return cells_[(row - 1) * kCols + (col - 1)]; }

    std::array<Cell, kRows * kCols> cells_;
    int row_ = 1, col_ = 1;
    int fg_ = 7, bg_ = 0;
    int top_ = 1, bottom_ = kRows;
    bool cursorVisible_ = true;
    bool afterCr_ = false;
    uint64_t version_ = 0;
};

// UTF-8 of one code page 437 byte, with the control range shown as its glyphs.
std::string cp437Glyph(unsigned char c);

}  // namespace zolt::platform
