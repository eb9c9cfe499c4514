#pragma once
// A KISS port on the simulated channel for one host (a station or modem client of tncsim):
// the frames the host sends go on the air, and every frame on the air goes to the host, the
// way a software modem serves KISS over TCP.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kisstnc/kiss_frames.h"
#include "sim/channel.h"

namespace zolt::tncsim {

using kisstnc::KissReceiver;
using kisstnc::KissStats;

class KissPort : public Source {
  public:
    explicit KissPort(int port = 0) : port_(port), rx_(port) {}

    // Bytes from the host; its frames go on the air at the channel's next poll.
    void fromHost(std::string_view bytes);
    // Bytes for the host.
    std::string takeToHost() { return std::exchange(toHost_, {}); }
    KissStats stats() const { return rx_.stats(); }
    // Called with "TXDELAY 30", "PERSIST 63", "SLOTTIME 10" and the like as the host sets them.
    std::function<void(const std::string&)> onParameter;

    void tick(Channel& ch, double now) override;
    double nextDue() const override { return queued_.empty() ? kNever : 0; }
    void hear(const Frame& f, double now) override;
    bool carriesLinks() const override { return true; }

  private:
    int port_;
    KissReceiver rx_;
    std::vector<Frame> queued_;
    std::string toHost_;
};

}  // namespace zolt::tncsim
