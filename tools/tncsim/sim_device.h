#pragma once
// The in-process simulated TNC as a serial device kind: "sim", "sim:replay=FILE", options
// separated by commas.
#include "platform/clock.h"

namespace zolt::tncsim {
// The simulation runs on the program's clock, which must outlive every sim device.
void registerSimDevice(platform::Clock& clock);
}  // namespace zolt::tncsim
