#pragma once
// One simulated radio channel: every frame a TNC or a traffic source transmits is heard by
// every other TNC on it, and the channel's digipeaters relay frames addressed through them.
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "kisstnc/frame.h"
#include "kisstnc/radio.h"
#include "platform/clock.h"

namespace zolt::tncsim {

class Channel;

// The simulator speaks the built-in TNC's vocabulary.
using kisstnc::Frame;
using kisstnc::Hop;
using kisstnc::kMaxHops;
using kisstnc::kNever;
using kisstnc::monitorHeader;
using kisstnc::monitorInfo;
using kisstnc::monitorLine;
using kisstnc::normalCall;
using kisstnc::parseMonitorLine;
using kisstnc::Radio;
using kisstnc::realSecondsUntil;
using kisstnc::Tnc;

// Traffic that is not a TNC: a replayed capture, the demo scenario.
class Source {
  public:
    virtual ~Source() = default;
    // Transmits whatever is due by `now` (program wall time).
    virtual void tick(Channel& ch, double now) = 0;
    // Wall time of the next thing it will do, or kNever.
    virtual double nextDue() const = 0;
    virtual void hear(const Frame& f, double now) {}
    // A host has finished setting its TNC up (its first converse); `now` is program wall time.
    virtual void hostReady(double now) {}
    // Hears the frames of connections too (a KISS port); the others hear UI frames only.
    virtual bool carriesLinks() const { return false; }
};

struct Digipeater {
    std::string call;
    std::vector<std::string> aliases;  // "RELAY", "WIDE"
};

struct LoggedFrame {
    double wall = 0;  // program wall time it went on the air
    Frame frame;
    // An information frame of a connection: on the air like any other, but only the two
    // TNCs of the connection take it.
    bool connected = false;
};

// A frame that goes on the air at a given program wall time.
struct LaterFrame {
    double due;
    Frame frame;
};

class Channel : public Radio {
  public:
    // Without a clock the channel's time stands at 0 and relays happen at the next poll.
    explicit Channel(platform::Clock* clock = nullptr);
    ~Channel() override;
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    double now() const override;      // program wall time
    double dayTime() const override;  // seconds since midnight

    void addDigipeater(Digipeater d);
    // A local RELAY/WIDE digipeater and a wide-area WIDE one.
    void addStandardDigipeaters();
    const std::vector<Digipeater>& digipeaters() const { return digis_; }
    Source* addSource(std::unique_ptr<Source> src);
    void removeSource(Source* src);

    // Puts a frame on the air; `from` (null for a source) does not hear it.
    void transmit(Frame f, Tnc* from = nullptr) override;
    // The TNCs on the channel hold connections over the air when a KISS host is there to
    // call or be called.
    bool holdsLinks() const override;
    void transmitLink(const ax25::Frame& f, Tnc* from) override;
    // A frame from a source (a KISS host), which does not hear it.
    void transmitFrom(Frame f, Source* from);
    // A frame of a connection, from `f.source` to `f.dest`: logged, not heard by the others.
    void logConnected(Frame f) override;
    // Puts on the air, in order, the frames whose time has come; the others stay.
    void transmitDue(std::vector<LaterFrame>& later, double now);
    // Runs everything due: sources, relays, TNC beacons.
    void poll() override;
    // Tells the sources that a host has set its TNC up.
    void hostReady() override;
    double nextDue() const;

    // The most recent frames on the air, oldest first.
    const std::deque<LoggedFrame>& log() const { return log_; }
    std::function<void(const LoggedFrame&)> onFrame;

    double relayDelay = 0.6;  // seconds a digipeater takes to relay
    // Relays one digipeater holds at most; a burst beyond is dropped and counted.
    static constexpr size_t kRelayQueue = 8;
    uint64_t relaysDropped() const { return relaysDropped_; }
    size_t logLimit = 10000;

    // Loses this percentage of the frames put on the air (relays too), drawn from a generator
    // started at `seed` so that a run can be repeated; nobody hears a lost frame.
    void setLoss(double percent, uint32_t seed);
    uint64_t lost() const { return lost_; }

    // The TNC link layer: TNCs find each other by call.
    void attach(Tnc* tnc) override;
    void detach(Tnc* tnc) override;
    Tnc* findTnc(const std::string& call) const override;

  private:
    struct Pending {
        double due;
        Frame frame;
        Tnc* relayer;  // null for a channel digipeater
        std::vector<std::string> relayedBy;
    };
    void scheduleRelay(const Frame& f, std::vector<std::string> relayedBy);
    // False when the frame was lost on the way.
    bool deliver(const Frame& f, Tnc* skip, Source* skipSource = nullptr);

    platform::Clock* clock_;
    std::vector<Digipeater> digis_;
    std::vector<std::unique_ptr<Source>> sources_;
    std::vector<Tnc*> tncs_;
    std::vector<Pending> pending_;
    std::deque<LoggedFrame> log_;
    bool polling_ = false;
    uint64_t relaysDropped_ = 0;
    double lossPercent_ = 0;
    std::mt19937 lossDraw_;
    uint64_t lost_ = 0;
};

}  // namespace zolt::tncsim
