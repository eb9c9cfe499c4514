#pragma once
// The demo traffic around the home area (about 38.98 N, 76.48 W): moving stations with
// time-stamped reports along roads and the bay, fixed stations, weather stations, digipeater
// identifications, status beacons, now and then a message, bulletins, and answers to
// "?ZOLT?".
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "sim/channel.h"

namespace zolt::tncsim {

struct Point {
    double lat, lon;  // degrees, longitude positive west
};

struct ScenarioStation {
    enum class Kind { Mobile, Fixed, Weather, Digi, Status };
    std::string call;
    Kind kind = Kind::Fixed;
    std::string dest = "ZOLT";
    std::string path;  // "RELAY,WIDE", or empty for direct
    char table = '/', symbol = '-';
    std::vector<Point> route;  // one point for a station that does not move
    double mph = 0;
    double interval = 600;  // seconds between reports
    std::string comment;
    bool answersQuery = false;
    bool textBeforeFix = false;  // fixed report after a beacon text, as TNC beacons carry
    double next = 0;
    // Stations of today's report forms (sim/today_stations.h), the others None.
    enum class Today { None, Compressed, Destination, Messaging, Object, Status };
    Today today = Today::None;
};

class DemoScenario : public Source {
  public:
    explicit DemoScenario(unsigned seed = 1);

    void tick(Channel& ch, double now) override;
    double nextDue() const override;
    void hear(const Frame& f, double now) override;

    const std::vector<ScenarioStation>& stations() const { return stations_; }
    // The information field the station sends at program wall time `now`.
    std::string report(const ScenarioStation& s, double now) const;
    // Where a moving station is at `now`, and its course in degrees.
    Point where(const ScenarioStation& s, double now, int* course = nullptr) const;

  private:
    Frame frameFrom(const ScenarioStation& s, const std::string& info) const;
    void sendMessage(double now);
    void sendBulletin(Channel& ch);
    bool ours(const std::string& call) const;

    std::vector<ScenarioStation> stations_;
    std::vector<LaterFrame> later_;
    std::vector<std::string> greeted_;
    std::vector<std::pair<std::string, double>> acked_;
    std::mt19937 rng_;
    bool started_ = false;
    double nextMessage_ = 0, nextQuery_ = 0;
    int msgNumber_ = 0;
    double nextBulletin_ = 0;
    size_t bulletinIndex_ = 0;
};

// "3858.68N" and "07629.52W" for a position in degrees (longitude positive west).
std::string latText(double lat);
std::string lonText(double lon);

}  // namespace zolt::tncsim
