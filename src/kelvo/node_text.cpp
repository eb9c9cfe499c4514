#include "kelvo/node_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zolt::kelvo {

std::string mid(std::string_view s, int pos, int len) {
    if (pos < 1 || len <= 0 || static_cast<size_t>(pos) > s.size()) return {};
    return std::string(s.substr(static_cast<size_t>(pos - 1), static_cast<size_t>(len)));
}

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return out;
}

std::string trimBlanks(std::string_view s) {
    size_t a = s.find_first_not_of(' ');
    if (a == std::string_view::npos) return {};
    size_t b = s.find_last_not_of(' ');
    return std::string(s.substr(a, b - a + 1));
}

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
        v = v * 16 + d;
    }
    return v;
}

long roundEven(double v) {
    return std::lrint(std::nearbyint(v));
}

std::string shortText(double v) {
    if (v == 0) return "0";
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    std::string s(buf, res.ptr);
    if (s.rfind("0.", 0) == 0) s.erase(0, 1);
    if (s.rfind("-0.", 0) == 0) s.erase(1, 1);
    return s;
}

std::string numText(double v) {
    std::string s = shortText(v);
    return (s[0] == '-' ? "" : " ") + s + " ";
}

std::string fmt3(long n) {
    std::string s = std::to_string(n);
    if (s.size() > 3) return "%" + s;
    return std::string(3 - s.size(), ' ') + s;
}

std::string fmt52(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    if (s.size() > 5) return "%" + s;
    return std::string(5 - s.size(), ' ') + s;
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

double valueOf(std::string_view s) {
    size_t from = s.find_first_not_of(' ');
    if (from == std::string_view::npos) return 0;
    size_t n = numberSpan(s, from);
    if (!n) return 0;
    return std::strtod(std::string(s.substr(from, n)).c_str(), nullptr);
}

bool parseInteger(std::string_view s, int& out) {
    std::string t = trimBlanks(s);
    if (t.empty()) {
        out = 0;
        return true;
    }
    if (numberSpan(t, 0) != t.size()) return false;
    double v = std::nearbyint(std::strtod(t.c_str(), nullptr));
    if (v < -32768 || v > 32767) return false;
    out = static_cast<int>(v);
    return true;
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

std::vector<std::string> splitQuoted(std::string_view line) {
    std::vector<std::string> out;
    size_t i = 0;
    while (true) {
        while (i < line.size() && line[i] == ' ') ++i;
        std::string value;
        if (i < line.size() && line[i] == '"') {
            size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) close = line.size();
            value = std::string(line.substr(i + 1, close - i - 1));
            i = close + 1;
            size_t comma = line.find(',', std::min(i, line.size()));
            i = comma == std::string_view::npos ? line.size() : comma;
        } else {
            size_t comma = line.find(',', i);
            size_t end = comma == std::string_view::npos ? line.size() : comma;
            value = trimBlanks(line.substr(std::min(i, line.size()), end - std::min(i, end)));
            i = end;
        }
        out.push_back(value);
        if (i >= line.size()) break;
        ++i;  // the comma
    }
    return out;
}

}  // namespace zolt::kelvo
