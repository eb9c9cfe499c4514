#pragma once
// Numbers as the station reads and prints them in its files and screens.
#include <string>
#include <string_view>

namespace zolt {

// The value of a text: the number at its start (leading blanks skipped, optional sign,
// digits, point, digits, optional exponent), 0 when it does not start with one.
double valueOf(std::string_view text);
// The value of a text read where only lo..hi can mean something (a latitude, a colour), moved
// to the nearer end when it lies outside: a file's 1e20 must not overflow a later conversion.
double valueWithin(std::string_view text, double lo, double hi);

// The print form: a blank for a sign when not negative, at most seven significant digits,
// no trailing zeros or bare point, no "0" before the point, one blank after.
//   64 -> " 64 ", -20.5 -> "-20.5 ", 0.5 -> " .5 "
std::string numText(double value);
// The same without the blank after (for texts built up from numbers, "STR$").
std::string strNum(double value);
// The flag form of the files: -1 for on, 0 for off.
inline double flagValue(bool on) {
    return on ? -1.0 : 0.0;
}

// Pads to the next multiple of 14 columns, as printing into a print zone does.
std::string inZone(std::string_view text);
// A format of "#" places with `decimals` of them after a point ("###": width 3, decimals 0;
// "##.##": width 5, decimals 2): right-aligned, and "%" before the whole number when it is
// too wide.
std::string printUsing(double value, int width, int decimals);

// INT(x): the largest integer not above x.
double basicInt(double x);
// To the nearest integer, halves to even (BASIC CINT). Values beyond about 9.2e18 either way
// give that limit, NaN gives 0.
long roundEven(double x);

// Decimal digits of an integer, zero-padded to `width` ("07").
std::string zeroPad(long value, int width);

}  // namespace zolt
