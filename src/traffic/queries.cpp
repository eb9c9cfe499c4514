#include "traffic/queries.h"

#include "station/station.h"
#include "tnc/tnc_link.h"

namespace zolt {

void sendQuery(Station& s) {
    s.op.queryCountdown = 2;
}

void queryStep(Station& s) {
    // A TNC that is away hears nothing: the queries wait for it.
    if (s.op.queryCountdown <= 0 || !s.cfg.tncPresent || tncLinkDown(s)) return;
    transmitText(s, "?ZOLT?");
    --s.op.queryCountdown;
}

void sendPing(Station& s) {
    tncSendStep(s);
    if (s.sw.xmitEnabled) sendTnc(s, "Ping! (test pkt via " + s.cfg.unprotoPath + ")");
}

}  // namespace zolt
