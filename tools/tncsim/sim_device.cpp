#include "tncsim/sim_device.h"

namespace zolt::tncsim {
void registerSimDevice() {}
}  // namespace zolt::tncsim
