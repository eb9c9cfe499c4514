#include "files/backup.h"

#include "core/station.h"

namespace zolt {
void saveLists(Station& s, const std::string& name) {}
}  // namespace zolt
