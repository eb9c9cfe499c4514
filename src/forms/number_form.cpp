#include "forms/number_form.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "forms/text.h"

namespace zolt {

namespace {
// The value of a text with an exponent, or with more digits than a double holds exactly.
double slowValueOf(std::string_view text, size_t i) {
    std::string num;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) num += text[i++];
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') num += text[i++];
    if (i < text.size() && text[i] == '.') {
        num += text[i++];
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') num += text[i++];
    }
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        size_t j = i + 1;
        std::string ex = "e";
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ex += text[j++];
        bool exDigits = false;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9' && ex.size() < 6) {
            ex += text[j++];
            exDigits = true;
        }
        if (exDigits) num += ex;
    }
    double v = std::strtod(num.c_str(), nullptr);
    return std::isfinite(v) ? v : 0;
}
}  // namespace

double valueOf(std::string_view text) {
    const char* p = text.data();
    const size_t n = text.size();
    size_t i = 0;
    while (i < n && (p[i] == ' ' || p[i] == '\t')) ++i;
    const size_t start = i;
    bool negative = false;
    if (i < n && (p[i] == '+' || p[i] == '-')) negative = p[i++] == '-';
    // Digits and decimals as one whole number over a power of ten: with at most 15 digits
    // both are exact, so one division rounds just as reading the decimal text does. (With
    // more the slow reading takes over, so the whole number may run past them unchecked.)
    uint64_t whole = 0;
    const size_t intFrom = i;
    for (unsigned d; i < n && (d = static_cast<unsigned char>(p[i]) - unsigned{'0'}) <= 9; ++i)
        whole = whole * 10 + d;
    size_t digits = i - intFrom, decimals = 0;
    if (i < n && p[i] == '.') {
        const size_t fracFrom = ++i;
        for (unsigned d; i < n && (d = static_cast<unsigned char>(p[i]) - unsigned{'0'}) <= 9; ++i)
            whole = whole * 10 + d;
        decimals = i - fracFrom;
        digits += decimals;
    }
    if (digits == 0) return 0;
    bool exponent = i < n && (p[i] == 'E' || p[i] == 'e' || p[i] == 'D' || p[i] == 'd');
    if (exponent || digits > 15) return slowValueOf(text, start);
    static constexpr double kTens[16] = {1,   1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    double v = static_cast<double>(whole) / kTens[decimals];
    return negative ? -v : v;
}

std::string strNum(double value) {
    if (!std::isfinite(value)) value = 0;
    // Seven significant digits, as a single-precision number prints.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.7G", value);
    std::string s = buf;
    std::string exp;
    if (auto e = s.find('E'); e != std::string::npos) {
        exp = s.substr(e);
        s.erase(e);
    }
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    bool negative = !s.empty() && s[0] == '-';
    if (negative) s.erase(0, 1);
    if (s.size() > 1 && s[0] == '0' && s[1] == '.') s.erase(0, 1);
    if (s.empty() || s == "0") {
        s = "0";
        negative = false;
    }
    if (!exp.empty()) {
        // "1.5E+08" prints as "1.5E+08"; keep the exponent with at least two digits.
        s += exp;
    }
    return (negative ? "-" : " ") + s;
}

double valueWithin(std::string_view text, double lo, double hi) {
    return std::clamp(valueOf(text), lo, hi);
}

std::string numText(double value) {
    return strNum(value) + " ";
}

std::string inZone(std::string_view text) {
    std::string s(text);
    size_t width = ((s.size() + 13) / 14) * 14;
    if (width == 0) width = 14;
    s.resize(width, ' ');
    return s;
}

std::string printUsing(double value, int width, int decimals) {
    if (!std::isfinite(value)) value = 0;
    char buf[400];  // room for the largest double in full
    std::snprintf(buf, sizeof buf, "%.*f", std::clamp(decimals, 0, 20), value);
    std::string s = buf;
    if (static_cast<int>(s.size()) > width) return "%" + s;
    return spaces(width - static_cast<int>(s.size())) + s;
}

double basicInt(double x) {
    return std::floor(x);
}

long roundEven(double x) {
    // Past what a long holds the nearest one is taken, as nothing the station counts goes
    // near it; a conversion of such a value would be undefined.
    constexpr double kLimit = 9.2e18;
    if (!(x > -kLimit)) return std::isnan(x) ? 0 : -static_cast<long>(kLimit);
    if (x > kLimit) return static_cast<long>(kLimit);
    return static_cast<long>(std::nearbyint(x));
}

std::string zeroPad(long value, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*ld", width, value);
    return buf;
}

}  // namespace zolt
