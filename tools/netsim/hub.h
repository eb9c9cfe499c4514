#pragma once
// The test server's state, apart from its sockets: clients and their log-ins, the filters,
// and which packets go to whom. The main program moves bytes between sockets and a Hub.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/server_lines.h"

namespace zolt::netsim {

// A position in a packet's information field, "DDMM.mmN" and "DDDMM.mmW" with one symbol
// table character between them, wherever it sits (plain, time-stamped, object). False when
// there is none.
bool findPosition(std::string_view info, double& lat, double& lonEast);

// "r/LAT/LON/KM" terms of a filter (others are ignored).
struct RangeTerm {
    double lat = 0, lon = 0, km = 0;
};
std::vector<RangeTerm> rangeTerms(std::string_view filter);
double distanceKm(double lat1, double lon1, double lat2, double lon2);

class Hub {
  public:
    explicit Hub(std::string call) : call_(std::move(call)) {}
    const std::string& call() const { return call_; }

    // A client connected: what it is sent first (the banner).
    std::string connected(int id);
    // A line from client `id` (without its line end); the bytes to send go to `send`
    // (client id, text with CR LF). The log gets what happened, pass codes masked.
    void line(int id, const std::string& text);
    void gone(int id);
    // A packet from outside (a replay, the scenario), "SRC>DEST,PATH:INFO".
    void feed(const std::string& packet);
    // The keep-alive comment to every client.
    void keepAlive(const std::string& when);

    std::function<void(int id, const std::string& text)> send;
    std::function<void(const std::string& text)> log;
    // Seconds now; with a window above 0, a client's packet whose source, destination and
    // information equal one taken within the window is dropped, as the servers do with the
    // copies several gates bring of one packet.
    std::function<double()> now;
    double dupeWindow = 0;

    // Packets taken from clients and fed from outside.
    uint64_t fromClients() const { return fromClients_; }
    uint64_t fed() const { return fed_; }

  private:
    struct Client {
        bool loggedIn = false, verified = false;
        std::string call, filter;
        std::vector<RangeTerm> ranges;
        size_t lines = 0;
        // The stations a gate client has brought from the air: messages to them go to it.
        std::map<std::string, bool> heard;
    };
    // The packet to every logged-in client but `from` whose filter takes it.
    void pass(const std::string& packet, int from);
    bool wants(const Client& c, const std::string& packet);
    bool seenLately(const std::string& packet);
    void say(const std::string& text) {
        if (log) log(text);
    }

    std::string call_;
    std::map<int, Client> clients_;
    // The last position heard of each station, so its packets without one follow its place.
    std::map<std::string, std::pair<double, double>> lastPosition_;
    uint64_t fromClients_ = 0, fed_ = 0;
    std::deque<std::pair<double, std::string>> taken_;  // the window's packets, by key
};

}  // namespace zolt::netsim
