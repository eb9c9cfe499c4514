#pragma once
// Taking NMEA-0183 sentences apart: finding them in what a receiver or a TNC delivered,
// their checksums, and the field walk of the decoder. Positions count from 1, the "$" of the
// sentence being position 1.
#include <string>
#include <string_view>
#include <vector>

namespace zolt {
struct Station;

// The sentences in a line: each runs from a "$" to the next "$", control character or line
// end, so that sentences glued together, NUL bytes and noise between them fall apart cleanly.
// Text before the first "$" is no sentence.
std::vector<std::string_view> nmeaSentences(std::string_view line);

// A sentence with its "*hh" checksum removed. False when the checksum (either case of hex
// digits) does not match or is cut short; a sentence without one is taken as it is, as old
// receivers and TNCs relaying a GPS send them.
bool checkedSentence(std::string_view sentence, std::string_view& body);

// nextField: from the cursor (1..99) to just past the next ","; `fail` is set when there is
// none, or when the field entered is empty. A cursor outside 1..99 fails, says so on row 1
// and starts again at 1.
void nextField(Station& s, std::string_view sentence, int& cursor, bool& fail);
// The field that starts at the cursor, up to the next "," or the end.
std::string_view fieldAt(std::string_view sentence, int cursor);

}  // namespace zolt
