#include "objects/position_entry.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "df/bearing_entry.h"
#include "files/logs.h"
#include "forms/number_form.h"
#include "forms/text.h"
#include "map/plot.h"
#include "map/projection.h"
#include "station/prompt.h"
#include "station/station.h"
#include "station/waits.h"
#include "symbols/symbol_menus.h"
#include "tnc/positions.h"

namespace zolt {

namespace {

constexpr Field kPosition{26, 43};

bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Degrees and minutes to the hundredth, "DDMM.mmN" or "DDDMM.mmW".
std::string degMinText(double value, int degDigits, double limit, char plus, char minus) {
    double a = std::min(std::fabs(value), limit);
    // Rounding the whole value to hundredths of a minute before splitting it carries into the
    // degrees, so the minutes never read 60.00. 38.2917 becomes 229750 and prints as 3817.50.
    long hundredths = std::lround(a * 6000);
    char text[32];
    std::snprintf(text, sizeof text, "%0*ld%02ld.%02ld%c", degDigits, hundredths / 6000,
                  hundredths % 6000 / 100, hundredths % 100, value < 0 ? minus : plus);
    return text;
}

// One half of a position text: degrees, minutes below 60 and the hemisphere letter.
bool halfValid(std::string_view t, int degDigits, double limit, std::string_view hemispheres) {
    // Besides the degrees there are five characters of minutes and the hemisphere letter.
    if (static_cast<int>(t.size()) != degDigits + 6) return false;
    for (int i = 0; i < degDigits; ++i)
        if (!isDigit(t[i])) return false;
    std::string_view minutes = t.substr(degDigits, 5);
    double m = valueOf(minutes);
    // The digit test refuses minutes that start with a blank or a sign.
    if (!isDigit(minutes[0]) || m >= 60) return false;
    if (hemispheres.find(t.back()) == std::string_view::npos) return false;
    // The limit itself is allowed: 9000.00N passes and 9000.01N does not.
    return valueOf(t.substr(0, degDigits)) + m / 60 <= limit;
}

// A question on the prompt row whose answer is typed from screen column `column` (or right
// after the question when that is longer).
std::string ask(Station& s, std::string_view question, int column, int maxLen) {
    promptRow(s);
    auto& g = s.gfx();
    g.print(question);
    int at = std::clamp(std::max(column, g.cursorCol()), 1, 80);
    g.locate(23, at);
    // The answer may not run past column 80; one typed from column 61 has room for 20 characters.
    return readLine(s, std::clamp(maxLen, 1, 81 - at));
}

void showEdited(Station& s, const std::string& line) {
    s.gfx().printAt(24, 1, padTo(" POS: " + std::string(left(line, 74)), 80));
    frameRow(s, 24, 11);
}

// Course and speed in columns 45-51, told by the mark between them.
bool hasCourseSpeed(const std::string& line) {
    std::string_view mark = cols(line, 48, 48);
    return mark == "/" || mark == "@" || mark == "1";
}

// Where the comment starts: after course and speed when the line has them (or power,
// height and gain in their place).
int commentColumn(const std::string& line) {
    if (hasCourseSpeed(line)) return 53;
    std::string_view head = cols(line, 45, 47);
    return head == "Pwr" || head == "PHG" ? 53 : 45;
}

// Three digits, with leading zeros, of a typed number.
std::string threeDigits(std::string_view answer) {
    // "7" becomes "007", and of a longer answer the last three characters count.
    return std::string(right("000" + std::string(answer), 3));
}

void editCourseSpeed(Station& s, std::string& line, int& commentCol) {
    // A report without course and speed (a new object's comment, or power-height-gain in
    // their place) has none to offer as the present value.
    const bool has = hasCourseSpeed(line);
    std::string course = has ? std::string(cols(line, 45, 47)) : "";
    std::string speed = has ? std::string(cols(line, 49, 51)) : "";
    std::string a = ask(s, "Enter new COURSE (" + course + ")", 24, 8);
    if (!a.empty()) {
        putCols(line, 45, threeDigits(a) + "/");
        commentCol = 53;
        showEdited(s, line);
    }
    a = ask(s, "Enter new SPEED  (" + speed + ")", 24, 8);
    if (!a.empty()) {
        putCols(line, 48, "/" + threeDigits(a) + "/");
        commentCol = 53;
        showEdited(s, line);
    }
}

// The extent code of one axis of an area: it turns back into code squared / 6000 degrees.
std::string extentCode(double degrees) {
    // Half a degree gives the root of 3001, cut to 54, which turns back into 0.486 degrees. No
    // extent at all gives 01, and the cap of 99 stands for about 1.63 degrees.
    double c = basicInt(std::sqrt(std::fabs(degrees) * 6000 + 1));
    return zeroPad(static_cast<long>(std::min(c, 99.0)), 2);
}

void editArea(Station& s, std::string& line) {
    const auto& op = s.op;
    std::string latCode = extentCode(op.centerLat - op.cursorLat);
    std::string lonCode = extentCode(op.centerLon - op.cursorLon);
    std::string k = menuKey(s, "Type of AREA:  Box, Circle, Line, Triangle");
    std::string type;
    size_t at = k.size() == 1 ? std::string_view("BCLT").find(k[0]) : std::string_view::npos;
    if (at != std::string_view::npos) type = std::string(1, "4013"[at]);
    if (!type.empty() && type != "1") {
        std::string fill = upper(ask(s, "Fill it with color? (Y/N) (N)", 1, 3));
        if (left(fill, 1) == "Y") type = std::string(1, static_cast<char>(type[0] + 5));
    }
    // A line runs east of its start when the map centre lies east of the cursor.
    if (type == "1" && op.centerLon - op.cursorLon < 0) type = "6";
    std::string colour =
        ask(s, "Select dim colors (0 to 8),  or the Bright colors (9 to 15)", 1, 2);
    // A one-digit colour gets a slash so that it fills two columns. Type, latitude code, colour
    // and longitude code then make the seven characters of columns 45-51, as in "454/354".
    if (colour.size() == 1) colour = "/" + colour;
    if (!type.empty() || !colour.empty()) {
        putField(line, 45, 51, type + latCode + colour + lonCode);
        showEdited(s, line);
    }
}

void editComment(Station& s, std::string& line, int commentCol, bool df) {
    std::string question = "Enter new / modified comments ";
    question += df                 ? "for  this  Direction Finder? "
                : commentCol != 45 ? "(or hit CR if same)? "
                                   : "(or hit CR)? ";
    // The length limit keeps the comment inside the stored line.
    std::string a = ask(s, question, commentCol, kPositLen + 1 - commentCol);
    if (a.empty()) return;
    putField(line, commentCol, kPositLen, a);
    showEdited(s, line);
}

// A typed day-time: up to six digits, with an optional "z" (Zulu) after them.
bool dayTimeValid(std::string_view a) {
    if (!a.empty() && (a.back() == 'z' || a.back() == 'Z')) a.remove_suffix(1);
    if (a.empty() || a.size() > 6) return false;
    return std::all_of(a.begin(), a.end(), isDigit);
}

void editDayTime(Station& s, std::string& line) {
    for (;;) {
        std::string a =
            ask(s, "Enter DAY-TIME (DDHHMM) (end with z if Zulu) or CR if now ? ", 60, 7);
        if (a.empty()) return;
        if (dayTimeValid(a)) {
            bool zulu = a.back() == 'z' || a.back() == 'Z';
            // Leading zeros fill up a short answer: "1230" is stored as "001230" and "51230z" as
            // "051230z".
            putCols(line, 19, right("000000" + a, zulu ? 7 : 6));
            showEdited(s, line);
            return;
        }
        consoleBell(s);
    }
}

void clearPromptRows(Station& s) {
    auto& g = s.gfx();
    for (int row : {23, 24}) {
        g.printAt(row, 1, spaces(79));
        frameRow(s, row, 0);
    }
}

}  // namespace

std::string cursorPositionText(const Station& s) {
    return degMinText(s.op.cursorLat, 2, 90, 'N', 'S') + "/" +
           degMinText(s.op.cursorLon, 3, 180, 'W', 'E');
}

// The expected layout is eight characters of latitude, one separator and nine of longitude, as in
// "3817.50N/07458.12W".
bool positionTextValid(std::string_view t) {
    // Longitudes keep their leading zero, so the first digit is 0 or 1.
    if (t.size() != 18 || (t[9] != '0' && t[9] != '1')) return false;
    if (t[8] != '/' && t[8] != '\\') return false;
    return halfValid(t.substr(0, 8), 2, 90, "NS") && halfValid(t.substr(9), 3, 180, "WE");
}

// An empty answer keeps the half shown in brackets. After a bad format the loop starts again with
// the text as it now stands, so a correct half need not be retyped.
void enterLatLong(Station& s, std::string& text) {
    text = padTo(text, 18);
    for (;;) {
        promptRow(s);
        s.gfx().print("Latitude (" + std::string(left(text, 8)) + ")");
        // Eighteen characters are accepted so that the whole position can be typed here at once;
        // Enter at the longitude prompt then keeps its second half.
        std::string a = readLine(s, 18);
        if (!a.empty()) {
            // The zeros go under the typed answer and stop before the hemisphere letter, so "3817"
            // over an old northern latitude becomes "3817.00N".
            putCols(text, 1, "0000.00");
            putCols(text, 1, upper(a));
        }
        promptRow(s);
        s.gfx().print("Longitude (" + std::string(colsFrom(text, 10)) + ")");
        a = readLine(s, 9);
        if (!a.empty()) {
            putCols(text, 10, "00000.00");
            putCols(text, 10, upper(a));
        }
        if (positionTextValid(text)) break;
        promptRow(s);
        s.gfx().print("BAD FORMAT! Pse include leading zeros...");
        consoleBell(s);
        pause(s, 2);
    }
    // decodePosit reads the position from its columns in a stored line, hence the 25 blanks in
    // front.
    PositFields f = decodePosit(spaces(kPosition.first - 1) + text);
    s.op.cursorLat = static_cast<float>(f.lat);
    s.op.cursorLon = static_cast<float>(f.lon);
    if (s.op.currentScreen == "MAP") drawCursor(s);
}

// All editing is done on a padded copy. The caller's line changes only when the final question is
// answered with Y, so on false it is still as it was passed in.
bool editPositionReport(Station& s, std::string& original) {
    std::string line = padTo(original, kPositLen);
    putField(line, 11, 17, s.op.rxStamp);  // the entry counts as received now
    showEdited(s, line);

    std::string code = selectSymbol(s, cols(line, 44, 44));
    if (!code.empty()) {
        putField(line, 44, 44, code);
        showEdited(s, line);
    }
    // Read after the symbol choice, because the new symbol decides which dialogue follows.
    const char symbol = line[43];
    int commentCol = commentColumn(line);
    if (symbol == 'l') {
        editArea(s, line);
        commentCol = 53;
    } else if (symbol == '\\') {
        // Bearing fields sit in 53-60; the comment of a direction finder follows them.
        enterDfBearing(s, line, BearingFor::Object);
        showEdited(s, line);
        commentCol = 61;
    } else {
        editCourseSpeed(s, line, commentCol);
    }
    editComment(s, line, commentCol, symbol == '\\');
    editDayTime(s, line);

    // Other answers ring the bell and repeat the question; after 99 of them the edit counts as
    // refused.
    for (int i = 0; i < 99; ++i) {
        std::string a = upper(ask(s, "New position report correct and accurate (y/n)", 48, 3));
        if (a == "Y") {
            original = line;
            s.op.answer = "Y";
            return true;
        }
        if (a == "N") break;
        consoleBell(s);
    }
    clearPromptRows(s);
    return false;
}

void storeEditedEntry(Station& s) {
    auto& t = s.tab;
    int i = s.op.positIndex;
    if (i < 0 || i > t.positCount) return;
    std::string line = padTo(s.tnc.pendingPositLine, kPositLen);
    t.PositList.set(i, line);
    keepTrack(s, line);
    showStoredPosition(s, i);
    if (i == 0) {
        // The own report goes out at the next transmit pass.
        s.sw.posInterval = 5;
        s.tm.nextPosTime = s.now();
    } else {
        t.positXmitInterval[i] = 5;
        t.positXmitTime[i] = s.now();
    }
    s.op.hookedIndex = -1;
    showHookPanel(s, i);
}

void moveEntry(Station& s, int index, std::string_view text) {
    if (index < 0 || index > s.tab.positCount) return;
    std::string& line = s.tnc.pendingPositLine;
    line = padTo(s.tab.PositList.line(index), kPositLen);
    kPosition.put(line, text);
    if (!editPositionReport(s, line)) return;
    if (index == 0)
        s.op.newUser = false;
    else
        line[17] = '+';  // moving an object makes this station its uplinker
    s.op.positIndex = index;
    storeEditedEntry(s);
}

void repositionHooked(Station& s) {
    int i = s.op.hookedIndex;
    if (i < 0 || i > s.tab.positCount) return;
    s.op.positIndex = i;
    moveEntry(s, i, cursorPositionText(s));
}

void enterOwnPosition(Station& s) {
    std::string text = cursorPositionText(s);
    enterLatLong(s, text);
    s.op.positIndex = 0;
    moveEntry(s, 0, text);
}

}  // namespace zolt
