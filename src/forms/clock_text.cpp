/*
 * Builds fixed-width date and time texts from zero-padded numbers; zeroPad never cuts, so an
 * oversized value lengthens the text.
 */
#include "forms/clock_text.h"

#include "forms/number_form.h"

namespace zolt {

std::string dateText(int month, int day, int year) {
    return zeroPad(month, 2) + "-" + zeroPad(day, 2) + "-" + zeroPad(year, 4);
}

std::string timeText(int hour, int minute, int second) {
    return zeroPad(hour, 2) + ":" + zeroPad(minute, 2) + ":" + zeroPad(second, 2);
}

// Day 7 at 9:05 gives "070905".
std::string dayHourMinText(int day, int hour, int minute) {
    return zeroPad(day, 2) + zeroPad(hour, 2) + zeroPad(minute, 2);
}

}  // namespace zolt
