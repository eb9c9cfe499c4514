// The text grid over the graphics: cells recorded at once, drawn into the pixels late.
#include <algorithm>
#include <cstring>

#include "platform/font.h"
#include "platform/graphics.h"

namespace zolt::platform {

namespace {

// Byte k of kSpread[bits] is 0xFF when pixel k of a glyph row with these bits is set, so a
// glyph row of 8 pixels is one masked 8-byte store.
struct SpreadTable {
    uint64_t mask[256];
    SpreadTable() {
        for (int bits = 0; bits < 256; ++bits) {
            uint8_t px[8];
            for (int x = 0; x < 8; ++x) px[x] = (bits & (0x80 >> x)) ? 0xFF : 0x00;
            std::memcpy(&mask[bits], px, 8);
        }
    }
};
const SpreadTable kSpread;

constexpr uint64_t kEveryByte = 0x0101010101010101ull;

// Columns c0..c1 (from 0; those outside 0..127 left out) as the two words of a row's column
// bits.
void columnBits(int c0, int c1, uint64_t out[2]) {
    c0 = std::max(c0, 0);
    c1 = std::min(c1, 127);
    // Bits a..b of one word (0 when b < a).
    auto span = [](int a, int b) -> uint64_t {
        if (b < a) return 0;
        return (~uint64_t{0} >> (63 - (b - a))) << a;
    };
    out[0] = span(c0, std::min(c1, 63));
    out[1] = span(std::max(c0, 64) - 64, c1 - 64);
}

// Whether any of n cell states has the flag `bit`, looked at eight at a time.
bool anyState(const uint8_t* state, size_t n, uint8_t bit) {
    uint64_t seen = 0;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, state + i, 8);
        seen |= w;
    }
    for (; i < n; ++i) seen |= state[i];
    return (seen & (bit * kEveryByte)) != 0;
}

}  // namespace

const Font& Graphics::font() const {
    auto& slot = cellHeight() >= 14 ? font14_ : font8_;
    // Built on first use when no font file was loaded.
    if (!slot) slot = Font::builtin(cellHeight());
    return *slot;
}

bool Graphics::loadFont(std::string& why) {
    const char* dir = ZOLT_FONT_DIR;
    return loadFont(why, dir);
}

bool Graphics::loadFont(std::string& why, const std::string& fontDir) {
    // What was printed in the old glyphs shows in them.
    settleText();
    std::string problems;
    bool found[2] = {false, false};
    const int heights[2] = {14, 8};
    for (int k = 0; k < 2; ++k) {
        std::unique_ptr<Font> f;
        for (const auto& name : fontCandidates(heights[k])) {
            std::string err;
            f = Font::loadPsf(fontDir + "/" + name, heights[k], err);
            if (f) break;
        }
        found[k] = f != nullptr;
        if (!f) {
            f = Font::builtin(heights[k]);
            if (!problems.empty()) problems += "; ";
            problems += "no " + std::to_string(heights[k]) + "-row console font in " + fontDir;
        }
        (k == 0 ? font14_ : font8_) = std::move(f);
    }
    why = problems;
    return cellHeight() >= 14 ? found[0] : found[1];
}

// ---- Cells waiting to be drawn ----

// Only waiting cells carry state (and only they can have kept pixels): they are forgotten.
void Graphics::clearTextState() {
    for (int r = 0; waitingRows_ && r < kRows; ++r) {
        for (int w = 0; w < 2; ++w) {
            for (uint64_t bits = waitingCols_[r][w]; bits; bits &= bits - 1) {
                auto cell = static_cast<size_t>(r * kCols + w * 64 + __builtin_ctzll(bits));
                if (cellState_[cell] & kKept) clearKept(static_cast<int>(cell));
                cellState_[cell] = 0;
            }
            waitingCols_[r][w] = 0;
        }
        waitingRows_ &= ~(1u << r);
    }
}

void Graphics::drawCell(int cell) const {
    const int h = cellHeight();
    const int row = cell / kCols, col = cell % kCols;
    const uint8_t* g = font().glyph(shadow_[static_cast<size_t>(cell)]);
    const uint8_t colours = colours_[static_cast<size_t>(cell)];
    const uint64_t fg = (colours & 15) * kEveryByte, bg = (colours >> 4) * kEveryByte;
    uint8_t* p = &pixels_[static_cast<size_t>(row * h * kWidth + col * 8)];
    if (cellState_[static_cast<size_t>(cell)] & kKept) {
        // Graphics drawn over the cell after its character stay in front of the glyph.
        auto& keep = keep_[static_cast<size_t>(row)];
        for (int y = 0; y < h; ++y, p += kWidth) {
            uint8_t& kept = keep[static_cast<size_t>(y)][static_cast<size_t>(col)];
            uint64_t m = kSpread.mask[g[y]], k = kSpread.mask[kept];
            kept = 0;
            uint64_t old;
            std::memcpy(&old, p, 8);
            uint64_t px = (((fg & m) | (bg & ~m)) & ~k) | (old & k);
            std::memcpy(p, &px, 8);
        }
        // Rows below the cell height were never marked.
    } else {
        for (int y = 0; y < h; ++y, p += kWidth) {
            uint64_t m = kSpread.mask[g[y]];
            uint64_t px = (fg & m) | (bg & ~m);
            std::memcpy(p, &px, 8);
        }
    }
    cellState_[static_cast<size_t>(cell)] = 0;
}

void Graphics::settleText() const {
    if (!waitingRows_) return;
    for (int r = 0; r < kRows; ++r) {
        if (!(waitingRows_ & (1u << r))) continue;
        for (int w = 0; w < 2; ++w) {
            for (uint64_t bits = waitingCols_[r][w]; bits; bits &= bits - 1)
                drawCell(r * kCols + w * 64 + __builtin_ctzll(bits));
            waitingCols_[r][w] = 0;
        }
    }
    waitingRows_ = 0;
}

void Graphics::settleText(int x0, int y0, int x1, int y1) const {
    if (!waitingRows_) return;
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, kWidth - 1);
    y1 = std::min(y1, height_ - 1);
    if (x0 > x1 || y0 > y1) return;
    const int r0 = rowOfY_[static_cast<size_t>(y0)], r1 = rowOfY_[static_cast<size_t>(y1)];
    // Most often the rows waiting (row 25's text) are not those under the rectangle.
    uint32_t rows = waitingRows_ & ((2u << r1) - 1) & ~((1u << r0) - 1);
    if (!rows) return;
    uint64_t cols[2];
    columnBits(x0 >> 3, x1 >> 3, cols);
    for (; rows; rows &= rows - 1) {
        const int r = __builtin_ctz(rows);
        for (int w = 0; w < 2; ++w) {
            for (uint64_t bits = waitingCols_[r][w] & cols[w]; bits; bits &= bits - 1)
                drawCell(r * kCols + w * 64 + __builtin_ctzll(bits));
            waitingCols_[r][w] &= ~cols[w];
        }
        if (!waitingCols_[r][0] && !waitingCols_[r][1]) waitingRows_ &= ~(1u << r);
    }
}

bool Graphics::waitingUnder(int x0, int y0, int x1, int y1) const {
    if (!waitingRows_) return false;
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, kWidth - 1);
    y1 = std::min(y1, height_ - 1);
    if (x0 > x1 || y0 > y1) return false;
    const int r0 = rowOfY_[static_cast<size_t>(y0)], r1 = rowOfY_[static_cast<size_t>(y1)];
    const uint32_t rows = ((2u << r1) - 1) & ~((1u << r0) - 1);
    if (!(waitingRows_ & rows)) return false;
    uint64_t cols[2];
    columnBits(x0 >> 3, x1 >> 3, cols);
    for (int r = rowOfY_[static_cast<size_t>(y0)]; r <= rowOfY_[static_cast<size_t>(y1)]; ++r)
        if ((waitingCols_[r][0] & cols[0]) || (waitingCols_[r][1] & cols[1])) return true;
    return false;
}

void Graphics::keepRect(int x0, int y0, int x1, int y1) {
    if (!waitingUnder(x0, y0, x1, y1)) return;
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, kWidth - 1);
    y1 = std::min(y1, height_ - 1);
    const int h = cellHeight();
    uint64_t cols[2];
    columnBits(x0 >> 3, x1 >> 3, cols);
    const int c0 = x0 >> 3, c1 = x1 >> 3;
    // The pixels of the rectangle within a cell: all eight but in its first and last column.
    const auto firstSpan = static_cast<uint8_t>(0xFF >> (x0 & 7));
    const auto lastSpan = static_cast<uint8_t>(0xFF << (7 - (x1 & 7)));
    for (int r = rowOfY_[static_cast<size_t>(y0)]; r <= rowOfY_[static_cast<size_t>(y1)]; ++r) {
        if (!(waitingCols_[r][0] & cols[0]) && !(waitingCols_[r][1] & cols[1])) continue;
        const int top = std::max(y0, r * h) - r * h, bottom = std::min(y1, r * h + h - 1) - r * h;
        uint8_t* state = &cellState_[static_cast<size_t>(r * kCols)];
        auto& keep = keep_[static_cast<size_t>(r)];
        auto mark = [&](int c, uint8_t span) {
            if (!(state[c] & kWaiting)) return;
            for (int y = top; y <= bottom; ++y)
                keep[static_cast<size_t>(y)][static_cast<size_t>(c)] |= span;
            state[c] |= kKept;
        };
        if (c0 == c1) {
            mark(c0, firstSpan & lastSpan);
            continue;
        }
        mark(c0, firstSpan);
        if (top == bottom) {
            // One pixel row across whole cells (a frame's side): the commonest case, eight
            // cells' states and kept pixels at a time.
            static_assert(kKept == kWaiting << 1 && kWaiting == 1);
            uint8_t* line = keep[static_cast<size_t>(top)].data();
            int c = c0 + 1;
            for (; c + 8 <= c1; c += 8) {
                uint64_t w, k;
                std::memcpy(&w, state + c, 8);
                const uint64_t waiting = w & (kWaiting * kEveryByte);
                w |= waiting << 1;
                std::memcpy(state + c, &w, 8);
                std::memcpy(&k, line + c, 8);
                k |= waiting * 0xFF;
                std::memcpy(line + c, &k, 8);
            }
            for (; c < c1; ++c) {
                if (!(state[c] & kWaiting)) continue;
                line[c] = 0xFF;
                state[c] |= kKept;
            }
        } else {
            for (int c = c0 + 1; c < c1; ++c) mark(c, 0xFF);
        }
        mark(c1, lastSpan);
    }
}

// ---- Printing ----

void Graphics::scrollUp() {
    if (recording_) recorded_.usable = false;
    // Rows 1-24 move up one, waiting cells and all; row 25 stays.
    int h = cellHeight();
    size_t rowBytes = static_cast<size_t>(kWidth) * h;
    // Row by row, here and for the cells: the copies never overlap, so memcpy does, which the
    // sanitizer builds run at full speed where their memmove goes byte by byte.
    for (int r = 0; r < 23; ++r)
        std::memcpy(pixels_.data() + rowBytes * r, pixels_.data() + rowBytes * (r + 1), rowBytes);
    std::memset(pixels_.data() + rowBytes * 23, ink(bg_), rowBytes);
    for (size_t r = 0; r < 23; ++r) {
        const size_t to = r * kCols, from = to + kCols;
        std::memcpy(shadow_.data() + to, shadow_.data() + from, kCols);
        std::memcpy(colours_.data() + to, colours_.data() + from, kCols);
        std::memcpy(cellState_.data() + to, cellState_.data() + from, kCols);
        std::memcpy(&keep_[r], &keep_[r + 1], sizeof keep_[0]);
    }
    std::memset(shadow_.data() + kCols * 23, ' ', kCols);
    std::memset(cellState_.data() + kCols * 23, 0, kCols);
    std::memset(&keep_[23], 0, sizeof keep_[0]);
    std::move(waitingCols_.begin() + 1, waitingCols_.begin() + 24, waitingCols_.begin());
    waitingCols_[23] = {0, 0};
    waitingRows_ = ((waitingRows_ >> 1) & ((1u << 23) - 1)) | (waitingRows_ & (1u << 24));
    touch();
}

void Graphics::locate(int row, int col) {
    row_ = std::clamp(row, 1, kRows);
    col_ = std::clamp(col, 1, kCols);
}

void Graphics::setColor(int f, int b) {
    fg_ = f & 15;
    if (b >= 0) bg_ = b & 15;
}

void Graphics::print(std::string_view text) {
    if (recording_) recorded_.usable = false;  // a recording holds pixels, not text
    const auto colours = static_cast<uint8_t>(ink(fg_) | ink(bg_) << 4);
    // A row's worth at a time: the characters, their colours, and the cells now waiting.
    while (!text.empty()) {
        if (col_ > kCols) {
            if (row_ == kRows) break;  // the bottom row never scrolls
            newline();
        }
        const int r = row_ - 1, c = col_ - 1;
        const size_t n = std::min(text.size(), static_cast<size_t>(kCols - c));
        const size_t cell = static_cast<size_t>(r * kCols + c);
        std::memcpy(&shadow_[cell], text.data(), n);
        std::memset(&colours_[cell], colours, n);
        uint8_t* state = &cellState_[cell];
        // The new glyphs cover whatever graphics were kept in front of the old ones (only kept
        // cells have any, and only in the pixel rows of a cell).
        if (anyState(state, n, kKept))
            for (int y = 0; y < cellHeight(); ++y)
                std::memset(&keep_[static_cast<size_t>(r)][static_cast<size_t>(y)][c], 0, n);
        std::memset(state, kWaiting, n);
        uint64_t bits[2];
        columnBits(c, c + static_cast<int>(n) - 1, bits);
        waitingCols_[r][0] |= bits[0];
        waitingCols_[r][1] |= bits[1];
        waitingRows_ |= 1u << r;
        col_ += static_cast<int>(n);
        text.remove_prefix(n);
    }
    touch();
}

void Graphics::newline() {
    col_ = 1;
    if (row_ < 24)
        ++row_;
    else if (row_ == 24)
        scrollUp();
}

void Graphics::printAt(int row, int col, std::string_view text) {
    locate(row, col);
    print(text);
}

void Graphics::printAt(int row, int col, std::string_view text, int f) {
    setColor(f);
    printAt(row, col, text);
}

void Graphics::cls() {
    if (recording_) recorded_.usable = false;
    // Sixteen bytes a store: as quick as memset, whose string instruction the
    // instruction-counting benchmarks count byte by byte.
    using Block = uint8_t __attribute__((vector_size(16)));
    Block bg;
    for (auto i = 0; i < 16; ++i) bg[i] = static_cast<uint8_t>(ink(bg_));
    uint8_t* p = pixels_.data();
    static_assert(kWidth % 16 == 0);
    for (size_t i = 0; i < pixels_.size(); i += 16) std::memcpy(p + i, &bg, 16);
    std::memset(shadow_.data(), ' ', shadow_.size());
    clearTextState();
    row_ = col_ = 1;
    touch();
}

unsigned char Graphics::cellChar(int row, int col) const {
    if (row < 1 || row > kRows || col < 1 || col > kCols) return ' ';
    return shadow_[(row - 1) * kCols + col - 1];
}

std::string Graphics::textRow(int row) const {
    std::string s;
    for (int c = 1; c <= kCols; ++c) s += static_cast<char>(cellChar(row, c));
    return cp437ToUtf8(s);
}

std::string Graphics::textDump() const {
    std::string s;
    for (int r = 1; r <= kRows; ++r) s += textRow(r) + "\n";
    return s;
}

}  // namespace zolt::platform
