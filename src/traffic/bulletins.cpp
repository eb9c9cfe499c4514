#include "traffic/bulletins.h"

#include "station/station.h"

namespace zolt {
// The bulletin store and the mail pages come later; until then these do nothing.
void storeBulletin(Station& s, const std::string& line, int headerEnd,
                   const std::string& sourceKey) {}
void collectOthersTraffic(Station& s, const std::string& line, int headerEnd,
                          const std::string& sourceKey) {}
void storeOwnBulletin(Station& s, const std::string& outgoingLine) {}
void showBulletins(Station& s) {}
void readMail(Station& s) {}
void eraseBulletins(Station& s) {}
}  // namespace zolt
