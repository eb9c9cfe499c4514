#pragma once
namespace zolt {
struct Station;
// Reads and decodes monitored lines until the TNC buffer is empty.
void receivePackets(Station& s);
}  // namespace zolt
