/*
 * Splits received text into sentences, tests the checksum of one and steps through its
 * comma-separated fields. Sentences, bodies and fields are views into the caller's text, so that
 * text must outlive them. The caller keeps the cursor and passes it from nextField to fieldAt.
 */
#include "sensors/nmea_fields.h"

#include "forms/text.h"
#include "station/station.h"

namespace zolt {

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
bool endsSentence(char c) {
    auto u = static_cast<unsigned char>(c);
    return c == '$' || u < 32 || u == 127;
}
}  // namespace

std::vector<std::string_view> nmeaSentences(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = line.find('$');
    while (i != std::string_view::npos) {
        size_t end = i + 1;
        while (end < line.size() && !endsSentence(line[end])) ++end;
        out.push_back(line.substr(i, end - i));
        // The search resumes at the character that ended the sentence, so a "$" there opens the
        // next one: "x$A$B" gives "$A" and "$B".
        i = line.find('$', end);
    }
    return out;
}

bool checkedSentence(std::string_view sentence, std::string_view& body) {
    size_t star = sentence.find('*');
    body = sentence.substr(0, star);
    if (star == std::string_view::npos) return true;
    if (sentence.size() < star + 3) return false;  // cut short inside the checksum
    int hi = hexDigit(sentence[star + 1]), lo = hexDigit(sentence[star + 2]);
    if (hi < 0 || lo < 0) return false;
    unsigned sum = 0;
    // The XOR leaves out the "$" and the "*"; "*4F" asks for 4 * 16 + 15 = 79.
    for (size_t i = 1; i < star; ++i) sum ^= static_cast<unsigned char>(sentence[i]);
    return static_cast<int>(sum) == hi * 16 + lo;
}

// `fail` is set but not cleared here, so a caller can take several steps and test it once.
void nextField(Station& s, std::string_view sentence, int& cursor, bool& fail) {
    if (cursor < 1 || cursor > 99) {
        fail = true;
        s.gfx().printAt(1, 17, " Can't find comma ");
        cursor = 1;
        return;
    }
    int comma = find(sentence, ',', cursor);
    if (comma == 0 || comma < cursor) {
        fail = true;
        return;
    }
    cursor = comma + 1;
    if (mid(sentence, cursor, 1) == ",") fail = true;
}

std::string_view fieldAt(std::string_view sentence, int cursor) {
    std::string_view rest = colsFrom(sentence, cursor);
    return rest.substr(0, rest.find(','));
}

}  // namespace zolt
