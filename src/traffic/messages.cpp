#include "traffic/messages.h"

#include "core/station.h"

namespace zolt {
void delayedAckStep(Station& s) {}
}  // namespace zolt
