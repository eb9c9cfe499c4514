#include "setup/config.h"

#include "core/error_trap.h"
#include "core/station.h"

namespace zolt {
void loadConfig(Station& s) { s.op.errNum = err::kFileNotFound; }
void saveConfig(Station& s) {}
void newUserSetup(Station& s) {}
}  // namespace zolt
