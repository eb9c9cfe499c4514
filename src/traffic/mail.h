#pragma once
// Monitored mail: messages between other stations, the last 23 in a ring for the mail page.
#include <string>

namespace zolt {
struct Station;

// A message between other stations. Its text starts at the colon after the addressee field,
// at headerEnd + 10 unless `colonAt` gives another position. Acknowledgements and lines heard
// before are not kept.
void collectTraffic(Station& s, const std::string& line, int headerEnd,
                    const std::string& senderKey, const std::string& addressee, int colonAt = 0);
// The R key: the mail page, oldest first; new mail scrolls in while it is shown.
void readMail(Station& s);
// The reading banner on row 24.
void mailBanner(Station& s);
// Once an hour: the date and time into the ring, so the page shows when traffic came (at
// most two such lines in a row).
void mailTimeTick(Station& s);
}  // namespace zolt
