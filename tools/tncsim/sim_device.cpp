#include "tncsim/sim_device.h"

namespace zolt::tncsim {
void registerSimDevice(platform::Clock& clock) {}
}  // namespace zolt::tncsim
