/*
 * Reads numbers out of text and prepares text for sending or storing. The two readers treat bad
 * input differently: hexValue keeps the digits it has and reports no failure, while parseInteger
 * accepts the whole text or refuses it.
 */
#include "kelvo/node_text.h"

#include <cmath>
#include <cstdlib>

namespace zolt::kelvo {

int hexValue(std::string_view field) {
    int v = 0;
    for (char c : field) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else
            break;
        // Earlier digits move up one hex place: 1F gives 1, then 1 * 16 + 15 = 31. Up to seven
        // digits fit an int.
        v = v * 16 + d;
    }
    return v;
}

namespace {
// Length of the number at the start of s (after blanks), 0 when none.
size_t numberSpan(std::string_view s, size_t from) {
    size_t i = from;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    }
    return digits ? i - from : 0;
}
}  // namespace

bool parseInteger(std::string_view s, int& out) {
    std::string t = trim(s);
    if (t.empty()) {
        out = 0;
        return true;
    }
    // strtod alone would also take 1e3, 0x10 or inf; the plain number must span the whole text to
    // keep those out.
    if (numberSpan(t, 0) != t.size()) return false;
    // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    double v = std::nearbyint(std::strtod(t.c_str(), nullptr));
    if (v < -32768 || v > 32767) return false;
    out = static_cast<int>(v);
    return true;
}

std::string tncText(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // Where char is signed, bytes above 127 would be negative and be blanked as control
        // characters.
        auto u = static_cast<unsigned char>(c);
        if (u < 32 || u == 127) c = ' ';
    }
    return out;
}

std::string quotedLine(const std::vector<ListValue>& values) {
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) out += ',';
        if (auto* s = std::get_if<std::string>(&values[i])) {
            // A quote inside a text would end it early when the line is read back.
            std::string text = *s;
            for (char& c : text)
                if (c == '"') c = '\'';
            out += "\"" + text + "\"";
        } else
            out += std::to_string(std::get<long>(values[i]));
    }
    return out;
}

}  // namespace zolt::kelvo
