#pragma once
// The TNC on its serial port: opening the ports, initialising the TNC, and the only ways
// text reaches it.
#include <string>
#include <string_view>

namespace zolt {

struct Station;

void openPorts(Station& s);
void initTnc(Station& s);
// Discards whatever the TNC has sent so far.
void flushTnc(Station& s);
// Text for the TNC in converse mode: control characters never pass, a CR ends it.
void sendTnc(Station& s, std::string_view text);
// Control characters the program itself means (Ctrl-C for command mode and the like).
void sendTncRaw(Station& s, std::string_view bytes);
void restoreTnc(Station& s);
// The operator talks to the TNC (choice "T") or the sensor port directly.
void terminalMode(Station& s, char choice, const std::string& banner);

}  // namespace zolt
