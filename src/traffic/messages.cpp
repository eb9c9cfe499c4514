/*
 * Receives messages for this station and answers them, and keeps the operator's outgoing messages
 * going until they are acknowledged. Both lists count from 1 and hold nine columns of callsign, a
 * colon in column 10 and the text; outgoing lines end in "{" and a digit. Due time and interval
 * sit in arrays parallel to OutgoingList and must move with it. receiveMessage passes
 * acknowledgements to ackReceived, which marks the line and releases the next one to that station
 * through sendPendingMessages.
 */
#include "traffic/messages.h"

#include <algorithm>
#include <vector>

#include "forms/number_form.h"
#include "forms/text.h"
#include "lists/table_ops.h"
#include "morse/announce.h"
#include "station/prompt.h"
#include "station/station.h"
#include "tnc/tnc_link.h"
#include "tnc/today_sending.h"
#include "traffic/bulletins.h"
#include "traffic/mail.h"

namespace zolt {

namespace {

std::string ownCall(Station& s) {
    return rtrim(cols(s.tab.PositList.line(0), 1, 9));
}

// Cut or padded to exactly nine, so that it compares equal with columns 1-9 of a stored line.
std::string key9(std::string_view sourceKey) {
    return padTo(left(sourceKey, 9), 9);
}

// ackReceived writes these marks over the colon and the start of the text. A marked line is no
// longer sent and is the first to be erased.
bool isMarked(std::string_view line) {
    std::string u = upper(cols(line, 10, 15));
    return u == "*ACK* " || u == "*REJ* ";
}

void tickTone(Station& s, double f, double ticks) {
    s.io.speaker().tone(f, ticks);
}

}  // namespace

// headerEnd is the column before the addressee field: with 20, the addressee is in 21-29, the
// colon in 30 and the text from 31. A null todayId means the older form, an empty one today's form
// without an identifier.
void receiveMessage(Station& s, const std::string& line, int headerEnd,
                    const std::string& sourceKey, const std::string* todayId) {
    auto& t = s.traffic;
    const int p = headerEnd;
    std::string addressee = messageAddressee(line, p);
    if (addressee != ownCall(s)) {
        if (mid(line, p + 1, 3) == "BLN")
            storeBulletin(s, line, headerEnd, sourceKey, addressee);
        else
            collectTraffic(s, line, headerEnd, sourceKey, addressee);
        return;
    }

    std::string kind = upper(mid(line, p + 11, 3));
    std::string number(mid(line, p + 14, 1));
    // Acknowledgements end here and are never answered, or two stations would go on acknowledging
    // each other.
    if (kind == "ACK" || kind == "REJ") {
        ackReceived(s, sourceKey, number, kind);
        return;
    }
    // A query to this station alone: "?ZOLT", as the help screen tells operators, or the older
    // "?AP" form.
    if (kind == "?ZO" || kind == "?AP") bringForwardForQuery(s, false);

    // The message number is compared along with the text, so the same words under a new number
    // count as a new message.
    std::string stored = key9(sourceKey) + std::string(mid(line, p + 10, 67));
    int dup = 0;
    for (int i = 1; i <= t.inCount; ++i)
        if (t.IncomingList[i] == stored) dup = i;

    std::string ackNumber;
    // Only a single character after the brace is a number here: "hello{5" gives 5. Without one the
    // older form is answered with a bare ":ack".
    if (line.size() >= 2 && line[line.size() - 2] == '{') ackNumber = line.substr(line.size() - 1);
    // A message of today's form is answered in its form: the sender in a field of its own, the
    // whole identifier, and no answer at all to one without an identifier.
    std::string to = key9(sourceKey);
    if (todayId) {
        ackNumber = *todayId;
        to = ":" + to;
    }
    // For a sender TEST and number 5 the whole reply is "TEST     :ack5", or ":TEST     :ack5" in
    // today's form.
    std::string reply = ":ack" + ackNumber;

    if (dup == 0) {
        // Incoming and outgoing lines share the window's rows, so a long outgoing list also limits
        // what can be received.
        if (t.inCount + 1 <= kWindowRows - t.outCount && t.inCount < kInSlots) {
            ++t.inCount;
            t.IncomingList[t.inCount] = stored;
            t.inDupCount[t.inCount] = 0;
            t.trafficShown = false;
            showTraffic(s);
            if (!s.cfg.dxMode) {
                std::string text(colsFrom(stored, 10));
                if (text.size() >= 2 && text[text.size() - 2] == '{') text.resize(text.size() - 2);
                appendAll(s, key9(sourceKey) + " " + text);
            }
            // After the ALL line is written, so that the message itself is announced.
            announceNewest(s);
        } else {
            // No room in the window: the sender is told so and stops retrying.
            reply = ":rej" + ackNumber;
        }
        tickTone(s, 1000, 3);
    } else {
        // A repeat suggests that the sender missed the answer. It is answered again below, and
        // once more by delayedAckStep 30 later; the single pendingAck slot keeps only the newest
        // such answer.
        ++t.inDupCount[dup];
        if (!todayId || !todayId->empty()) t.pendingAck = to + reply;
        t.pendingAckTime = s.now();
        // True from the fourth repeat on.
        if (t.inDupCount[dup] > 3) {
            s.tone(500, 2);
            s.gfx().printAt(24, 1,
                            "Your ACKS to " + rtrim(sourceKey) + " " +
                                "may not be routed correctly.  Check your digipeater path");
            frameRow(s, 24, 12);
            s.tone(500, 2);
        }
    }
    if (todayId && todayId->empty()) return;
    transmitText(s, to + reply);
}

std::string messageAddressee(std::string_view line, int headerEnd) {
    const int p = headerEnd;
    // The addressee field holds 9 characters; it ends at its first space.
    int end = find(line, ' ', p + 3);
    // "BLN1     :" with headerEnd 0 has its first space in column 5, which gives BLN1. With no
    // space inside the field, all nine characters are taken.
    if (end == 0 || end > p + 9) end = p + 10;
    return upper(mid(line, p + 1, end - (p + 1)));
}

void ackReceived(Station& s, const std::string& sourceKey, const std::string& number,
                 const std::string& kind) {
    auto& t = s.traffic;
    if (number.empty()) return;  // our lines always carry a number
    std::string who = key9(sourceKey);
    for (int c = 1; c <= t.outCount; ++c) {
        std::string& line = t.OutgoingList[c];
        // The number is matched against the last character of the line, and a line already marked
        // is passed over, so a repeated acknowledgement does nothing.
        if (left(line, 9) != who || line.empty() || line.back() != number[0] ||
            cols(line, 14, 15) == "* ")
            continue;
        putCols(line, 10, "*" + kind + "* ");
        showTraffic(s);
        s.tone(500, 2);
        for (int d = c + 1; d <= t.outCount; ++d) {
            if (left(t.OutgoingList[d], 9) != who) continue;
            // One before now, because sendPendingMessages wants the clock to be strictly past the
            // due time.
            t.outNextTime[d] = s.now() - 1;
            t.outInterval[d] = 8;
            sendPendingMessages(s);
            return;
        }
    }
}

void composeMessage(Station& s) {
    auto& t = s.traffic;
    auto& g = s.gfx();
    if (t.outCount + t.inCount > 13) s.op.currentScreen = "MSGS";
    // 99 means go ahead. eraseOutgoingLine sets 0 and puts 99 back only if it removed a line, so
    // from nine lines on a new message needs an old one to give up its place.
    int room = 99;
    if (t.outCount >= 9) eraseOutgoingLine(s, room);
    if (room < 99 || t.outCount + t.inCount > 21 || t.outCount >= kOutSlots) {
        g.printAt(24, 1, "*** Outgoing MSG buffer full!   ");
        frameRow(s, 24, 12);
        return;
    }
    // The slot is taken before anything is typed, so that the window already has a row for it;
    // every way out without a message must give it back.
    ++t.outCount;
    t.OutgoingList[t.outCount].clear();
    g.printAt(25, 1,
              " ***  ZOLT msgs are NOT efficient for RAG CHEWS on a busy freq!  Pse CNCT  *** ");
    frameRow(s, 25, 12);
    showTraffic(s);

    std::string addressee;
    if (s.op.hookedIndex > -1 && s.op.hookedIndex <= 80) {
        addressee = std::string(cols(s.tab.PositList.line(s.op.hookedIndex), 1, 9));
        s.op.hookedIndex = -1;
    } else {
        addressee = std::string(left(t.OutgoingList[t.outCount - 1], 9));
        if (addressee.size() >= 4 && addressee.compare(0, 3, "BLN") == 0) {
            // The next bulletin is proposed after the last: BLN3 leads to BLN4, and BLN9 to BLN0.
            char next = static_cast<char>(addressee[3] + 1);
            addressee[3] = next > '9' ? '0' : next;
        }
    }
    addressee = padTo(addressee, 9);

    // Outgoing lines stand above the incoming ones, the newest lowest: with two incoming it is on
    // row 21.
    const int row = 23 - t.inCount;
    g.printAt(row, 1, "To:" + addressee + spaces(68));
    frameOutgoing(s, 11);
    g.locate(row, 4);
    std::string typed = readLine(s, 76);
    // Enter alone or a single space keeps the proposed addressee. Two spaces make it blank, and
    // the message is dropped below.
    if (!typed.empty() && typed[0] == ' ') typed.erase(0, 1);
    if (!typed.empty()) addressee = upper(padTo(left(typed, 9), 9));

    g.printAt(row, 1, "Entr MsgText:           ");
    frameOutgoing(s, 11);
    g.locate(row, 14);
    std::string text = readLine(s, 67);
    t.trafficShown = false;

    // Nothing to say, or no one to say it to: the new line goes again.
    if (text.empty() || trim(addressee).empty()) {
        t.OutgoingList[t.outCount].clear();
        --t.outCount;
        g.printAt(row, 1, spaces(80));
        showTraffic(s);
        return;
    }
    // Runs from 1 to 9 and round again. It must stay one character, since ackReceived compares
    // only one.
    t.msgNumber = t.msgNumber >= 9 ? 1 : t.msgNumber + 1;
    std::string line =
        addressee + ":" + std::string(left(text, 67)) + "{" + std::to_string(t.msgNumber);
    t.OutgoingList[t.outCount] = line;
    t.outNextTime[t.outCount] = s.now() - 1;
    t.outInterval[t.outCount] = 8;
    sendPendingMessages(s);
    showTraffic(s);
    if (!s.cfg.dxMode) appendAll(s, ">" + line);
}

void sendPendingMessages(Station& s) {
    auto& t = s.traffic;
    const std::string& key = s.op.lastKey;
    const bool forced = key == "X" || key == "T";
    if (!forced && !s.sw.xmitEnabled) return;
    double now = s.now();
    // The latest time for the next look; the loop brings it forward to an open line that is due
    // sooner.
    t.msgNextTime = now + 750;
    t.msgPending = false;
    std::vector<std::string> considered;
    for (int i = 1; i <= t.outCount; ++i) {
        const std::string line = t.OutgoingList[i];
        if (isMarked(line)) continue;
        std::string who(left(line, 9));
        // Only the first open line to each station goes out; the next waits for its ack.
        if (std::find(considered.begin(), considered.end(), who) != considered.end()) continue;
        t.msgPending = true;
        double due = t.outNextTime[i] - now;
        if (due > 0 && due < t.msgNextTime - now) t.msgNextTime = t.outNextTime[i];
        // While the TNC's link is down a due line stays due, its schedule untouched.
        bool send = now > t.outNextTime[i] || key == "X" || (key == "T" && t.trafficShown);
        if (send && !tncLinkDown(s)) transmitText(s, s.cfg.todayForms ? todayMessage(line) : line);
        // The link is tested again because it may have dropped during the sending; the line then
        // keeps its due time and is tried again.
        if (send && !tncLinkDown(s)) {
            if (!forced) {
                // From 8 the interval runs 14, 23, 36.5 and so on up to maxBeaconPeriod. Forced
                // sends leave it alone.
                t.outInterval[i] =
                    std::min<double>(t.outInterval[i] * 1.5 + 2, s.cfg.maxBeaconPeriod);
                t.outNextTime[i] = now + t.outInterval[i];
                t.msgNextTime = t.outNextTime[i];
            }
            // Repeats do no harm: storeBulletin ignores a line it already holds.
            if (left(line, 3) == "BLN") storeOwnBulletin(s, line);
        }
        considered.push_back(who);
    }
}

void eraseOutgoingLine(Station& s, int& removed) {
    auto& t = s.traffic;
    removed = 0;
    const bool byCompose = s.op.lastKey == "S";
    if (byCompose || t.trafficShown) {
        int k = 0;
        // The first answered line goes before any other. Only when the call does not come from
        // composing may an unanswered message go instead, and bulletins come last.
        for (int i = 1; i <= t.outCount && k == 0; ++i)
            if (isMarked(t.OutgoingList[i])) k = i;
        if (k == 0 && !byCompose)
            for (int i = 1; i <= t.outCount && k == 0; ++i)
                if (left(t.OutgoingList[i], 3) != "BLN") k = i;
        if (k > 0) {
            deleteOutgoingLine(s, k);
            removed = 99;
        } else if (!byCompose && t.outCount > 0) {
            // Only bulletins: the first goes, the next is sent at once.
            deleteOutgoingLine(s, 1);
            // Due before now, so that the pass below really sends it.
            t.outNextTime[1] = s.now() - 1;
            t.outInterval[1] = 8;
            sendPendingMessages(s);
        }
    }
    showTraffic(s);
}

void deleteOutgoingLine(Station& s, int k) {
    auto& t = s.traffic;
    if (k < 1 || k > t.outCount) return;
    int old = t.outCount--;
    // Text, due time and interval move down together; a line left with its neighbour's schedule
    // would go out at the wrong time.
    for (int i = k; i < old; ++i) {
        t.OutgoingList[i] = t.OutgoingList[i + 1];
        t.outNextTime[i] = t.outNextTime[i + 1];
        t.outInterval[i] = t.outInterval[i + 1];
    }
    t.OutgoingList[old].clear();
    // The block shrinks from the top, so its former top row is blanked: with two incoming and four
    // outgoing lines cut to three, that is row 18.
    int row = 23 - t.inCount - t.outCount;
    if (row >= 1) s.gfx().printAt(row, 1, spaces(80));
}

void killIncomingLine(Station& s) {
    auto& t = s.traffic;
    if (t.trafficShown) {
        // Slot 1, the oldest line, goes, and the repeat counts move down with their lines.
        if (t.inCount > 0) {
            int old = t.inCount--;
            for (int i = 1; i < old; ++i) {
                t.IncomingList[i] = t.IncomingList[i + 1];
                t.inDupCount[i] = t.inDupCount[i + 1];
            }
            t.IncomingList[old].clear();
            t.inDupCount[old] = 0;
        }
        int row = 23 - t.inCount - t.outCount;
        if (row >= 1) s.gfx().printAt(row, 1, spaces(80));
    }
    showTraffic(s);
}

void bringForwardForQuery(Station& s, bool randomise) {
    double band = s.op.bandFactor;
    // With a band factor of 1 and no random part, beacon and position are due in 5, object i in 10
    // + i and message i in 10 + 2i. Objects and messages due sooner keep their time; beacon and
    // position are always reset.
    double d = 5 * band;
    if (randomise) d += basicInt(s.io.rng().next() * 60 * band);
    double now = s.now();
    s.tm.nextBeaconTime = now + d;
    s.tm.nextPosTime = now + d;
    double l = d + 5;
    for (int i = 0; i < static_cast<int>(s.tab.positXmitTime.size()); ++i)
        if (s.tab.positXmitTime[i] > now + l) s.tab.positXmitTime[i] = now + l + i;
    auto& t = s.traffic;
    for (int i = 1; i <= t.outCount; ++i)
        if (t.outNextTime[i] > now + l) t.outNextTime[i] = now + l + i * 2 * band;
}

void correctMessagesAtMidnight(Station& s) {
    auto& t = s.traffic;
    double now = s.now();
    // A negative lastPassClock means no pass has run yet. Storing the clock below lets transmitJob
    // and delayedAckStep both call this, with only the first call after midnight changing
    // anything.
    if (t.lastPassClock >= 0 && now < t.lastPassClock)
        for (int i = 1; i <= kOutSlots; ++i) t.outNextTime[i] = t.outInterval[i];
    t.lastPassClock = now;
}

void delayedAckStep(Station& s) {
    auto& t = s.traffic;
    // While the link is down the answer stays in its slot and goes at the first step after the
    // link returns.
    if (!t.pendingAck.empty() && elapsed(s.now(), t.pendingAckTime, 30) && !tncLinkDown(s)) {
        transmitText(s, t.pendingAck);
        t.pendingAck.clear();
    }
    correctMessagesAtMidnight(s);
}

void trafficKey(Station& s) {
    // Sending comes before showing, so a T in lastKey forces lines only if the window was already
    // up before this press.
    sendPendingMessages(s);
    showTraffic(s);
}

}  // namespace zolt
