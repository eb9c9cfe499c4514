#pragma once
// A station whose TNC port records every write with the clock reading it happened at.
#include <functional>
#include <string>
#include <vector>

#include "forms/text.h"
#include "platform/serial.h"
#include "station/station.h"
#include "support/test_station.h"
#include "tnc/transmit.h"

namespace zolt::testing {

class TimedSerial : public platform::SerialPort {
  public:
    explicit TimedSerial(platform::Clock& clock) : clock_(clock) {}
    struct Write {
        double time;
        std::string text;
    };
    std::vector<Write> writes;
    std::string incoming;
    // Text the TNC prints when the host writes something starting with the key.
    std::vector<std::pair<std::string, std::string>> replies;
    std::string describe() const override { return "timed"; }

    // Runs `action` once, at the first read from the port after a write beginning with
    // `after`. Keys typed this way arrive only when the program is ready for them (a queued
    // key keeps the test clock from moving through the program's waits).
    void whenReadAfter(std::string after, std::function<void()> action) {
        armAfter_ = std::move(after);
        action_ = std::move(action);
    }

    // Everything written, in order.
    std::string all() const {
        std::string out;
        for (const auto& w : writes) out += w.text;
        return out;
    }
    // The times of the writes equal to `text`.
    std::vector<double> timesOf(const std::string& text) const {
        std::vector<double> t;
        for (const auto& w : writes)
            if (w.text == text) t.push_back(w.time);
        return t;
    }

  protected:
    bool doOpen(int) override { return true; }
    bool fill(std::string& rx) override {
        if (armed_) {
            armed_ = false;
            std::exchange(action_, {})();
        }
        rx += std::exchange(incoming, {});
        return true;
    }
    bool doWrite(std::string_view text) override {
        writes.push_back({clock_.now(), std::string(text)});
        if (action_ && !armAfter_.empty() && text.substr(0, armAfter_.size()) == armAfter_)
            armed_ = true;
        for (const auto& [key, reply] : replies)
            if (text.substr(0, key.size()) == key) incoming += reply;
        return true;
    }

  private:
    platform::Clock& clock_;
    std::string armAfter_;
    std::function<void()> action_;
    bool armed_ = false;
};

// A station with its own line set up as "N0ME" and a recording TNC on COM1.
struct TncFixture {
    TestStation ts;
    TimedSerial* tnc;
    Station& s = ts.st();

    TncFixture() {
        auto port = std::make_unique<TimedSerial>(ts.clock());
        tnc = port.get();
        ts.io().setCom(1, std::move(port));
        tnc->open(9600);
        s.cfg.myCall = "N0ME     ";
        refreshStamps(s);
        s.tab.PositList[0] = padTo("N0ME      201200 @201200/4903.50N/07201.75W-000/000Home", 80);
        s.tab.LatestList[0] = padTo("N0ME      201200 @201200/ZOLT 6.0 on line.", 120);
    }
};

}  // namespace zolt::testing
