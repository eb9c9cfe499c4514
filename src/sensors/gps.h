#pragma once
// The own GPS or LORAN receiver: on the sensor port, or sharing the TNC's line.
namespace zolt {
struct Station;
// One reading pass on the sensor port (the main loop, with a GPS on).
void readGpsPort(Station& s);
// The hybrid serial port: hands the TNC's line to the GPS by DTR now and then, and back.
void hspToggle(Station& s);
// Stores pendingPositLine as the own position (a weather station or direction finder reading).
void storeOwnFix(Station& s);
}  // namespace zolt
