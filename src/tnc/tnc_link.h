#pragma once
// The TNC on its serial port: opening the ports, initialising the TNC, and the only ways
// text reaches it.
#include <cstddef>
#include <string>
#include <string_view>

namespace zolt {

struct Station;

constexpr char kCtrlC[] = "\x03";

// Opens the TNC and sensor ports, initialises the TNC when one is present, and makes the
// first beacon and position report due 2 s later. A port that cannot be opened is reported
// (row 1 and row 25, standard error) and tried again by itself.
void openPorts(Station& s);
// Nothing is sent while the TNC's link is down: what falls due waits for its return.
bool tncLinkDown(const Station& s);
// True once each time the TNC's link came back; the caller sets the TNC up again. A sensor
// port that came back is only shown.
bool tncLinkRestored(Station& s);
// Row 25 says what happened to a port, after the lines that were received before it.
void showLinkNotices(Station& s);
void initTnc(Station& s);
// Discards whatever the TNC has sent so far, except monitored frames: they are held for the
// reception loop.
void flushTnc(Station& s);
// Text for the TNC in converse mode: control characters never pass, a CR ends it.
void sendTnc(Station& s, std::string_view text);
// Control characters the program itself means (Ctrl-C for command mode and the like).
void sendTncRaw(Station& s, std::string_view bytes);
// One line of the TNC's output, waiting at most `timeout` seconds (1: short read, 4: long);
// on timeout whatever arrived, possibly nothing. Text without a CR is cut after kMaxTncLine
// characters.
constexpr size_t kMaxTncLine = 2048;
std::string readTncLine(Station& s, double timeout);
// One reply of the TNC to a command (its prompt, an answer, an echo), read as readTncLine
// does. Monitored frames printed meanwhile, with or without prompts glued before them, are
// held for the reception loop and the read goes on for the reply. A frame still coming when
// the time is up stays in tncRxBuffer; the reply is then the prompts before it.
std::string readTncReply(Station& s, double timeout);
// The next line for the reception loop: held frames first, then the TNC's output.
std::string nextReceivedLine(Station& s);
// The same into `line`, in the room it already has.
void nextReceivedLine(Station& s, std::string& line);
bool framesHeld(const Station& s);
// The number of characters of "cmd:" and "pms:" prompts at the start of the line: a TNC
// prints them without a line end, so they pile up and glue onto the next line.
size_t promptLength(std::string_view line);
// A monitored frame's line: a source call of 3 to 9 characters, ">", and a ":" ending the
// header after it.
bool frameLine(std::string_view line);
// The U command: shows and changes the unproto path.
void changeUnprotoPath(Station& s);
void restoreTnc(Station& s);
// The operator talks to the TNC (choice "T") or the sensor port directly.
void terminalMode(Station& s, char choice, const std::string& banner);
// Precedes every own transmission: notice, tone, pause and the GATE warning.
void tncSendStep(Station& s);
// An own transmission: the send step, then the text and CR.
void transmitText(Station& s, std::string_view text);
// Ctrl-C and a check that the TNC answers with its command prompt; only warns.
void commandModeCheck(Station& s);
// Text the TNC may receive in converse mode: control characters become spaces.
std::string tncSafeText(std::string_view text);

}  // namespace zolt
