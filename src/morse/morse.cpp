/*
 * Turns text into alternating periods of tone and rest on the speaker. The table is built once,
 * each entry holding its character first and its units after it; sendMorse finds a character by
 * that first position, merges equal neighbouring units into runs and hands each run to the
 * station. The run lengths are also summed, and that sum is waited out at the end.
 */
#include "morse/morse.h"

#include "forms/text.h"
#include "map/map_draw.h"
#include "platform/speaker.h"
#include "station/station.h"
#include "station/waits.h"

namespace zolt {

namespace {
// International Morse with a dot written "-", a dash "---" and one silent unit between them.
std::string code(char c, std::string_view elements) {
    // The character itself takes the first place, so a size above 1 means an element is already
    // there and needs a silent unit before the next.
    std::string units(1, c);
    for (char e : elements) {
        if (units.size() > 1) units += ' ';
        units += e == '.' ? "-" : "---";
    }
    return units;
}
}  // namespace

const std::array<std::string, 42>& morseTable() {
    // The space entry holds eight silent units. With the three-unit gaps after the previous
    // character and after the space itself, words stand 14 units apart.
    static const std::array<std::string, 42> table = {
        std::string(" ") + spaces(8),
        code('A', ".-"),
        code('B', "-..."),
        code('C', "-.-."),
        code('D', "-.."),
        code('E', "."),
        code('F', "..-."),
        code('G', "--."),
        code('H', "...."),
        code('I', ".."),
        code('J', ".---"),
        code('K', "-.-"),
        code('L', ".-.."),
        code('M', "--"),
        code('N', "-."),
        code('O', "---"),
        code('P', ".--."),
        code('Q', "--.-"),
        code('R', ".-."),
        code('S', "..."),
        code('T', "-"),
        code('U', "..-"),
        code('V', "...-"),
        code('W', ".--"),
        code('X', "-..-"),
        code('Y', "-.--"),
        code('Z', "--.."),
        code('.', ".-.-.-"),
        code(',', "--..--"),
        code('=', "-...-"),
        code('/', "-..-."),
        code('1', ".----"),
        code('2', "..---"),
        code('3', "...--"),
        code('4', "....-"),
        code('5', "....."),
        code('6', "-...."),
        code('7', "--..."),
        code('8', "---.."),
        code('9', "----."),
        code('0', "-----"),
        code('?', "..--.."),
    };
    return table;
}

void sendMorse(Station& s, std::string_view text) {
    const std::string notice = " Paused - Sending CW";
    s.gfx().printAt(1, 60, notice);
    mapdraw::frameText(s, 1, 1, 60, static_cast<int>(notice.size()), 14);
    // The minimum is written back to the configuration, and it also keeps the division below away
    // from zero. At speed 5 a unit lasts 3 ticks.
    if (s.cfg.cwSpeed < 5) s.cfg.cwSpeed = 5;
    const double unit = 15 / s.cfg.cwSpeed;  // clock ticks

    // Units of one kind in a row sound as one tone.
    bool sounding = false;
    double run = 0, total = 0;
    auto add = [&](bool tone, double ticks) {
        if (run > 0 && tone != sounding) {
            s.tone(sounding ? kMorseTone : kMorseRest, run);
            run = 0;
        }
        sounding = tone;
        run += ticks;
        total += ticks;
    };
    const auto& table = morseTable();
    for (char c : upper(text)) {
        for (const auto& entry : table) {
            if (entry[0] != c) continue;
            for (size_t i = 1; i < entry.size(); ++i) add(entry[i] == '-', unit);
            add(false, 3 * unit);  // the gap after each character
            break;
        }
    }
    // add() emits a run only when the kind changes, so the last one is still waiting here.
    if (run > 0) s.tone(sounding ? kMorseTone : kMorseRest, run);
    pause(s, total / platform::kTicksPerSecond);
}

}  // namespace zolt
