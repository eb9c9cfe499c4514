#include "lists/table_ops.h"

#include "core/station.h"

namespace zolt {
void startHourSlot(Station& s) {}
int currentHourSlotLabel(const Station& s) { return -1; }
}  // namespace zolt
