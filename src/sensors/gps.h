#pragma once
// GPS and LORAN fixes from the sensor port.
namespace zolt {
struct Station;
void completePendingFix(Station& s);
void readGpsFix(Station& s);
void switchSharedPort(Station& s);
// Stores pendingPositLine as the own position fix.
void storeOwnFix(Station& s);
}  // namespace zolt
