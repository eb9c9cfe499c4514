#pragma once
// Morse code on the speaker.
#include <array>
#include <string>
#include <string_view>

namespace zolt {
struct Station;

constexpr double kMorseTone = 800;    // Hz of a sounding unit
constexpr double kMorseRest = 20000;  // Hz of a silent unit: a tone nobody hears

// The code of each character it can send, in table order: the character followed by its
// units, "-" a unit of tone and " " a unit of silence (A is "A- ---").
const std::array<std::string, 42>& morseTable();

// Plays a text at cwSpeed (never below 5 words a minute) and returns when it has sounded;
// nothing else runs meanwhile. Characters without a code are skipped.
void sendMorse(Station& s, std::string_view text);
}  // namespace zolt
