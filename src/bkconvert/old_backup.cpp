#include "bkconvert/old_backup.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace zolt::bkconvert {

namespace {
// Sequential reading as the old program did it: numbers up to the next comma or line end,
// whole lines up to the line end.
class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    std::string line() {
        size_t end = text_.find('\n', pos_);
        std::string_view l = text_.substr(
            std::min(pos_, text_.size()),
            (end == std::string_view::npos ? text_.size() : end) - std::min(pos_, text_.size()));
        pos_ = end == std::string_view::npos ? text_.size() : end + 1;
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        return std::string(l);
    }

    double number() {
        while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
        size_t end = text_.find_first_of(",\n", pos_);
        if (end == std::string_view::npos) end = text_.size();
        std::string field(text_.substr(std::min(pos_, text_.size()), end - std::min(pos_, end)));
        pos_ = end < text_.size() ? end + 1 : text_.size();
        return valueOf(field);
    }

  private:
    static double valueOf(const std::string& s) {
        size_t i = 0;
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
        size_t digits = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
        if (i < s.size() && s[i] == '.') {
            ++i;
            while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
        }
        if (!digits) return 0;
        double v = std::strtod(s.substr(0, i).c_str(), nullptr);
        return std::isfinite(v) ? v : 0;
    }

    std::string_view text_;
    size_t pos_ = 0;
};

long count(double v) {
    return static_cast<long>(std::nearbyint(std::clamp(v, -1e9, 1e9)));
}
}  // namespace

std::string numberForm(double v) {
    float f = static_cast<float>(v);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(f));
    std::string s = buf;
    std::string exp;
    if (auto e = s.find('E'); e != std::string::npos) {
        exp = s.substr(e);
        s.erase(e);
    }
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    if (s.rfind("0.", 0) == 0) s.erase(0, 1);
    if (s.rfind("-0.", 0) == 0) s.erase(1, 1);
    s += exp;
    return (s[0] == '-' ? "" : " ") + s + " ";
}

bool convertOldBackup(std::string_view input, const std::string& fileName, std::string& output,
                      std::string& refusal) {
    Reader in(input);
    long nL = count(in.number()), nP = count(in.number()), nA = count(in.number()),
         nH = count(in.number());
    if (nL > kMaxLatest) {
        refusal = fileName + " has " + std::to_string(nL) + " LATEST lines; at most " +
                  std::to_string(kMaxLatest) + " can be converted";
        return false;
    }
    if (nH > kMaxHourSlots) {
        refusal = fileName + " has " + std::to_string(nH) + " hour slots; at most " +
                  std::to_string(kMaxHourSlots) + " can be converted";
        return false;
    }
    auto tooMany = [&](long n, const char* what) {
        if (n <= kMaxListLines) return false;
        refusal = fileName + " has " + std::to_string(n) + " " + what + " lines; at most " +
                  std::to_string(kMaxListLines) + " can be converted";
        return true;
    };
    if (tooMany(nP, "POSITS") || tooMany(nA, "ALL")) return false;

    std::string out;
    double lat = in.number(), lon = in.number(), range = in.number();
    out += "c," + numberForm(lat) + "," + numberForm(lon) + "," + numberForm(range) + "\r\n";
    std::array<std::string, kMaxLatest + 1> latest;
    for (long j = 1; j <= nL; ++j) {
        latest[j] = in.line();
        out += "l," + latest[j] + "\r\n";
    }
    for (long j = 1; j <= nP; ++j) out += "p," + in.line() + "\r\n";
    for (long j = 1; j <= nA; ++j) out += "a," + in.line() + "\r\n";

    std::vector<std::array<long, kMaxLatest + 1>> heard(kMaxHourSlots + 1);
    for (long k = 1; k <= nH; ++k)
        for (long j = 0; j <= std::max(nL, 0L); ++j) heard[k][j] = count(in.number());

    long nS = count(in.number()), nT = count(in.number());
    in.number();  // the third number has no use here
    if (tooMany(nS, "SEND") || tooMany(nT, "TRAFFIC")) return false;
    for (int j = 1; j <= 23; ++j) out += "r," + in.line() + "\r\n";
    for (long j = 1; j <= nS; ++j) out += "s," + in.line() + "\r\n";
    for (long j = 1; j <= nT; ++j) out += "t," + in.line() + "\r\n";

    for (long j = 0; j <= std::max(nL, 0L); ++j) {
        std::string label = j == 0 ? std::string("TIME      ") : latest[j].substr(0, 10);
        out += "h," + label + ",";
        for (long k = 1; k <= nH; ++k) out += numberForm(static_cast<double>(heard[k][j]));
        out += ", 999\r\n";
    }
    output = std::move(out);
    return true;
}

}  // namespace zolt::bkconvert
