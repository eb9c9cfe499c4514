// Weather fields of today's forms ("gGGG tTTT rRRR ...") written as the older weather columns.
#include <cstdio>
#include <string>

#include "tnc/today_forms.h"

namespace zolt::today {

namespace {
struct FieldForm {
    char letter;
    int width;
};
// The fields a report may carry after the wind, each a letter and a fixed number of digits.
constexpr FieldForm kFields[] = {{'g', 3}, {'t', 3}, {'r', 3}, {'p', 3}, {'P', 3}, {'h', 2},
                                 {'b', 5}, {'L', 3}, {'l', 3}, {'s', 3}, {'#', 3}};

// A field's digits, or a missing value ("...", blanks); false when it is neither.
bool fieldValue(std::string_view t, char letter, bool& present, long& value) {
    present = false;
    if (t.find_first_not_of(". ") == std::string_view::npos) return true;
    size_t i = 0;
    bool negative = letter == 't' && t[0] == '-';
    if (negative) i = 1;
    if (i == t.size()) return false;
    long v = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') return false;
        v = v * 10 + (t[i] - '0');
    }
    present = true;
    value = negative ? -v : v;
    return true;
}

// The slot of a field letter in the tables below.
constexpr size_t at(char letter) {
    return static_cast<unsigned char>(letter);
}

std::string three(std::string_view t) {
    if (t.size() != 3) return "...";
    for (char c : t)
        if (c < '0' || c > '9') return "...";
    return std::string(t);
}
}  // namespace

std::string weatherColumns(std::string_view direction, std::string_view speed,
                           std::string_view fields) {
    bool have[128] = {};
    long value[128] = {};
    std::string extra;
    while (!fields.empty()) {
        const FieldForm* form = nullptr;
        for (const auto& f : kFields)
            if (f.letter == fields[0]) form = &f;
        if (!form || fields.size() < static_cast<size_t>(form->width + 1)) break;
        bool present = false;
        long v = 0;
        std::string_view digits = fields.substr(1, static_cast<size_t>(form->width));
        if (!fieldValue(digits, form->letter, present, v)) break;
        auto slot = static_cast<unsigned char>(form->letter);
        have[slot] = present;
        value[slot] = v;
        // Gust, humidity, rain since midnight and the rest have no older column: they stay
        // readable in the comment.
        if (std::string_view("trpb").find(form->letter) == std::string_view::npos && present)
            extra += " " + std::string(fields.substr(0, static_cast<size_t>(form->width + 1)));
        fields.remove_prefix(static_cast<size_t>(form->width + 1));
    }
    char buf[32];
    std::string out = three(direction) + "/" + three(speed) + "/T";
    if (!have[at('t')]) {
        out += "...";
    } else if (value[at('t')] < 0) {
        std::snprintf(buf, sizeof buf, "-%02ld", std::min(-value[at('t')], 99L));
        out += buf;
    } else {
        std::snprintf(buf, sizeof buf, "%03ld", std::min(value[at('t')], 999L));
        out += buf;
    }
    if (have[at('b')]) {
        // The older column keeps the last three digits of tenths of a millibar.
        std::snprintf(buf, sizeof buf, "/B%03ld", value[at('b')] % 1000);
        out += buf;
    }
    // Rain: hundredths of an inch here, tenths in the older columns.
    if (have[at('r')]) {
        std::snprintf(buf, sizeof buf, "/R%02ld", std::min(value[at('r')] / 10, 99L));
        out += buf;
    }
    if (have[at('p')]) {
        std::snprintf(buf, sizeof buf, "/P%02ld", std::min(value[at('p')] / 10, 99L));
        out += buf;
    }
    out += extra;
    if (!fields.empty()) {
        if (fields[0] != ' ') out += ' ';
        out += fields;
    }
    return out;
}

}  // namespace zolt::today
