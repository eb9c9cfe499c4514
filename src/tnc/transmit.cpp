#include "tnc/transmit.h"

#include "core/station.h"

namespace zolt {
void refreshStamps(Station& s) {}
void transmitJob(Station& s) {}
void sendQuery(Station& s) {}
}  // namespace zolt
