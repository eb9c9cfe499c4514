#include "objects/objects.h"

#include "station/station.h"

namespace zolt {
// Not built yet: objects arrive with their subsystem.
void rewriteObjectReport(Station& s, std::string& line, int sourceEnd, int headerEnd,
                         const std::string& sourceKey) {}
}  // namespace zolt
