#pragma once
// Bulletins: messages to "BLN" and an identifier, kept in text order for the bulletin page.
#include <string>
#include <string_view>

namespace zolt {
struct Station;

// The key of a bulletin or mail line: the last 4 characters of the sender's callsign, ">",
// the last 4 of the addressee, padded to 9 ("3XYZ>BLN1").
std::string trafficKey(std::string_view senderKey, std::string_view addressee);

// A bulletin heard (or sent: headerEnd 0, the line an outgoing one with its colon at 10).
// A bulletin from the same sender with the same identifier replaces the old one in its slot;
// one heard again changes nothing. Returns the slot replaced, 0 when none.
int storeBulletin(Station& s, const std::string& line, int headerEnd, const std::string& senderKey,
                  const std::string& addressee);
// An own bulletin just sent, kept as if received from the own callsign.
void storeOwnBulletin(Station& s, const std::string& outgoingLine);

// The B key: the bulletin page.
void showBulletins(Station& s);
// Alt-E on the bulletin page.
void eraseBulletins(Station& s);
}  // namespace zolt
