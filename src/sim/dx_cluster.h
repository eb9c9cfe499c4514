#pragma once
// A DX cluster node on the channel, as a station in DX cluster mode hears it: the node sends
// every spot, announcement and weather line to each of its connected users in turn, answers a
// user's SHOW/USER and mail listing, and passes talk between users. Lines are in the forms
// clusters print them:
//   DX de KD9XYZ:    14025.0  JA1XXA       CW 599 strong signal           1830Z
//   To All de N0ABC: Ten meters open to Europe
//   WWV de N0WWV <18>:   SFI=150, A=5, K=1, No Storms -> No Storms
//   N0ABC de KD9XYZ: see you on 20 meters
//   User  callsign:N0ABC
//   Location:      38 58 N 076 29 W
//   4711    1520      ALL       KD9XYZ 12-20 1830Z QSL routes for the Pacific
#include <random>
#include <string>
#include <vector>

#include "sim/channel.h"

namespace zolt::tncsim {

struct DxSpot {
    std::string spotter, kHz, call, comment;
};

class DxClusterScenario : public Source {
  public:
    explicit DxClusterScenario(unsigned seed = 1);

    void tick(Channel& ch, double now) override;
    double nextDue() const override;

    static constexpr const char* kNode = "N0DXC-1";
    // The users the node sends to, in this order.
    static const std::vector<std::string>& users();
    // The spots it sends, in this order, over and over.
    static const std::vector<DxSpot>& spots();
    // A spot line for a spot at a time of day.
    static std::string spotLine(const DxSpot& spot, int hour, int minute);

  private:
    void toEveryUser(double at, const std::string& info);
    void toOneUser(double at, const std::string& user, const std::string& info);

    std::vector<LaterFrame> later_;
    std::mt19937 rng_;
    bool started_ = false;
    double nextSpot_ = 0, nextNews_ = 0;
    size_t spotIndex_ = 0, newsIndex_ = 0;
};

}  // namespace zolt::tncsim
