#pragma once
#include <string_view>

namespace zolt {

struct Station;

// How much a short wait is stretched for the TNC's baud rate (compared as text, as the
// configuration stores it).
double tncWaitFactor(std::string_view tncBaud);
// Waits `seconds` on the station clock; times below 0.1 s are stretched by the baud factor.
void tncWait(Station& s, double seconds);
// The same wait without the baud factor.
void pause(Station& s, double seconds);

}  // namespace zolt
