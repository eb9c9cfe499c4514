#include "traffic/messages.h"

#include "core/station.h"

namespace zolt {
void receiveMessage(Station& s, const std::string& line, int headerEnd,
                    const std::string& sourceKey) {}
void bringForwardForQuery(Station& s, bool randomise) {}
void delayedAckStep(Station& s) {}
}  // namespace zolt
