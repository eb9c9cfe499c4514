/*
 * Turns seconds into calendar fields and back, checks the clock options of the command line, and
 * implements the real and the manual clock. Wall time is a count of local seconds since 1970 with
 * the zone offset already added, so the calendar arithmetic needs no time zone. The shared Clock
 * methods derive date, time and seconds since midnight from the virtual wallTime(). SystemClock
 * computes that from a pair of starting points and a rate, while ManualClock just stores it.
 */
#include "platform/clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "forms/clock_text.h"

namespace zolt::platform {

namespace {
// Days from civil date, proleptic Gregorian (Howard Hinnant's algorithm).
long long daysFromCivil(int y, int m, int d) {
    // Years are counted from March, which puts the leap day last: January and February belong to
    // the year before.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // The fraction gives the days before a month counted from March; April is 1, so 155 / 5 = 31.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Shifts day 0 to 1970-01-01: that date gives era 4 and doe 135080, and 584388 + 135080 -
    // 719468 = 0.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// The month must already be 1 to 12, as it indexes the table.
int daysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}
}  // namespace

CivilTime civilFromWall(double wall) {
    long long secs = static_cast<long long>(std::floor(wall));
    // Rounds down before 1970 too, so rem stays 0 to 86399: -1 second is day -1 with rem 86399,
    // 23:59:59.
    long long days = secs >= 0 ? secs / 86400 : -((-secs + 86399) / 86400);
    long long rem = secs - days * 86400;
    CivilTime t;
    t.hour = static_cast<int>(rem / 3600);
    t.minute = static_cast<int>(rem % 3600 / 60);
    t.second = static_cast<int>(rem % 60);
    // Adding 11 keeps the sum positive when days % 7 is negative; day 0 gives 4.
    t.weekday = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    long long z = days + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing. The last term matters on the era's final day:
    // 146096 gives 145999 / 365 = 399, where 146000 would give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2));
    return t;
}

double wallFromCivil(const CivilTime& t) {
    return static_cast<double>(daysFromCivil(t.year, t.month, t.day)) * 86400.0 + t.hour * 3600.0 +
           t.minute * 60.0 + t.second;
}

bool parseClockStart(const std::string& text, double& wall) {
    CivilTime t;
    char tail = 0;
    // The %c catches trailing text: a seventh conversion makes n 7 and the value is refused.
    int n = std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d%c", &t.year, &t.month, &t.day, &t.hour,
                        &t.minute, &t.second, &tail);
    // The month is tested before daysInMonth uses it. On failure wall keeps its old value.
    if (n != 6 || t.year < kFirstYear || t.year > kLastYear || t.month < 1 || t.month > 12 ||
        t.day < 1 || t.day > daysInMonth(t.year, t.month) || t.hour < 0 || t.hour > 23 ||
        t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59)
        return false;
    wall = wallFromCivil(t);
    return true;
}

std::string clockStartError() {
    return "--clock-start takes \"YYYY-MM-DD HH:MM:SS\", a date from " +
           std::to_string(kFirstYear) + " to " + std::to_string(kLastYear);
}

bool parseClockRate(const std::string& text, double& rate, std::string& why) {
    char* end = nullptr;
    double r = std::strtod(text.c_str(), &end);
    // Written as !(r > 0) so that NaN is refused as well; *end refuses a number with text after
    // it, such as "2x".
    if (text.empty() || *end != '\0' || !(r > 0) || r > kMaxClockRate) {
        why = "--clock-rate needs a number above 0 and at most " +
              std::to_string(static_cast<int>(kMaxClockRate));
        return false;
    }
    rate = r;
    return true;
}

double Clock::now() {
    double w = wallTime();
    double day = std::floor(w / 86400.0) * 86400.0;
    return w - day;
}

CivilTime Clock::civil() {
    return civilFromWall(wallTime());
}

std::string Clock::date() {
    CivilTime t = civil();
    return dateText(t.month, t.day, t.year);
}

std::string Clock::time() {
    CivilTime t = civil();
    return timeText(t.hour, t.minute, t.second);
}

namespace {
// Adds the zone's offset from UTC, daylight saving included, and keeps the fraction of a second.
double systemLocalWall() {
    auto now = std::chrono::system_clock::now();
    double unix = std::chrono::duration<double>(now.time_since_epoch()).count();
    std::time_t secs = static_cast<std::time_t>(unix);
    std::tm local{};
    localtime_r(&secs, &local);
    return unix + static_cast<double>(local.tm_gmtoff);
}
}  // namespace

SystemClock::SystemClock() : realStart_(realNow()), wallStart_(systemLocalWall()), rate_(1) {}

// A rate of zero or less becomes 1, since idle() divides by it.
SystemClock::SystemClock(double startWall, double rate)
    : realStart_(realNow()), wallStart_(startWall), rate_(rate > 0 ? rate : 1) {}

// The steady clock never jumps, so setting the computer's clock does not disturb program time.
double SystemClock::realNow() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double SystemClock::wallTime() {
    return wallStart_ + (realNow() - realStart_) * rate_;
}

void SystemClock::setTimeOfDay(double secondsSinceMidnight) {
    double w = wallTime();
    double day = std::floor(w / 86400.0) * 86400.0;
    // Only the wall starting point moves: setting 12:00 at 10:00 adds 7200 seconds and the rate
    // goes on as before.
    wallStart_ += day + secondsSinceMidnight - w;
}

void SystemClock::idle(double seconds) {
    if (seconds <= 0) return;
    // Program seconds become real ones: at rate 10, idle(5) sleeps half a second.
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds / rate_));
}

std::unique_ptr<SystemClock> makeProgramClock(const std::string& clockStart, double rate,
                                              std::string& why) {
    if (clockStart.empty()) {
        if (rate == 1) return std::make_unique<SystemClock>();
        // The temporary clock only supplies the current local time as the starting point.
        return std::make_unique<SystemClock>(SystemClock().wallTime(), rate);
    }
    double start = 0;
    if (!parseClockStart(clockStart, start)) {
        why = clockStartError();
        return nullptr;
    }
    return std::make_unique<SystemClock>(start, rate);
}

void ManualClock::setTimeOfDay(double secondsSinceMidnight) {
    double day = std::floor(wall_ / 86400.0) * 86400.0;
    wall_ = day + secondsSinceMidnight;
}

void ManualClock::setCivil(int year, int month, int day, int hour, int minute, double second) {
    CivilTime t{year, month, day, hour, minute, 0, 0};
    // The seconds are added afterwards because CivilTime holds whole ones and would lose the
    // fraction.
    wall_ = wallFromCivil(t) + second;
}

}  // namespace zolt::platform
