// Drawings recorded once on a scratch screen and stamped again at other points.
#include <cstring>

#include "platform/graphics.h"

namespace zolt::platform {

namespace {
constexpr uint8_t kUnwritten = 0xFF;  // no colour: the scratch's pixels nobody wrote
// Drawn this close to the scratch's edges, a drawing may have lost pixels to it.
constexpr int kEdge = 16;
constexpr size_t kMaxStamps = 1024;
constexpr int kOffset = 1024;

// The memo slot of a key: its first byte (the symbol's code) and its last (the colour).
size_t memoSlot(std::string_view key) {
    return (static_cast<unsigned char>(key.front()) + 3u * static_cast<unsigned char>(key.back())) &
           7u;
}

// Equal keys, compared eight bytes at a time.
bool sameKey(const std::string& a, std::string_view b) {
    const size_t n = a.size();
    if (n != b.size()) return false;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t u, v;
        std::memcpy(&u, a.data() + i, 8);
        std::memcpy(&v, b.data() + i, 8);
        if (u != v) return false;
    }
    for (; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

uint32_t packPixel(int dx, int dy, uint8_t colour) {
    return static_cast<uint32_t>(dx + kOffset) | static_cast<uint32_t>(dy + kOffset) << 11 |
           static_cast<uint32_t>(colour) << 22;
}
}  // namespace

void Graphics::drawStampedWith(std::string_view key, int x, int y,
                               void (*draw)(void*, Graphics&, int, int), void* drawing) {
    // Only unturned, unscaled drawings are the same picture about every point: a turned
    // macro moves by fractions of a pixel, which round differently elsewhere.
    if (!useStamps_ || recording_ || drawScale_ != 4 || drawAngle_ != 0 || key.size() > 62) {
        draw(drawing, *this, x, y);
        return;
    }
    char text[64];
    std::memcpy(text, key.data(), key.size());
    text[key.size()] = static_cast<char>(mode_);
    text[key.size() + 1] = static_cast<char>(drawColour_);
    const std::string_view full(text, key.size() + 2);
    StampMemo& memo = stampMemo_[memoSlot(full)];
    if (memo.key && sameKey(*memo.key, full)) {
        replayOrDraw(*memo.stamp, x, y, draw, drawing);
        return;
    }
    auto it = stamps_.find(full);
    if (it == stamps_.end()) {
        if (stamps_.size() >= kMaxStamps) {
            stamps_.clear();
            stampMemo_ = {};
        }
        bool fresh = !stampScreen_;
        if (fresh) stampScreen_ = std::make_unique<Graphics>();
        Graphics& sc = *stampScreen_;
        if (fresh || sc.mode_ != mode_ || sc.pixels_.size() != pixels_.size()) {
            // Every pixel of the scratch is "unwritten" before its first recording.
            sc.setMode(mode_);
            std::memset(sc.pixels_.data(), kUnwritten, sc.pixels_.size());
        }
        sc.fg_ = fg_;
        sc.bg_ = bg_;
        sc.drawColour_ = drawColour_;
        sc.drawScale_ = drawScale_;
        sc.drawAngle_ = drawAngle_;
        sc.recording_ = true;
        sc.recorded_ = Stamp{};
        sc.recorded_.parts.emplace_back();
        sc.recordX_ = kWidth / 2;
        sc.recordY_ = sc.height_ / 2;
        sc.touchedX0_ = sc.touchedY0_ = 1 << 30;
        sc.touchedX1_ = sc.touchedY1_ = -(1 << 30);
        sc.lastX_ = sc.recordX_;
        sc.lastY_ = sc.recordY_;
        draw(drawing, sc, sc.recordX_, sc.recordY_);
        sc.gatherStampPixels();
        Stamp& st = sc.recorded_;
        if (!st.usable) {
            // Whatever it left on the scratch goes, for the next recording.
            std::memset(sc.pixels_.data(), kUnwritten, sc.pixels_.size());
            sc.clearTextState();
        }
        makeBlocks(st);
        st.endX = sc.lastX_ - sc.recordX_;
        st.endY = sc.lastY_ - sc.recordY_;
        st.drawColour = sc.drawColour_;
        st.drawScale = sc.drawScale_;
        st.drawAngle = sc.drawAngle_;
        sc.recording_ = false;
        it = stamps_.emplace(std::string(full), std::move(st)).first;
    }
    memo = {&it->first, &it->second};
    replayOrDraw(it->second, x, y, draw, drawing);
}

void Graphics::replayOrDraw(const Stamp& st, int x, int y, void (*draw)(void*, Graphics&, int, int),
                            void* drawing) {
    if (st.usable)
        replay(st, x, y);
    else
        draw(drawing, *this, x, y);
}

void Graphics::gatherStampPixels() {
    Stamp& st = recorded_;
    Stamp::Part& part = st.parts.back();
    if (touchedX1_ < touchedX0_ || touchedY1_ < touchedY0_) return;
    if (touchedX0_ < kEdge || touchedY0_ < kEdge || touchedX1_ >= kWidth - kEdge ||
        touchedY1_ >= height_ - kEdge)
        st.usable = false;
    const int x0 = std::max(touchedX0_, 0), y0 = std::max(touchedY0_, 0);
    const int x1 = std::min(touchedX1_, kWidth - 1), y1 = std::min(touchedY1_, height_ - 1);
    for (int y = y0; y <= y1; ++y) {
        uint8_t* row = &pixels_[static_cast<size_t>(y * kWidth)];
        for (int x = x0; x <= x1; ++x) {
            if (row[x] == kUnwritten) continue;
            const int dx = x - recordX_, dy = y - recordY_;
            part.pixels.push_back(packPixel(dx, dy, row[x]));
            row[x] = kUnwritten;
            if (st.right < st.left) {
                st.left = st.right = dx;
                st.top = st.bottom = dy;
            }
            st.left = std::min(st.left, dx);
            st.right = std::max(st.right, dx);
            st.top = std::min(st.top, dy);
            st.bottom = std::max(st.bottom, dy);
        }
    }
    touchedX0_ = touchedY0_ = 1 << 30;
    touchedX1_ = touchedY1_ = -(1 << 30);
}

// Each part's pixels (gathered row by row, left to right) as blocks that start at the first
// pixel of a row not yet in one.
void Graphics::makeBlocks(Stamp& st) {
    constexpr int n = Stamp::kBlock;
    for (Stamp::Part& part : st.parts) {
        part.blocks.clear();
        int blockX = 0, blockY = 0;
        for (uint32_t v : part.pixels) {
            const int dx = static_cast<int>(v & 2047) - kOffset;
            const int dy = static_cast<int>((v >> 11) & 2047) - kOffset;
            if (part.blocks.empty() || dy != blockY || dx >= blockX + n) {
                blockX = dx;
                blockY = dy;
                part.blocks.emplace_back();
                part.blocks.back().offset = dy * kWidth + dx;
                st.blocksRight = std::max(st.blocksRight, dx + n - 1);
            }
            Stamp::Block& b = part.blocks.back();
            b.bytes[dx - blockX] = static_cast<uint8_t>(v >> 22);
            b.mask[dx - blockX] = 0xFF;
        }
    }
}

void Graphics::record(Stamp::Fill fill) {
    // The pixels so far come before the fill; the fill itself is done at each stamp.
    gatherStampPixels();
    fill.x -= recordX_;
    fill.y -= recordY_;
    fill.x0 -= recordX_;
    fill.y0 -= recordY_;
    fill.x1 -= recordX_;
    fill.y1 -= recordY_;
    Stamp::Part& part = recorded_.parts.back();
    part.hasFill = true;
    part.fill = fill;
    recorded_.parts.emplace_back();
}

void Graphics::replay(const Stamp& st, int x, int y) {
    // Blocks may reach past the pixels' right edge (leaving what they pass over as it was),
    // so they are laid only where all their bytes are on the screen.
    const bool inside = x + st.left >= 0 && y + st.top >= 0 && x + st.blocksRight < kWidth &&
                        y + st.bottom < height_;
    // Text waiting under the picture is drawn first, so that the picture lies over it.
    settleText(x + st.left, y + st.top, x + st.right, y + st.bottom);
    uint8_t* base = pixels_.data() + (y * kWidth + x);
    for (const Stamp::Part& part : st.parts) {
        if (inside) {
            for (const Stamp::Block& b : part.blocks) {
                Stamp::Bytes old;
                std::memcpy(&old, base + b.offset, sizeof old);
                old = (old & ~b.mask) | b.bytes;
                std::memcpy(base + b.offset, &old, sizeof old);
            }
        } else {
            for (uint32_t v : part.pixels) {
                const int px = x + static_cast<int>(v & 2047) - kOffset;
                const int py = y + static_cast<int>((v >> 11) & 2047) - kOffset;
                if (px < 0 || py < 0 || px >= kWidth || py >= height_) continue;
                pixels_[static_cast<size_t>(py * kWidth + px)] = static_cast<uint8_t>(v >> 22);
            }
        }
        if (!part.hasFill) continue;
        const Stamp::Fill& f = part.fill;
        if (f.within)
            paintWithin(x + f.x, y + f.y, f.fill, f.border, x + f.x0, y + f.y0, x + f.x1, y + f.y1);
        else
            paint(x + f.x, y + f.y, f.fill, f.border);
    }
    lastX_ = x + st.endX;
    lastY_ = y + st.endY;
    drawColour_ = st.drawColour;
    drawScale_ = st.drawScale;
    drawAngle_ = st.drawAngle;
    touch();
}

}  // namespace zolt::platform
