/*
 * Keeps messages between other stations in a ring of 23 slots and shows them as a page. mailIndex
 * is the newest slot, or 0 before the first line; new mail and time ticks both step it forward and
 * write there. The page starts one slot past it, so the oldest line comes first and the newest
 * stands at the bottom.
 */
#include "traffic/mail.h"

#include <algorithm>
#include <vector>

#include "forms/text.h"
#include "lists/list_screens.h"
#include "station/prompt.h"
#include "station/station.h"
#include "traffic/bulletins.h"

namespace zolt {

namespace {
constexpr int kMailSlots = 23;
constexpr int kLineLen = 80;
constexpr int kTextLen = kLineLen - 9;

// Steps through 1 to 23 and round again: 0 gives 1, 22 gives 23, 23 gives 1.
int nextSlot(int slot) {
    return slot % kMailSlots + 1;
}
// The "*" of "TIME*TICK:" stands in column 5, where the key of a four-character sender has its
// ">".
bool isTick(const std::string& line) {
    return mid(line, 5, 1) == "*";
}
}  // namespace

void collectTraffic(Station& s, const std::string& line, int headerEnd,
                    const std::string& senderKey, const std::string& addressee, int colonAt) {
    auto& t = s.traffic;
    const int colon = colonAt > 0 ? colonAt : headerEnd + 10;
    // Acknowledgements between others say nothing worth reading.
    if (upper(mid(line, colon, 4)) == ":ACK") return;
    // Padding at the end of a text does not make a repeat new.
    const std::string text = rtrim(mid(line, colon, kTextLen));
    bool heard = false;
    // Only the text is compared, not the key in columns 1 to 9, so the same words from another
    // sender count as heard.
    for (int i = 1; i <= kMailSlots && !heard; ++i)
        heard = rtrim(cols(t.MailRing[i], 10, kLineLen)) == text;
    if (!heard) {
        t.mailIndex = nextSlot(std::clamp(t.mailIndex, 0, kMailSlots));
        t.MailRing[t.mailIndex] = padTo(trafficKey(senderKey, addressee) + text, kLineLen);
        if (s.op.currentScreen == "MAIL") {
            auto& g = s.gfx();
            // The line is printed over the banner, moves up with the scroll, and the banner is
            // then drawn again below it.
            g.printAt(24, 1, t.MailRing[t.mailIndex]);
            g.newline();  // the page scrolls up one row
            mailBanner(s);
        }
    }
    if (s.op.currentScreen == "VIEW") frameRow(s, 23, 13);
}

void readMail(Station& s) {
    auto& t = s.traffic;
    s.gfx().cls();
    s.op.currentScreen = "MAIL";
    t.trafficShown = false;
    std::vector<std::string> lines;
    int slot = std::clamp(t.mailIndex, 0, kMailSlots);
    for (int k = 0; k < kMailSlots; ++k) {
        slot = nextSlot(slot);
        lines.push_back(rtrim(t.MailRing[slot]));
    }
    printLines(s, 1, lines);
    mailBanner(s);
}

void mailBanner(Station& s) {
    s.gfx().printAt(
        24, 1, "          READING THE MAIL ...    (ZOLT processing continues)                   ");
    frameRow(s, 24, 13);
}

void mailTimeTick(Station& s) {
    auto& t = s.traffic;
    auto& ring = t.MailRing;
    int& i = t.mailIndex;
    i = std::clamp(i, 0, kMailSlots);
    if (i == 0)
        i = 1;
    else if (!(isTick(ring[i]) && isTick(ring[i - 1])))
        i = nextSlot(i);  // the newest tick overwrites a second one in a row
    ring[i] = padTo("TIME*TICK:" + s.io.clock().date() + " " + s.io.clock().time(), kLineLen);
}

}  // namespace zolt
