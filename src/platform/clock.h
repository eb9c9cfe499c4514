#pragma once
// The program's clock. Everything that waits or stamps reads this, never the OS clock,
// so a test can set the time and a demo can run it faster.
#include <cstdint>
#include <memory>
#include <string>

namespace zolt::platform {

struct CivilTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int weekday = 4;  // 0 = Sunday
};

class Clock {
  public:
    virtual ~Clock() = default;
    // Program wall time in seconds since 1970-01-01 00:00:00 of the local calendar.
    virtual double wallTime() = 0;
    // Sets the time of day on the program's own clock; the date is kept.
    virtual void setTimeOfDay(double secondsSinceMidnight) = 0;
    // Program seconds per real second (1 normally; more for a fast demo, 0 for a test clock).
    virtual double rate() const = 0;
    // Lets program time pass while the program has nothing to do. A real clock sleeps;
    // a test clock simply moves on.
    virtual void idle(double seconds) = 0;

    double now();  // seconds since midnight, with fractions
    CivilTime civil();
    std::string date();  // "MM-DD-YYYY"
    std::string time();  // "HH:MM:SS"
};

CivilTime civilFromWall(double wall);
double wallFromCivil(const CivilTime& t);
// Parses "YYYY-MM-DD HH:MM:SS" of a real date from kFirstYear to kLastYear (what a PC clock
// holds and the four-digit years of the files); false when malformed.
bool parseClockStart(const std::string& text, double& wall);
constexpr int kFirstYear = 1980, kLastYear = 2099;
// The message for a --clock-start that parseClockStart refuses.
std::string clockStartError();
// The --clock-rate value: above 0 and at most kMaxClockRate. False with `why` naming the limit.
constexpr double kMaxClockRate = 10000;
bool parseClockRate(const std::string& text, double& rate, std::string& why);

// Real time from the system clock, optionally started at another moment and run faster.
class SystemClock : public Clock {
  public:
    SystemClock();
    SystemClock(double startWall, double rate);
    double wallTime() override;
    void setTimeOfDay(double secondsSinceMidnight) override;
    double rate() const override { return rate_; }
    void idle(double seconds) override;

  private:
    double realNow() const;
    double realStart_;
    double wallStart_;
    double rate_;
};

// The clock the command line asks for: --clock-start (empty: now) and --clock-rate. Null with
// `why` set when the start is malformed.
std::unique_ptr<SystemClock> makeProgramClock(const std::string& clockStart, double rate,
                                              std::string& why);

// A clock for tests: it stands still until told to move, and idling moves it.
class ManualClock : public Clock {
  public:
    explicit ManualClock(double wall = 0) : wall_(wall) {}
    double wallTime() override { return wall_; }
    void setTimeOfDay(double secondsSinceMidnight) override;
    double rate() const override { return 0; }
    void idle(double seconds) override { wall_ += seconds; }
    void set(double wall) { wall_ = wall; }
    void setCivil(int year, int month, int day, int hour, int minute, double second);
    void advance(double seconds) { wall_ += seconds; }

  private:
    double wall_;
};

}  // namespace zolt::platform
