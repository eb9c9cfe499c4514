#pragma once
namespace zolt {
struct Station;
// Sends the queued second acknowledgement once it is more than 30 s old.
void delayedAckStep(Station& s);
}  // namespace zolt
