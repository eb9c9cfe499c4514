#pragma once
// What the built-in TNC transmits into and hears from: a real radio behind a KISS link, or
// the simulator's shared channel.
#include <limits>
#include <string>

#include "ax25/ax25.h"
#include "kisstnc/frame.h"
#include "platform/clock.h"

namespace zolt::kisstnc {

class Tnc;

constexpr double kNever = std::numeric_limits<double>::infinity();

// Real seconds until `due`, a wall time of the program's clock (kNever stays kNever). Past
// due, the device moves when its port is read: looked at again shortly.
inline double realSecondsUntil(double due, platform::Clock& clock) {
    if (due == kNever) return due;
    double rate = clock.rate();
    double left = rate > 0 ? (due - clock.wallTime()) / rate : 0;
    return left > 0 ? left : 0.05;
}

class Radio {
  public:
    virtual ~Radio() = default;
    virtual double now() const = 0;      // program wall time
    virtual double dayTime() const = 0;  // seconds since midnight
    virtual void attach(Tnc* tnc) = 0;
    virtual void detach(Tnc* tnc) = 0;
    // Puts a frame on the air; `from` does not hear it.
    virtual void transmit(Frame f, Tnc* from) = 0;
    // Runs whatever is due.
    virtual void poll() = 0;
    // A TNC's host has set it up (its first converse).
    virtual void hostReady() {}
    // A frame of a connection, for the radio's log.
    virtual void logConnected(Frame f) {}
    // The TNC with this call on the same radio, for connections; null when there is none.
    virtual Tnc* findTnc(const std::string& call) const = 0;
    // What the TNC answers to a connect request when this radio cannot hold a connection;
    // null when it can.
    virtual const char* connectRefusal() const { return nullptr; }
    // Radios that carry AX.25 frames hold connections through the TNC's link state machine.
    virtual bool holdsLinks() const { return false; }
    // Puts a frame of a connection on the air; `from` does not hear it.
    virtual void transmitLink(const ax25::Frame& f, Tnc* from) {}
    // A number setting the TNC took (TXDELAY, PERSIST, SLOTTIME), for radios that need it.
    virtual void settingChanged(const std::string& name, int value) {}
};

}  // namespace zolt::kisstnc
