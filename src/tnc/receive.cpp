#include "tnc/receive.h"

#include "core/station.h"

namespace zolt {
void receivePackets(Station& s) {}
}  // namespace zolt
