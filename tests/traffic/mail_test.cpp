/*
 * Tests the ring of 23 slots that holds messages between other stations. What hear delivers goes
 * into the next slot unless it is a repeat or an acknowledgement, and mailIndex names the slot
 * filled last. The R page shows the ring from oldest to newest, and the periodic job adds hourly
 * time ticks to it.
 */
#include "traffic/mail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_loop.h"
#include "heard_traffic.h"
#include "lists/table_ops.h"

namespace zolt {
namespace {

class Mail : public testing::HeardTraffic {
  protected:
    std::string ring(int slot) { return rtrim(tr().MailRing[slot]); }
};

TEST_F(Mail, OthersMessagesAreKeptOnceAndAcksNever) {
    hear("W3XYZ", "KD9XYZ   :see you at the net{5");
    EXPECT_EQ(tr().mailIndex, 1);
    // Both calls are cut to their last four characters, while the message number is kept.
    EXPECT_EQ(ring(1), "3XYZ>9XYZ:see you at the net{5");
    hear("W3XYZ", "KD9XYZ   :see you at the net{5");  // a retry
    // Blanks at the end do not make a repeat into a new message.
    hear("W3XYZ", "KD9XYZ   :see you at the net{5  ");
    hear("KD9XYZ", "W3XYZ    :ack5");
    hear("KD9XYZ", "W3XYZ    :ACK5");
    EXPECT_EQ(tr().mailIndex, 1);
    EXPECT_EQ(t.com1().takeWritten(), "");  // nothing is acknowledged for others
}

TEST_F(Mail, TheRingKeepsTheLastTwentyThreeOldestFirst) {
    for (int i = 1; i <= 24; ++i) hear("W3XYZ", "KD9XYZ   :line " + std::to_string(i));
    EXPECT_EQ(tr().mailIndex, 1);
    press("R");
    EXPECT_EQ(st().op.currentScreen, "MAIL");
    EXPECT_EQ(rtrim(t.row(1)), "3XYZ>9XYZ:line 2");
    EXPECT_EQ(rtrim(t.row(23)), "3XYZ>9XYZ:line 24");
    EXPECT_EQ(t.row(24),
              "          READING THE MAIL ...    (ZOLT processing continues)                   ");
}

TEST_F(Mail, NewMailScrollsInWhileThePageIsShown) {
    hear("W3XYZ", "KD9XYZ   :first");
    press("R");
    EXPECT_EQ(rtrim(t.row(23)), "3XYZ>9XYZ:first");
    hear("KD9XYZ", "W3XYZ    :second");
    EXPECT_EQ(rtrim(t.row(22)), "3XYZ>9XYZ:first");
    EXPECT_EQ(rtrim(t.row(23)), "9XYZ>3XYZ:second");
    EXPECT_EQ(t.row(24).substr(10, 20), "READING THE MAIL ...");
    // Once the traffic window covers the page, new mail no longer scrolls in.
    hear("K0TST", "W1ABC    :for us{1");
    // The screen name in lower case shows that the traffic window now lies over the page. Mail is
    // still stored in the ring, only not drawn.
    EXPECT_EQ(st().op.currentScreen, "mail");
    hear("KD9XYZ", "W3XYZ    :third");
    EXPECT_EQ(t.row(23).find("third"), std::string::npos);
    EXPECT_EQ(ring(3), "9XYZ>3XYZ:third");
}

TEST_F(Mail, HourlyTicksShowQuietHours) {
    auto& s = st();
    s.cfg.tncPresent = false;
    s.sw.xmitEnabled = false;
    s.op.queryCountdown = 0;
    hear("W3XYZ", "KD9XYZ   :before the quiet");
    periodicJob(s);  // opens the first hour slot at 12:00: the first tick
    for (int hour = 13; hour <= 15; ++hour) {
        t.clock().setCivil(2026, 12, 20, hour, 0, 30);
        periodicJob(s);
    }
    // Four ticks leave two entries: the 12:00 tick stays, and the 13:00, 14:00 and 15:00 ticks
    // share slot 3, each replacing the one before. A quiet stretch thus shows its first and its
    // latest hour without pushing mail out.
    EXPECT_EQ(tr().mailIndex, 3);
    EXPECT_EQ(ring(1), "3XYZ>9XYZ:before the quiet");
    EXPECT_EQ(ring(2), "TIME*TICK:12-20-2026 12:00:00");
    EXPECT_EQ(ring(3), "TIME*TICK:12-20-2026 15:00:30");
}

TEST_F(Mail, TheViewScreenFramesItsPromptRowForEachMessage) {
    press("V");
    auto& g = st().gfx();
    // A pixel three lines into the 23rd text row, at the left edge where the frame is drawn.
    int y = 22 * g.cellHeight() + 3;
    EXPECT_NE(g.point(0, y), 13);
    hear("W3XYZ", "KD9XYZ   :on the view screen");
    EXPECT_EQ(g.point(0, y), 13);
}

TEST_F(Mail, ClearingTheListsEmptiesTheRing) {
    hear("W3XYZ", "KD9XYZ   :gone soon");
    clearLists(st());
    EXPECT_EQ(tr().mailIndex, 0);
    EXPECT_EQ(ring(1), "");
    // The same text is accepted again, since clearing leaves nothing for it to be a repeat of.
    hear("W3XYZ", "KD9XYZ   :gone soon");
    EXPECT_EQ(tr().mailIndex, 1);
}

}  // namespace
}  // namespace zolt
