#pragma once
#include <string>

namespace zolt {
struct Station;
// A monitored line whose information field (after headerEnd) is a message.
void receiveMessage(Station& s, const std::string& line, int headerEnd,
                    const std::string& sourceKey);
// Makes the own position, beacon and objects due soon after a query.
void bringForwardForQuery(Station& s, bool randomise);
// Sends the queued second acknowledgement once it is more than 30 s old.
void delayedAckStep(Station& s);
}  // namespace zolt
