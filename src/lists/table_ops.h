#pragma once
namespace zolt {
struct Station;
// Opens a new HeardLog hour slot for the current clock hour.
void startHourSlot(Station& s);
// The label of the current hour slot (the hour it counts), -1 when none was opened.
int currentHourSlotLabel(const Station& s);
}  // namespace zolt
