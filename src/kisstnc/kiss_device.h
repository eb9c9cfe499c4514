#pragma once
// A KISS TNC or software modem as a serial device kind: the program talks the TNC-2 text
// language to a TNC command interpreter here, whose radio is the KISS link.
//   kiss:tcp:HOST:PORT[,OPTION...]       a software modem or network TNC (port 8001 as a rule)
//   kiss:/dev/ttyUSB0[@BAUD][,OPTION...]  a KISS TNC on a serial line (BAUD: its KISS speed)
// Options:
//   port=N       the TNC port (0-15) frames are taken from and sent to; 0 by default
//   txdelay=N    keying delay in 10 ms units (30), sent at every (re)connection
//   persist=N    persistence 0-255 (63), sent the same way
//   slottime=N   slot time in 10 ms units (10), sent the same way
//   call=CALL    MYCALL before the program sets one
//   dest=CALL    unproto destination before the program sets one (CQ)
//   via=D1+D2    unproto digipeaters before the program sets them
//   aea          AEA monitor format
// Connections ("C CALL [VIA A,B]") are AX.25 version 2.0 links held by the TNC itself, with
// FRACK, RETRY, CHECK, MAXFRAME, PACLEN and CONOK as a TNC-2 takes them.
// With DIGIPEAT on it relays every frame whose next hop is its call or alias, byte for byte
// but for that hop's has-been-repeated bit, one at a time as the air takes them; a burst
// beyond a short queue is dropped and counted.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "kisstnc/kiss_frames.h"
#include "kisstnc/radio.h"
#include "kisstnc/tnc.h"
#include "platform/clock.h"
#include "platform/serial.h"

namespace zolt::kisstnc {

struct KissOptions {
    std::string device;  // "tcp:HOST:PORT" or a terminal path
    int baud = 0;        // 0: the rate the program opens the port at
    int port = 0;
    int txDelay = 30, persistence = 63, slotTime = 10;
    std::string call = "NOCALL";
    std::string dest;
    std::vector<std::string> via;
    bool aea = false;
};

// False, with the reason, for a device or an option it does not know or a bad value.
bool parseKissOptions(const std::string& text, KissOptions& opt, std::string& why);

class KissCodec : public platform::LinkCodec, private Radio {
  public:
    KissCodec(platform::Clock& clock, const KissOptions& opt);
    ~KissCodec() override;
    Tnc& tnc() { return *tnc_; }
    KissStats stats() const { return rx_.stats(); }
    uint64_t digipeated() const { return digipeated_; }
    // Relays dropped because the queue was full.
    uint64_t relaysDropped() const { return relaysDropped_; }
    static constexpr size_t kRelayQueue = 8;
    // The air rate relays are paced at, bits a second, after each keying delay.
    static constexpr double kAirBitsPerSecond = 1200;

    std::string prefix() const override { return "kiss:"; }
    void opened(Out& out) override;
    void fromDevice(std::string_view bytes, Out& out) override;
    void fromProgram(std::string_view text, Out& out) override;
    void poll(Out& out) override;
    double pollDueIn(platform::Clock& clock) const override;

  private:
    // The radio side of the TNC.
    double now() const override { return clock_.wallTime(); }
    double dayTime() const override { return clock_.now(); }
    void attach(Tnc*) override {}
    void detach(Tnc*) override {}
    void transmit(Frame f, Tnc* from) override;
    void poll() override;
    Tnc* findTnc(const std::string&) const override { return nullptr; }
    bool holdsLinks() const override { return true; }
    void transmitLink(const ax25::Frame& f, Tnc* from) override;
    void settingChanged(const std::string& name, int value) override;

    void relay(const ax25::Frame& f, std::string_view bytes);
    void releaseRelay();
    void collect(Out& out);

    platform::Clock& clock_;
    KissOptions opt_;
    KissReceiver rx_;
    std::string toDevice_;
    std::unique_ptr<Tnc> tnc_;
    struct Relayed {
        double time;
        std::string key;
    };
    std::deque<Relayed> relayed_;
    std::deque<std::string> relayQueue_;  // AX.25 bytes waiting for the air
    double airFreeAt_ = 0;                // program wall time the last relay is off the air
    uint64_t digipeated_ = 0, relaysDropped_ = 0;
};

// Builds the device for the text after "kiss:"; null, with the reason, when it is wrong.
std::unique_ptr<platform::SerialPort> makeKissDevice(platform::Clock& clock,
                                                     const std::string& options, std::string& why);

// The device kind "kiss"; the clock must outlive every device made.
void registerKissDevice(platform::Clock& clock);

}  // namespace zolt::kisstnc
