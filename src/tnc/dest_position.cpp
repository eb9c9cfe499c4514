// Positions packed into the destination address: latitude and message bits in the six
// destination characters, longitude, speed, course and symbol in the information field.
#include <cmath>
#include <cstdio>

#include "tnc/today_forms.h"

namespace zolt::today {

namespace {
// A destination character as a latitude digit ('0'-'9', or ' ' for a blank), its message bit
// and whether that bit is a custom one; false for a character the form never uses.
bool destChar(char c, bool firstThree, char& digit, bool& bit, bool& custom) {
    // Digits and 'L' leave both flags false, so they are cleared first for every character.
    bit = custom = false;
    if (c >= '0' && c <= '9') {
        digit = c;
    } else if (c == 'L') {
        digit = ' ';
    } else if (c >= 'P' && c <= 'Y') {
        // 'S' is three after 'P' and gives the digit '3' with its message bit set.
        digit = static_cast<char>('0' + (c - 'P'));
        bit = true;
    } else if (c == 'Z') {
        digit = ' ';
        bit = true;
    } else if (firstThree && c >= 'A' && c <= 'J') {
        // The custom letters count only in the first three places: 'C' gives '2' there, and
        // further on it makes the whole address bad.
        digit = static_cast<char>('0' + (c - 'A'));
        bit = custom = true;
    } else if (firstThree && c == 'K') {
        digit = ' ';
        bit = custom = true;
    } else {
        return false;
    }
    return true;
}

const char* const kStatus[8] = {"Emergency", "Priority",   "Special",  "Committed",
                                "Returning", "In Service", "En Route", "Off Duty"};

bool base91(char c) {
    return c >= 33 && c <= 123;
}
}  // namespace

// NotForm means the first byte belongs to another form; after that each failure is Bad. For
// example, "S32U6T" gives latitude 3325.64 N, bits 100 (4, "Returning"), no longitude offset, and
// west.
Read readDestPosition(std::string_view dest, std::string_view info, Fix& fix, std::string& status) {
    if (info.empty() || (info[0] != '`' && info[0] != '\'')) return Read::NotForm;
    size_t dash = dest.find('-');
    if (dash != std::string_view::npos) dest = dest.substr(0, dash);
    if (dest.size() != 6 || info.size() < 9) return Read::Bad;
    char lat[9] = "    .  N";
    int bits = 0;
    bool custom = false;
    bool flags[6] = {};
    for (int i = 0; i < 6; ++i) {
        char digit = ' ';
        bool bit = false, own = false;
        if (!destChar(dest[static_cast<size_t>(i)], i < 3, digit, bit, own)) return Read::Bad;
        // From the fifth digit on, the index moves up by one to step over the '.' in the template.
        lat[i < 4 ? i : i + 1] = digit;
        flags[i] = bit;
        if (i < 3) {
            bits = bits * 2 + (bit ? 1 : 0);
            custom = custom || own;
        }
    }
    lat[7] = flags[3] ? 'N' : 'S';
    // This check must come before the subtractions below: it holds each value to 0..99 and keeps
    // bytes above 127 out.
    for (int i = 1; i <= 8; ++i)
        if (static_cast<unsigned char>(info[static_cast<size_t>(i)]) < 28 ||
            static_cast<unsigned char>(info[static_cast<size_t>(i)]) > 127)
            return Read::Bad;
    int d = info[1] - 28, m = info[2] - 28, hh = info[3] - 28;
    if (flags[4]) d += 100;
    // Values 180..189 stand for 100..109 degrees and 190..199 for 0..9, so 182 becomes 102 and 193
    // becomes 3.
    if (d >= 180 && d <= 189)
        d -= 80;
    else if (d >= 190 && d <= 199)
        d -= 190;
    if (m >= 60) m -= 60;
    if (d > 179 || m > 59 || hh > 99) return Read::Bad;
    // The middle byte is shared: its tens are the speed's units, its units the course's hundreds.
    // With 82, 66 and 51 the speed is 826, less 800 is 26, and the course 651, less 400 is 251.
    int sp = info[4] - 28, dc = info[5] - 28, se = info[6] - 28;
    int speed = sp * 10 + dc / 10;
    if (speed >= 800) speed -= 800;
    int course = dc % 10 * 100 + se;
    if (course >= 400) course -= 400;
    if (speed > 799 || course > 360) return Read::Bad;
    char lon[40];
    std::snprintf(lon, sizeof lon, "%03d%02d.%02d%c", d, m, hh, flags[5] ? 'W' : 'E');
    char course3[40];
    std::snprintf(course3, sizeof course3, "%03d/%03d", course, speed);
    // The latitude's blanks widen the longitude as well: read both as a plain position.
    std::string plain = std::string(lat) + info[8] + lon + info[7];
    // The plain form wants table before symbol, the reverse of their order in `info`. The
    // extension is set only after this call, which fills `fix`.
    Read r = readPlainPosition(plain, fix);
    if (r != Read::Ok) return Read::Bad;
    fix.extension = course3;
    std::string_view rest = info.substr(9);
    if (rest.size() >= 4 && rest[3] == '}' && base91(rest[0]) && base91(rest[1]) &&
        base91(rest[2])) {
        // Three base-91 digits count metres from 10000 below zero: "5! is 8281 + 1820 + 0 - 10000
        // = 101 m, stored as 331 feet.
        long metres = (rest[0] - 33) * 8281L + (rest[1] - 33) * 91L + (rest[2] - 33) - 10000;
        fix.hasAltitude = true;
        fix.altitudeFeet = std::lround(metres * 3.28084);
        rest.remove_prefix(4);
    }
    // Custom numbers run against the bits: 7 is Custom-0 and 4 is Custom-3.
    status = bits == 0 ? "Emergency"
             : custom  ? "Custom-" + std::to_string(7 - bits)
                       : kStatus[bits];
    fix.comment = " " + status;
    if (!rest.empty()) fix.comment += " " + std::string(rest);
    return Read::Ok;
}

}  // namespace zolt::today
