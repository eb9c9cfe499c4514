#include "tnc/tnc_link.h"

#include "core/station.h"

namespace zolt {

void openPorts(Station& s) {}
void initTnc(Station& s) {}
void flushTnc(Station& s) { s.tncPort().readAll(); }
void sendTnc(Station& s, std::string_view text) {}
void sendTncRaw(Station& s, std::string_view bytes) {}
void restoreTnc(Station& s) {}
void terminalMode(Station& s, char choice, const std::string& banner) {}

}  // namespace zolt
