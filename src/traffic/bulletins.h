#pragma once
// Bulletins and monitored mail: the messages not addressed to this station.
#include <string>

namespace zolt {
struct Station;
// A received bulletin (addressee beginning "BLN").
void storeBulletin(Station& s, const std::string& line, int headerEnd,
                   const std::string& sourceKey);
// A message between other stations.
void collectOthersTraffic(Station& s, const std::string& line, int headerEnd,
                          const std::string& sourceKey);
// An own bulletin just sent, kept as if received from the own callsign.
void storeOwnBulletin(Station& s, const std::string& outgoingLine);
// The B key, the R key and Alt-E.
void showBulletins(Station& s);
void readMail(Station& s);
void eraseBulletins(Station& s);
}  // namespace zolt
