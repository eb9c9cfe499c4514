#pragma once
// The "UNPROTO DIGIPEATER CONSIDERATIONS:" screen: how to choose an unproto path.

namespace zolt {
struct Station;
void showPathAdvice(Station& s);
}  // namespace zolt
