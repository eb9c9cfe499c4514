// Plain positions of today's forms, their time stamps, and the older text they become.
#include <cmath>
#include <cstdio>

#include "tnc/today_forms.h"

namespace zolt::today {

namespace {
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Blanks in place of the last digits: at most four, from the right, each widening the area
// (a tenth of a minute, a minute, ten minutes, a degree). The position is the area's middle.
constexpr double kHalfArea[] = {0, 0.05, 0.5, 5, 30};

// Degrees from "DDMM.mmN" or "DDDMM.mmW" (degDigits 2 or 3). ambiguity is the latitude's
// count of blanks when given (>= 0), or found here (-1): the longitude takes the latitude's.
bool coordinate(std::string_view t, int degDigits, char plus, char minus, int& ambiguity,
                double& value) {
    const int n = degDigits;
    // Latitude is 8 characters with its point at index 4, longitude 9 with its point at index 5.
    // Once the length holds, the fixed indexes below stay inside the text.
    if (t.size() != static_cast<size_t>(n + 6) || t[static_cast<size_t>(n + 2)] != '.')
        return false;
    // The digit places from the right, in the order blanks may take them.
    const int order[4] = {n + 4, n + 3, n + 1, n};
    int blanks = 0;
    // Only the first call of a pair counts blanks. "4903.  N" has two, so the caller's -1 becomes
    // 2 and the longitude is then read just as coarsely.
    if (ambiguity < 0) {
        while (blanks < 4 && t[static_cast<size_t>(order[blanks])] == ' ') ++blanks;
        ambiguity = blanks;
    }
    int digits[9] = {};
    for (int i = 0; i < n + 5; ++i) {
        if (i == n + 2) continue;
        char c = t[static_cast<size_t>(i)];
        bool open = false;
        for (int k = 0; k < ambiguity; ++k) open = open || order[k] == i;
        // A place the latitude left blank counts as zero here even when this text has a digit
        // there, so both coordinates describe an area of the same size. A blank anywhere else is
        // refused.
        if (open) {
            if (c != ' ' && !isDigit(c)) return false;
            digits[i] = 0;
        } else if (isDigit(c)) {
            digits[i] = c - '0';
        } else {
            return false;
        }
    }
    int degrees = 0;
    for (int i = 0; i < n; ++i) degrees = degrees * 10 + digits[i];
    double minutes = digits[n] * 10 + digits[n + 1] + digits[n + 3] / 10.0 + digits[n + 4] / 100.0;
    // Tested before the half area is added, on the digits as sent. "4903.  N" gives 3.00 minutes,
    // then 3.5 with the half area, so 49.0583 degrees.
    if (minutes >= 60) return false;
    minutes += kHalfArea[ambiguity];
    value = degrees + minutes / 60;
    char h = t[static_cast<size_t>(n + 5)];
    if (h == minus)
        value = -value;
    else if (h != plus)
        return false;
    // The limit applies to the middle of the area, so 90 degrees with blanked minutes is refused.
    return std::fabs(value) <= (n == 2 ? 90.0 : 180.0);
}

std::string coordinateText(double v, int degDigits, char plus, char minus) {
    // Rounding the whole value to hundredths of a minute before splitting it lets the carry reach
    // the degrees: 49.99999 becomes 300000 and prints as 5000.00, not 4960.00.
    long hundredths = std::lround(std::fabs(v) * 6000);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%0*ld%02ld.%02ld%c", degDigits, hundredths / 6000,
                  hundredths % 6000 / 100, hundredths % 100, v < 0 ? minus : plus);
    return buf;
}

bool symbolChar(char c) {
    return c > 32 && c < 127;
}

// Dots and blanks pass as well as digits, so ".../..." is still taken as an extension and not left
// in the comment.
bool digitsOrBlank(std::string_view t) {
    bool any = false;
    for (char c : t) {
        if (isDigit(c)) {
            any = true;
        } else if (c != '.' && c != ' ') {
            return false;
        }
    }
    return any || t.find_first_not_of(". ") == std::string_view::npos;
}

bool allDigits(std::string_view t) {
    for (char c : t)
        if (!isDigit(c)) return false;
    return !t.empty();
}

// The seven characters after a plain position's symbol, when they are one of its extensions.
bool extension(std::string_view t) {
    // Guards the fixed indexes below, as the comment may be shorter or empty.
    if (t.size() < 7) return false;
    if (t[3] == '/' && digitsOrBlank(t.substr(0, 3)) && digitsOrBlank(t.substr(4, 3))) return true;
    std::string_view head = t.substr(0, 3);
    return (head == "PHG" || head == "RNG" || head == "DFS") && allDigits(t.substr(3, 4));
}

// The value is clamped to fill exactly six characters, sign included, which is the width
// readPosition looks for: -50 gives "/A=-00050".
std::string altitudeText(long feet) {
    char buf[40];
    if (feet < 0)
        std::snprintf(buf, sizeof buf, "/A=-%05ld", std::min(-feet, 99999L));
    else
        std::snprintf(buf, sizeof buf, "/A=%06ld", std::min(feet, 999999L));
    return buf;
}
}  // namespace

std::string latitudeText(double lat) {
    return coordinateText(lat, 2, 'N', 'S');
}

// Fix holds east as positive, so the sign is turned and W takes the plus place: -72.029 gives
// "07201.74W".
std::string longitudeText(double lon) {
    // The older lines count longitude positive west.
    return coordinateText(-lon, 3, 'W', 'E');
}

Read readPlainPosition(std::string_view t, Fix& fix) {
    // 8 of latitude, the table character, 9 of longitude and the symbol make 19; what follows is
    // optional.
    if (t.size() < 19) return Read::Bad;
    int ambiguity = -1;
    double lat = 0, lon = 0;
    // The latitude must be read first, because it sets the ambiguity that the longitude uses.
    if (!coordinate(t.substr(0, 8), 2, 'N', 'S', ambiguity, lat)) return Read::Bad;
    if (!coordinate(t.substr(9, 9), 3, 'E', 'W', ambiguity, lon)) return Read::Bad;
    char table = t[8];
    if (table != '/' && table != '\\') {
        // An overlay character over the alternate table.
        if (!(table >= 'A' && table <= 'Z') && !isDigit(table)) return Read::Bad;
        table = '\\';
    }
    if (!symbolChar(t[18])) return Read::Bad;
    // Reached only when all checks have passed, so a refused text leaves the caller's fix alone
    // and an accepted one keeps nothing from an earlier report.
    fix = Fix{};
    fix.lat = lat;
    fix.lon = lon;
    fix.table = table;
    fix.symbol = t[18];
    std::string_view rest = t.substr(19);
    if (extension(rest)) {
        fix.extension.assign(rest.substr(0, 7));
        rest.remove_prefix(7);
    }
    fix.comment.assign(rest);
    return Read::Ok;
}

Read readPosition(std::string_view t, Fix& fix) {
    if (t.empty()) return Read::Bad;
    // Blanks never replace the leading degree digits, so a plain position must begin with a digit.
    Read r = isDigit(t[0]) ? readPlainPosition(t, fix) : readCompressed(t, fix);
    if (r != Read::Ok) return r;
    // An altitude anywhere in the comment.
    size_t a = fix.comment.find("/A=");
    if (a != std::string::npos && !fix.hasAltitude) {
        std::string_view v = std::string_view(fix.comment).substr(a + 3, 6);
        bool negative = !v.empty() && v[0] == '-';
        // Exactly six characters are needed, with a minus only in front. The text stays in the
        // comment, where positionText finds it and adds no second altitude.
        if (v.size() == 6 && allDigits(v.substr(negative ? 1 : 0))) {
            fix.hasAltitude = true;
            fix.altitudeFeet = std::stol(std::string(v));
        }
    }
    return Read::Ok;
}

Read readTimeStamp(std::string_view t, std::string_view today, std::string& stamp) {
    if (t.size() < 7 || !allDigits(t.substr(0, 6))) return Read::Bad;
    auto two = [&](size_t i) { return (t[i] - '0') * 10 + (t[i + 1] - '0'); };
    char zone = t[6];
    if (zone == 'z' || zone == '/') {
        if (two(0) < 1 || two(0) > 31 || two(2) > 23 || two(4) > 59) return Read::Bad;
        stamp.assign(t.substr(0, 7));
        return Read::Ok;
    }
    if (zone == 'h') {
        // Here the six digits are hours, minutes and seconds. The day comes from today and the
        // seconds are dropped: "234517h" on day 09 becomes "092345z".
        if (two(0) > 23 || two(2) > 59 || two(4) > 59) return Read::Bad;
        std::string day = today.size() >= 2 && allDigits(today.substr(0, 2))
                              ? std::string(today.substr(0, 2))
                              : std::string("01");
        stamp = day + std::string(t.substr(0, 4)) + "z";
        return Read::Ok;
    }
    return Read::Bad;
}

std::string positionText(const Fix& fix) {
    std::string out = latitudeText(fix.lat);
    out += fix.table;
    out += longitudeText(fix.lon);
    out += fix.symbol;
    std::string comment = fix.comment;
    if (fix.hasAltitude && comment.find("/A=") == std::string::npos) {
        std::string alt = altitudeText(fix.altitudeFeet);
        // A blank parts the altitude from the comment unless the comment is empty or already
        // starts with one.
        comment = comment.empty() || comment[0] == ' ' ? alt + comment : alt + " " + comment;
    }
    // With this symbol the two three-character fields go to weatherColumns along with the comment,
    // altitude included. An extension such as PHG has no slash at index 3 and is written unchanged
    // below.
    if (fix.symbol == '_' && fix.extension.size() == 7 && fix.extension[3] == '/') {
        out += weatherColumns(std::string_view(fix.extension).substr(0, 3),
                              std::string_view(fix.extension).substr(4, 3), comment);
        return out;
    }
    out += fix.extension;
    out += comment;
    return out;
}

}  // namespace zolt::today
