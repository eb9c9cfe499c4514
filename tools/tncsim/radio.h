#pragma once
// What a simulated TNC transmits into and hears from: the shared simulated channel, or a real
// radio behind a KISS link.
#include <string>

#include "ax25/ax25.h"
#include "tncsim/frame.h"

namespace zolt::tncsim {

class SimTnc;

class Radio {
  public:
    virtual ~Radio() = default;
    virtual double now() const = 0;      // program wall time
    virtual double dayTime() const = 0;  // seconds since midnight
    virtual void attach(SimTnc* tnc) = 0;
    virtual void detach(SimTnc* tnc) = 0;
    // Puts a frame on the air; `from` does not hear it.
    virtual void transmit(Frame f, SimTnc* from) = 0;
    // Runs whatever is due.
    virtual void poll() = 0;
    // A TNC's host has set it up (its first converse).
    virtual void hostReady() {}
    // A frame of a connection, for the radio's log.
    virtual void logConnected(Frame f) {}
    // The TNC with this call on the same radio, for connections; null when there is none.
    virtual SimTnc* findTnc(const std::string& call) const = 0;
    // What the TNC answers to a connect request when this radio cannot hold a connection;
    // null when it can.
    virtual const char* connectRefusal() const { return nullptr; }
    // Radios that carry AX.25 frames hold connections through the TNC's link state machine.
    virtual bool holdsLinks() const { return false; }
    virtual void transmitLink(const ax25::Frame& f) {}
    // A number setting the TNC took (TXDELAY, PERSIST, SLOTTIME), for radios that need it.
    virtual void settingChanged(const std::string& name, int value) {}
};

}  // namespace zolt::tncsim
