/*
 * Tests the station's own message traffic in both directions. Messages heard for W1ABC are stored,
 * shown and answered with an acknowledgement or a rejection; messages typed through the S key are
 * numbered, sent, and repeated until the other station answers. The tests watch the text written
 * to COM1, the screen rows and the lists in the traffic state, which count from 1. Retries and
 * delayed acknowledgements depend on the test clock and happen only when a test runs the step
 * concerned.
 */
#include "traffic/messages.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/keyboard.h"
#include "forms/text.h"
#include "heard_traffic.h"

namespace zolt {
namespace {

class Messages : public testing::HeardTraffic {
  protected:
    // Taking the text also empties it, so a call whose result is ignored discards earlier output
    // before the part under test.
    std::string sent() { return t.com1().takeWritten(); }

    // Types a message through the S key.
    void compose(const std::string& to, const std::string& text) {
        // All keys are queued before the one keyboardStep that works through addressee and text.
        t.key("S");
        t.type(to);
        t.key("ENTER");
        t.type(text);
        t.key("ENTER");
        keyboardStep(st());
    }
};

TEST_F(Messages, NumberedMessageIsStoredShownAndAcknowledged) {
    hear("W3XYZ", "W1ABC    :hello{3");
    ASSERT_EQ(tr().inCount, 1);
    // The stored line keeps the number, which is needed to recognise repeats; the screen row
    // leaves it out.
    EXPECT_EQ(tr().IncomingList[1], "W3XYZ    :hello{3");
    EXPECT_EQ(t.row(23), padTo("Fm W3XYZ    :hello", 80));
    EXPECT_EQ(sent(), "W3XYZ    :ack3\r");
    EXPECT_TRUE(tr().trafficShown);
}

TEST_F(Messages, ReplyCarriesTheNumberOrNothing) {
    // A message without a number still gets a bare "ack", and the case of the addressee does not
    // matter.
    struct Case {
        std::string info, reply;
    } cases[] = {
        {"W1ABC    :no number here", "W3XYZ    :ack\r"},
        {"W1ABC    :lower case{7", "W3XYZ    :ack7\r"},
        {"w1abc    :addressee in lower case{2", "W3XYZ    :ack2\r"},
    };
    for (const auto& c : cases) {
        hear("W3XYZ", c.info);
        EXPECT_EQ(sent(), c.reply) << c.info;
    }
}

TEST_F(Messages, OthersTrafficAndBulletinsAreNotStoredOrAcknowledged) {
    hear("W3XYZ", "K9QQQ    :not for us{1");
    hear("W3XYZ", "BLN1     :a bulletin");
    // This call begins with the station's own, so comparing only the first characters would
    // wrongly accept it.
    hear("W3XYZ", "W1ABCD   :a longer call{1");
    EXPECT_EQ(tr().inCount, 0);
    EXPECT_EQ(sent(), "");
}

TEST_F(Messages, NineCharacterOwnCallReceivesItsMessages) {
    // The station's own call is taken from the start of this entry. At nine characters it fills
    // the field and leaves no blank behind it.
    st().tab.PositList[0] = padTo("WA1ABC-15 261200 @261200/4000.00N/07500.00W/", 80);
    hear("W3XYZ", "WA1ABC-15:hi{4");
    EXPECT_EQ(tr().inCount, 1);
    EXPECT_EQ(sent(), "W3XYZ    :ack4\r");
}

TEST_F(Messages, DuplicatesAreAcknowledgedTwiceAndWarnAfterTheThird) {
    hear("W3XYZ", "W1ABC    :hello{3");
    sent();
    hear("W3XYZ", "W1ABC    :hello{3");
    EXPECT_EQ(tr().inCount, 1);
    EXPECT_EQ(sent(), "W3XYZ    :ack3\r");
    EXPECT_EQ(tr().pendingAck, "W3XYZ    :ack3");

    // The second acknowledgement goes out only after more than 30 s.
    t.clock().advance(29.5);
    delayedAckStep(st());
    EXPECT_EQ(sent(), "");
    t.clock().advance(1);
    delayedAckStep(st());
    EXPECT_EQ(sent(), "W3XYZ    :ack3\r");
    EXPECT_TRUE(tr().pendingAck.empty());

    // One duplicate was heard above, so these two are the second and third, still without a
    // warning.
    hear("W3XYZ", "W1ABC    :hello{3");
    hear("W3XYZ", "W1ABC    :hello{3");
    EXPECT_EQ(t.row(24).find("Your ACKS"), std::string::npos);
    hear("W3XYZ", "W1ABC    :hello{3");  // the fourth duplicate
    EXPECT_EQ(t.row(24).rfind("Your ACKS to W3XYZ may not be routed correctly.  Check your "
                              "digipeater path",
                              0),
              0u);
    EXPECT_EQ(tr().inDupCount[1], 4);
}

TEST_F(Messages, FullWindowRejects) {
    // Two outgoing lines and twenty incoming ones fill the window between them. The incoming
    // messages all have the number 1 but differ in text, so none is taken for a repeat.
    tr().outCount = 2;
    for (int i = 1; i <= 2; ++i) tr().OutgoingList[i] = "K9QQQ    :x{" + std::to_string(i);
    for (int i = 0; i < 20; ++i) hear("W3XYZ", "W1ABC    :msg " + std::to_string(i) + "{1");
    ASSERT_EQ(tr().inCount, 20);
    sent();
    hear("W3XYZ", "W1ABC    :one too many{5");
    EXPECT_EQ(tr().inCount, 20);
    EXPECT_EQ(sent(), "W3XYZ    :rej5\r");
}

TEST_F(Messages, ComposedMessageIsSentAtOnceAndLogged) {
    compose("w3xyz", "hello there");
    ASSERT_EQ(tr().outCount, 1);
    // The addressee is put in upper case and filled to nine characters, and the first message gets
    // number 1.
    EXPECT_EQ(tr().OutgoingList[1], "W3XYZ    :hello there{1");
    EXPECT_EQ(sent(), "W3XYZ    :hello there{1\r");
    EXPECT_EQ(t.row(23), padTo("To W3XYZ    :hello there", 80));
    EXPECT_EQ(st().tab.AllList[st().tab.allCount].rfind(">W3XYZ    :hello there{1", 0), 0u);
}

TEST_F(Messages, EmptyTextCancels) {
    compose("W3XYZ", "");
    EXPECT_EQ(tr().outCount, 0);
    EXPECT_EQ(sent(), "");
}

TEST_F(Messages, RetriesGrowAndAreCapped) {
    // Sets the cap that the last two expected gaps run into.
    st().cfg.maxBeaconPeriod = 300;
    compose("W3XYZ", "anyone");
    sent();
    st().op.lastKey.clear();
    double start = st().now();
    std::vector<double> gaps;
    double last = start;
    // The transmit pass runs with the periodic job, here every second of the test clock.
    for (int sec = 0; sec < 1500; ++sec) {
        t.clock().advance(1);
        sendPendingMessages(st());
        if (!sent().empty()) {
            gaps.push_back(st().now() - last);
            last = st().now();
        }
    }
    // 14, 23, 36.5, 56.75, 87.1, 132.7, 201, then the 300 s cap; each send falls on the
    // first pass after it is due.
    std::vector<double> want = {14, 23, 37, 57, 87, 133, 201, 300, 300};
    ASSERT_GE(gaps.size(), want.size());
    // A pass comes once a second, so a send can be up to a second late.
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(gaps[i], want[i], 1.01) << i;
}

TEST_F(Messages, OnlyTheFirstLineToAStationGoesOutUntilAcknowledged) {
    compose("W3XYZ", "first");
    compose("W3XYZ", "second");
    EXPECT_EQ(sent(), "W3XYZ    :first{1\r");
    hear("W3XYZ", "W1ABC    :ack7");  // the wrong number changes nothing
    hear("K9QQQ", "W1ABC    :ack1");  // nor does another station's
    EXPECT_EQ(tr().OutgoingList[1], "W3XYZ    :first{1");
    hear("W3XYZ", "W1ABC    :ack1");
    // The mark takes the six characters after the addressee field and replaces the text, while the
    // number stays.
    EXPECT_EQ(tr().OutgoingList[1], "W3XYZ    *ACK* {1");
    // Acknowledging the first line releases the next one to the same station at once, with no wait
    // for a retry.
    EXPECT_EQ(sent(), "W3XYZ    :second{2\r");
    hear("W3XYZ", "W1ABC    :ack1");  // already marked
    EXPECT_EQ(sent(), "");
}

TEST_F(Messages, RejectionMarksTheLine) {
    compose("W3XYZ", "are you there");
    hear("W3XYZ", "W1ABC    :rej1");
    EXPECT_EQ(tr().OutgoingList[1].substr(9, 6), "*REJ* ");
}

TEST_F(Messages, TenthMessageWrapsToNumberOne) {
    // Nine different stations, since a second line to the same one would be held back.
    for (int i = 1; i <= 9; ++i) compose("K" + std::to_string(i) + "AA", "m");
    EXPECT_EQ(tr().OutgoingList[9], "K9AA     :m{9");
    tr().OutgoingList[1].replace(9, 6, "*ACK* ");  // make room
    compose("K0AA", "tenth");
    // Numbers have one digit: 9 is followed by 1, not by 10 or 0.
    EXPECT_EQ(tr().OutgoingList[tr().outCount], "K0AA     :tenth{1");
}

TEST_F(Messages, FullOutgoingBufferRefusesANewLine) {
    for (int i = 1; i <= 9; ++i) tr().OutgoingList[i] = "K" + std::to_string(i) + "AA     :m{1";
    tr().outCount = 9;
    compose("K0AA", "no room");
    EXPECT_EQ(tr().outCount, 9);
    EXPECT_EQ(t.row(24).rfind("*** Outgoing MSG buffer full!", 0), 0u);
}

TEST_F(Messages, EraseRemovesAcknowledgedThenOldestMessageThenBulletins) {
    // Loads the outgoing list from slot 1 and sets the state in which E is taken as erase: the
    // traffic window shown and E as the last key.
    auto set = [&](std::vector<std::string> lines) {
        tr().outCount = static_cast<int>(lines.size());
        for (size_t i = 0; i < lines.size(); ++i) tr().OutgoingList[i + 1] = lines[i];
        tr().trafficShown = true;
        st().op.lastKey = "E";
    };
    int removed = 0;
    set({"BLN1     :b{1", "K1AA     :a{2", "K2AA     *ACK* {3"});
    // The acknowledged line goes first, although it stands last in the list.
    eraseOutgoingLine(st(), removed);
    EXPECT_GE(removed, 99);
    EXPECT_EQ(tr().outCount, 2);
    EXPECT_EQ(tr().OutgoingList[2], "K1AA     :a{2");

    set({"BLN1     :b{1", "K1AA     :a{2"});
    // With nothing acknowledged, the message goes before the bulletin, although the bulletin
    // stands ahead of it.
    eraseOutgoingLine(st(), removed);
    EXPECT_EQ(tr().outCount, 1);
    EXPECT_EQ(tr().OutgoingList[1], "BLN1     :b{1");

    sent();
    set({"BLN1     :b{1", "BLN2     :c{2"});
    // Puts the second bulletin far from due, so that its sending below can only come from the
    // erase.
    tr().outNextTime[2] = st().now() + 500;
    eraseOutgoingLine(st(), removed);
    // Erasing a bulletin reports a count below 99, unlike the two cases above.
    EXPECT_LT(removed, 99);
    EXPECT_EQ(tr().OutgoingList[1], "BLN2     :c{2");
    EXPECT_EQ(sent(), "BLN2     :c{2\r");
}

TEST_F(Messages, BulletinAddresseeCountsOnAndWraps) {
    tr().OutgoingList[1] = "BLN9     :last{1";
    tr().outCount = 1;
    t.key("S");
    // ENTER alone accepts the suggested addressee, which counts on from the last bulletin: 9 is
    // followed by 0.
    t.key("ENTER");
    t.type("next");
    t.key("ENTER");
    keyboardStep(st());
    EXPECT_EQ(tr().OutgoingList[2], "BLN0     :next{1");
}

TEST_F(Messages, SecondTWithTheWindowShownRetransmitsWithoutRescheduling) {
    compose("W3XYZ", "hi");
    sent();
    double next = tr().outNextTime[1];
    // Leaves the traffic window, so that the first T only brings it back and the second T
    // transmits.
    t.key("L");
    keyboardStep(st());
    t.key("T");
    keyboardStep(st());
    EXPECT_EQ(sent(), "");  // shows the window
    t.key("T");
    keyboardStep(st());
    EXPECT_EQ(sent(), "W3XYZ    :hi{1\r");
    // The extra transmission leaves the due time alone, so the normal retry still comes when
    // planned.
    EXPECT_EQ(tr().outNextTime[1], next);
}

TEST_F(Messages, KillDropsTheOldestIncomingLine) {
    hear("W3XYZ", "W1ABC    :one{1");
    hear("W3XYZ", "W1ABC    :two{2");
    killIncomingLine(st());
    ASSERT_EQ(tr().inCount, 1);
    EXPECT_EQ(tr().IncomingList[1], "W3XYZ    :two{2");
}

TEST_F(Messages, MidnightMakesEveryLineDueAfterItsInterval) {
    // Ten seconds before midnight; the later advance of 20 seconds lands at 00:00:10 of the next
    // day.
    t.clock().setCivil(2026, 12, 20, 23, 59, 50);
    compose("W3XYZ", "late");
    // Run once before midnight, so that the second run finds the clock lower than before.
    delayedAckStep(st());
    double interval = tr().outInterval[1];
    t.clock().advance(20);
    delayedAckStep(st());
    // Seconds of the day start again at zero, so a due time from the evening would lie far ahead.
    // It becomes the interval itself, counted from midnight.
    EXPECT_EQ(tr().outNextTime[1], interval);
}

TEST_F(Messages, QueryBringsTheScheduleForward) {
    compose("W3XYZ", "later");
    // Moves the retry ten minutes away, so that the earlier time seen below must come from the
    // query.
    tr().outNextTime[1] = st().now() + 600;
    double now = st().now();
    hear("W3XYZ", "W1ABC    :?ZOLT?{5");
    EXPECT_DOUBLE_EQ(st().tm.nextBeaconTime, now + 5);
    // The beacon is due after 5 seconds and the waiting message 7 seconds after that, so the two
    // do not fall together.
    EXPECT_DOUBLE_EQ(tr().outNextTime[1], now + 10 + 2);
    EXPECT_EQ(tr().inCount, 1);  // stored and acknowledged like any message
}

}  // namespace
}  // namespace zolt
