#include "bkconvert/old_backup.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "forms/fields.h"
#include "forms/number_form.h"

namespace zolt::bkconvert {

namespace {
long count(double v) {
    return static_cast<long>(std::nearbyint(std::clamp(v, -1e9, 1e9)));
}

// The numbers of backup files are single-precision values in the print form.
std::string numberForm(double v) {
    return numText(static_cast<float>(v));
}
}  // namespace

bool convertOldBackup(std::string_view input, const std::string& fileName, std::string& output,
                      std::string& refusal) {
    // Numbers up to the next comma or line end, whole lines up to the line end.
    FieldReader in(input);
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
        // The station reads the label up to its first comma: a comma in a callsign would
        // shift the counts after it.
        std::replace(label.begin(), label.end(), ',', ' ');
        out += "h," + label + ",";
        for (long k = 1; k <= nH; ++k) out += numberForm(static_cast<double>(heard[k][j]));
        out += ", 999\r\n";
    }
    output = std::move(out);
    return true;
}

}  // namespace zolt::bkconvert
