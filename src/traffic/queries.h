#pragma once
// Asking the stations on the channel to report, and the test packet.
namespace zolt {
struct Station;

// OPERATIONS Query: "?ZOLT?" goes out at the next two periodic passes.
void sendQuery(Station& s);
// The periodic pass's share: one query while some are still to send and a TNC is there.
void queryStep(Station& s);
// OPERATIONS Ping: a packet whose digipeated copies show in the DIGIPEATERS list.
void sendPing(Station& s);
}  // namespace zolt
