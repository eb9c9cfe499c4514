/*
 * Checks coordinates by their fixed columns in a position line, counted from 1, and cuts raw input
 * to one line.
 */
#include "fuzz/sensor_checks.h"

#include "forms/number_form.h"
#include "forms/text.h"
#include "fuzz/fuzz_target.h"

namespace zolt::fuzz {

namespace {
bool digits(std::string_view t) {
    for (char c : t)
        if (c < '0' || c > '9') return false;
    // An empty slice fails, so a field with no characters cannot pass for digits.
    return !t.empty();
}
}  // namespace

void requireFixPosition(const std::string& l) {
    require(digits(cols(l, 26, 29)) && cols(l, 30, 30) == "." && digits(cols(l, 31, 32)),
            "a stored latitude of DDMM.mm");
    // For 3858.80N, columns 28 to 32 hold 58.80, which passes; 60.00 would fail.
    require(valueOf(cols(l, 28, 32)) < 60 && (mid(l, 33, 1) == "N" || mid(l, 33, 1) == "S"),
            "latitude minutes below 60, N or S");
    require(digits(cols(l, 35, 39)) && cols(l, 40, 40) == "." && digits(cols(l, 41, 42)),
            "a stored longitude of DDDMM.mm");
    require(valueOf(cols(l, 38, 42)) < 60 && (mid(l, 43, 1) == "E" || mid(l, 43, 1) == "W"),
            "longitude minutes below 60, E or W");
}

std::string oneLine(std::string_view in) {
    // Without a line end, npos makes substr take everything.
    return std::string(in.substr(0, in.find_first_of("\r\n")));
}

}  // namespace zolt::fuzz
