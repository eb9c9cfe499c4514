#pragma once
// One-line messages: the outgoing buffer and its retry schedule, messages addressed to this
// station, acknowledgements, and the keys S, T, E and K.
#include <string>
#include <string_view>

namespace zolt {
struct Station;
// A monitored line whose information field (after headerEnd) is a message. sourceKey is the
// sender padded to 10 characters. todayId, for a message that came in today's form (given
// here in the older form), is its identifier: the answer then goes out in today's form.
void receiveMessage(Station& s, const std::string& line, int headerEnd,
                    const std::string& sourceKey, const std::string* todayId = nullptr);
// The addressee of a message (upper case): the information field up to its first space from
// the third character on, at most nine characters.
std::string messageAddressee(std::string_view line, int headerEnd);
// An "ack" or "rej" (kind "ACK" or "REJ") with that number from sourceKey.
void ackReceived(Station& s, const std::string& sourceKey, const std::string& number,
                 const std::string& kind);
// The S key.
void composeMessage(Station& s);
// The transmit pass: sends what is due (everything at once for the X and T keys).
void sendPendingMessages(Station& s);
// The E key; removed is set to 99 or more when a line was removed.
void eraseOutgoingLine(Station& s, int& removed);
// The K key: drops the oldest incoming line.
void killIncomingLine(Station& s);
// Removes slot k (1-based) of OutgoingList.
void deleteOutgoingLine(Station& s, int k);
// Makes the own position, beacon, objects and messages due soon after a query.
void bringForwardForQuery(Station& s, bool randomise);
// The periodic job's message duties: the second acknowledgement once it is more than 30 s
// old, and the schedule correction after midnight.
void delayedAckStep(Station& s);
// After midnight every outgoing line is due again after its interval.
void correctMessagesAtMidnight(Station& s);
// The T key: transmits pending traffic (at once when the window is shown) and shows it.
void trafficKey(Station& s);

// The traffic window at the bottom of the screen.
void showTraffic(Station& s);
void showIncoming(Station& s);
void frameOutgoing(Station& s, int colour);
// First screen row of the traffic window (24 - incoming - outgoing lines).
int trafficTopRow(const Station& s);
}  // namespace zolt
