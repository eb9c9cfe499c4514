/*
 * Keeps a grid of character cells and the cursor that output moves through. print feeds bytes one
 * at a time to put, which stores cells at the cursor and calls newline; newline scrolls when the
 * cursor stands on the region's last row. The colours in use are stamped into each cell as it is
 * written or blanked, so setColor affects later output only. Rows and columns count from 1, and
 * col_ may stand at 81 while a wrap is pending.
 */
#include "platform/text_screen.h"

#include <algorithm>

#include "platform/graphics.h"

namespace zolt::platform {

std::string cp437Glyph(unsigned char c) {
    char32_t u = cp437ToUnicode(c);
    // Whatever the table says, a control code never leaves as one.
    if (u < 0x20 || (u >= 0x7f && u < 0xa0)) u = c == 0 ? U' ' : U'\uFFFD';
    std::string out;
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        // Three-byte form: U+2588 becomes E2 96 88.
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (u >> 18));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
    return out;
}

TextScreen::TextScreen() {
    clearAll();
}

void TextScreen::setColor(int foreground, int background) {
    fg_ = foreground & 15;
    if (background >= 0) bg_ = background & 15;
}

void TextScreen::setRegion(int top, int bottom) {
    top_ = std::clamp(top, 1, kRows);
    // The bottom is held at or below the top, so setRegion(10, 5) leaves the single row 10.
    bottom_ = std::clamp(bottom, top_, kRows);
    if (row_ < top_ || row_ > bottom_) {
        row_ = top_;
        col_ = 1;
    }
    touch();
}

void TextScreen::locate(int row, int col) {
    row_ = std::clamp(row, 1, kRows);
    col_ = std::clamp(col, 1, kCols);
    afterCr_ = false;
    touch();
}

void TextScreen::scrollRegion() {
    // Rows are copied from the top down, so each one is read before it is overwritten. A one-row
    // region skips the copy and is only blanked.
    for (int r = top_; r < bottom_; ++r)
        for (int c = 1; c <= kCols; ++c) at(r, c) = at(r + 1, c);
    for (int c = 1; c <= kCols; ++c)
        at(bottom_, c) = Cell{' ', static_cast<uint8_t>(fg_), static_cast<uint8_t>(bg_)};
}

void TextScreen::newline() {
    col_ = 1;
    // A cursor placed below the region (the status rows) stays on its row.
    if (row_ == bottom_)
        scrollRegion();
    else if (row_ < kRows)
        ++row_;
    touch();
}

void TextScreen::put(unsigned char c) {
    if (c == '\r') {
        newline();
        afterCr_ = true;
        return;
    }
    if (c == '\n') {
        // The LF of a CR LF pair is swallowed, so the pair moves one row, while two LFs move two.
        if (!afterCr_) newline();
        afterCr_ = false;
        return;
    }
    afterCr_ = false;
    if (c == kCursorLeft) {
        // A pending wrap counts as column 80, so one step left lands on 79.
        if (col_ > kCols) col_ = kCols;
        if (col_ > 1) --col_;
        return;
    }
    if (c == '\t') {
        // Spaces run to the next of columns 1, 9, 17 and so on: from column 3, six are written. At
        // least one is always written, and the run ends at the row's end.
        do put(' ');
        while (col_ <= kCols && (col_ - 1) % 8 != 0);
        return;
    }
    // The wrap left pending by column 80 happens only now, when another character needs a cell.
    if (col_ > kCols) newline();
    at(row_, col_) = Cell{c, static_cast<uint8_t>(fg_), static_cast<uint8_t>(bg_)};
    ++col_;
}

void TextScreen::print(std::string_view text) {
    for (char ch : text) put(static_cast<unsigned char>(ch));
    touch();
}

void TextScreen::printAt(int row, int col, std::string_view text) {
    locate(row, col);
    print(text);
}

void TextScreen::clearRegion() {
    for (int r = top_; r <= bottom_; ++r)
        for (int c = 1; c <= kCols; ++c)
            at(r, c) = Cell{' ', static_cast<uint8_t>(fg_), static_cast<uint8_t>(bg_)};
    row_ = top_;
    col_ = 1;
    afterCr_ = false;
    touch();
}

void TextScreen::clearAll() {
    for (auto& c : cells_) c = Cell{' ', static_cast<uint8_t>(fg_), static_cast<uint8_t>(bg_)};
    row_ = 1;
    col_ = 1;
    afterCr_ = false;
    touch();
}

void TextScreen::clearRowFrom(int row, int col) {
    row = std::clamp(row, 1, kRows);
    for (int c = std::max(col, 1); c <= kCols; ++c)
        at(row, c) = Cell{' ', static_cast<uint8_t>(fg_), static_cast<uint8_t>(bg_)};
    touch();
}

TextScreen::Snapshot TextScreen::save() const {
    // The values are matched to Snapshot's members by position, so both orders must change
    // together.
    return Snapshot{cells_, row_, col_, fg_, bg_, top_, bottom_, cursorVisible_};
}

void TextScreen::restore(const Snapshot& s) {
    cells_ = s.cells;
    row_ = s.row;
    col_ = s.col;
    fg_ = s.fg;
    bg_ = s.bg;
    top_ = s.top;
    bottom_ = s.bottom;
    cursorVisible_ = s.cursorVisible;
    // The version is bumped and not restored, since a renderer compares it to notice the change.
    afterCr_ = false;
    touch();
}

const TextScreen::Cell& TextScreen::cell(int row, int col) const {
    // Out-of-range positions read the nearest edge cell; at() has no such check.
    row = std::clamp(row, 1, kRows);
    col = std::clamp(col, 1, kCols);
    return cells_[(row - 1) * kCols + (col - 1)];
}

std::string TextScreen::rowText(int row) const {
    std::string out;
    for (int c = 1; c <= kCols; ++c) out += cp437Glyph(cell(row, c).ch);
    return out;
}

std::string TextScreen::textDump() const {
    std::string out;
    for (int r = 1; r <= kRows; ++r) out += rowText(r) + "\n";
    return out;
}

}  // namespace zolt::platform
