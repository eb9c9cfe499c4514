/*
 * Asks the operator questions on text rows 23 and 25 and collects the keys. Both menuPrompt and
 * readLine get their input from waitKey, which idles the platform between polls. readLine types
 * wherever the cursor stands, so promptRow has to place it first, as askLine does; the row stays
 * framed until closePromptRow is called.
 */
#include "station/prompt.h"

#include <algorithm>

#include "forms/text.h"
#include "platform/files.h"
#include "station/station.h"

namespace zolt {

std::string waitKey(Station& s, double timeout) {
    double start = s.now();
    for (;;) {
        std::string k = s.io.keys().read();
        if (!k.empty()) return k;
        double now = s.now();
        if (elapsed(now, start, timeout)) return {};
        // A key wakes the wait; otherwise it sleeps to the timeout (a second at a time).
        double left = timeout - (now > start ? now - start : start - now) + 1e-3;
        // The extra millisecond carries the sleep past the strict comparison in elapsed: with 0.5
        // s left it sleeps 0.501 s. The lower bound keeps the sleep above zero.
        s.io.idle(std::min(1.0, std::max(left, 1e-3)));
    }
}

// Rows count from 1 and pixels from 0: with 16-pixel cells row 25 is framed from y 384 to 399.
// Colour 0 wipes a frame.
void frameRow(Station& s, int row, int colour) {
    auto& g = s.gfx();
    int h = g.cellHeight();
    g.box(0, (row - 1) * h, platform::Graphics::kWidth - 1, row * h - 1, colour);
}

void showFileCut(Station& s, const std::string& name) {
    s.gfx().printAt(
        25, 1,
        padTo(" " + name + " CUT: ONLY " + std::to_string(platform::Files::kMaxReadBytes >> 20) +
                  " MB AND " + std::to_string(platform::Files::kMaxReadLines) + " LINES ARE READ",
              80));
    frameRow(s, 25, 12);
}

std::string menuPrompt(Station& s, std::string_view text) {
    auto& g = s.gfx();
    g.printAt(25, 1, padTo(" " + std::string(text) + " ? _", 80));
    frameRow(s, 25, 11);
    std::string k = waitKey(s, 20);
    g.printAt(25, 1, spaces(80));
    frameRow(s, 25, 0);
    if (k == "\r") k.clear();
    k = upper(k);
    s.op.lastKey = k;
    return k;
}

void promptRow(Station& s) {
    auto& g = s.gfx();
    g.printAt(23, 1, spaces(79));
    frameRow(s, 23, 11);
    g.locate(23, 2);
}

void closePromptRow(Station& s) {
    s.gfx().printAt(23, 1, spaces(79));
    frameRow(s, 23, 0);
}

std::string readLine(Station& s, int maxLen, bool pastRowEnd) {
    auto& g = s.gfx();
    int row = g.cursorRow(), col = g.cursorCol();
    // Cells from the cursor to column 80, so 79 from column 2.
    const int room = std::max(1, 81 - col);
    std::string line;
    s.op.answerCut = false;
    auto size = [&] { return static_cast<int>(line.size()); };
    // A line longer than the row shows its last part, so that the end being typed is seen.
    auto showTail = [&] {
        int from = std::max(0, size() - room);
        g.printAt(row, col, padTo(std::string_view(line).substr(from), room));
    };
    for (;;) {
        std::string k = waitKey(s, 3600);
        if (k.empty() || k[0] == '\0') continue;  // no key yet, or a cursor or function key
        char c = k[0];
        if (c == '\r') break;
        if (c == '\b') {
            if (!line.empty()) {
                line.pop_back();
                // At exactly `room` characters the line had been scrolled, so the whole row is
                // redrawn; blanking one cell would miss the shift.
                if (size() >= room)
                    showTail();
                else
                    g.printAt(row, col + size(), " ");
            }
        } else if (c == '\x1b') {
            // Blanked before the clear, because size() reads the line.
            g.printAt(row, col, spaces(std::min(size(), room)));
            line.clear();
        } else if (static_cast<unsigned char>(c) >= 32 && size() < maxLen &&
                   (pastRowEnd || col + size() <= 80)) {
            line += c;
            if (size() > room)
                showTail();
            else
                g.printAt(row, col + size() - 1, std::string(1, c));
        } else if (static_cast<unsigned char>(c) >= 32) {
            // Stays set until the next readLine, even if the operator then deletes characters.
            // Control characters don't set it.
            s.op.answerCut = true;
        }
        // A full row keeps the cursor on column 80.
        g.locate(row, std::min(80, col + size()));
    }
    s.op.answer = line;
    return line;
}

std::string askLine(Station& s, std::string_view question, int maxLen, bool pastRowEnd) {
    promptRow(s);
    s.gfx().print(question);
    return readLine(s, maxLen, pastRowEnd);
}

}  // namespace zolt
