/*
 * Decides what a test server answers and who receives which packet, without touching a socket.
 * Text from a client enters through line, which handles the log-in, comments and filters and
 * checks who may send; packets from outside enter through feed. Both end in pass, which notes the
 * sender's position and asks wants for each logged-in client. Output leaves through the send
 * callback, except the banner, which connected returns. An id must be announced with connected
 * before its lines count.
 */
#include "netsim/hub.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/version.h"

namespace zolt::netsim {

namespace {
bool digits(std::string_view s, size_t at, size_t n) {
    // Also the bounds check for findPosition: a run of digits that would pass the end is refused
    // before any character is read.
    if (at + n > s.size()) return false;
    for (size_t i = at; i < at + n; ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

std::string upperText(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

// Tries each start in turn and takes the first that fits. "4736.00N/12218.00W" gives 47 + 36/60 =
// 47.6 and -(122 + 18/60) = -122.3. Without a match the outputs stay untouched.
bool findPosition(std::string_view info, double& lat, double& lonEast) {
    // DDMM.mmN + table + DDDMM.mmW: 8 + 1 + 9 characters.
    for (size_t i = 0; i + 18 <= info.size(); ++i) {
        if (!digits(info, i, 4) || info[i + 4] != '.' || !digits(info, i + 5, 2)) continue;
        char ns = info[i + 7];
        size_t o = i + 9;
        if ((ns != 'N' && ns != 'S') || !digits(info, o, 5) || info[o + 5] != '.' ||
            !digits(info, o + 6, 2))
            continue;
        char ew = info[o + 8];
        if (ew != 'E' && ew != 'W') continue;
        double la = std::atof(std::string(info.substr(i, 2)).c_str()) +
                    std::atof(std::string(info.substr(i + 2, 5)).c_str()) / 60;
        double lo = std::atof(std::string(info.substr(o, 3)).c_str()) +
                    std::atof(std::string(info.substr(o + 3, 5)).c_str()) / 60;
        // An impossible position rejects only this start; the search goes on one character later.
        if (la > 90 || lo > 180) continue;
        lat = ns == 'S' ? -la : la;
        lonEast = ew == 'W' ? -lo : lo;
        return true;
    }
    return false;
}

// Each number must be followed by its slash, and the last by the end of the word, so
// "r/47.6/-122.3" without a radius is dropped silently. A filter that yields no term leaves the
// list empty, which wants reads as no limit.
std::vector<RangeTerm> rangeTerms(std::string_view filter) {
    std::vector<RangeTerm> out;
    for (std::string_view word : platform::words(filter)) {
        const std::string w(word);
        if (w.size() < 3 || w.compare(0, 2, "r/") != 0) continue;
        RangeTerm t;
        char* end = nullptr;
        const char* p = w.c_str() + 2;
        t.lat = std::strtod(p, &end);
        if (end == p || *end != '/') continue;
        p = end + 1;
        t.lon = std::strtod(p, &end);
        if (end == p || *end != '/') continue;
        p = end + 1;
        t.km = std::strtod(p, &end);
        if (end == p || *end != '\0' || !(t.km > 0)) continue;
        out.push_back(t);
    }
    return out;
}

// Great-circle distance by the haversine formula with an earth radius of 6371 km; one degree of
// latitude comes to about 111.2 km. The min keeps a rounding error above 1 from making asin return
// NaN.
double distanceKm(double lat1, double lon1, double lat2, double lon2) {
    constexpr double kRad = 3.14159265358979323846 / 180;
    double a = std::sin((lat2 - lat1) * kRad / 2), b = std::sin((lon2 - lon1) * kRad / 2);
    double h = a * a + std::cos(lat1 * kRad) * std::cos(lat2 * kRad) * b * b;
    return 2 * 6371 * std::asin(std::sqrt(std::min(1.0, h)));
}

std::string Hub::connected(int id) {
    clients_[id] = Client{};
    say("client " + std::to_string(id) + " connected");
    return "# netsim " + std::string(platform::programVersion()) + " test server " + call_ + "\r\n";
}

// erase tells whether the id was known, so a second call for the same client logs nothing.
void Hub::gone(int id) {
    if (clients_.erase(id)) say("client " + std::to_string(id) + " gone");
}

void Hub::line(int id, const std::string& text) {
    auto it = clients_.find(id);
    if (it == clients_.end()) return;
    Client& c = it->second;
    ++c.lines;
    std::string who = "client " + std::to_string(id);
    // Until a valid "user CALL pass CODE" line arrives, everything else from the client is logged
    // with the code masked and dropped without an answer.
    if (!c.loggedIn) {
        auto w = platform::words(text);
        if (w.size() < 4 || w[0] != "user" || w[2] != "pass") {
            say(who + " sent before logging in: " + platform::maskPass(text));
            return;
        }
        c.call = upperText(w[1]);
        std::string code(w[3]);
        // Words between the pass code and "filter" are passed over. A "filter" with nothing after
        // it is ignored and leaves the client unlimited.
        for (size_t i = 4; i + 1 < w.size(); ++i)
            if (w[i] == "filter") {
                c.filter = text.substr(text.find(" filter ") + 8);
                break;
            }
        c.ranges = rangeTerms(c.filter);
        c.loggedIn = true;
        // Compared as text, so a code with leading zeros does not match. A wrong code still logs
        // the client in: it receives packets, but its own are dropped below.
        c.verified = code == std::to_string(platform::passCode(c.call));
        say(who + " " + platform::maskPass(text));
        std::string verdict = c.verified ? "verified" : "unverified";
        say(who + " " + c.call + " " + verdict);
        if (send) send(id, "# logresp " + c.call + " " + verdict + ", server " + call_ + "\r\n");
        return;
    }
    if (text.empty()) return;
    if (text[0] == '#') {
        say(who + " " + text);
        // The new filter replaces the old one entirely. Other comment lines are only logged.
        if (text.compare(0, 8, "#filter ") == 0) {
            c.filter = text.substr(8);
            c.ranges = rangeTerms(c.filter);
            if (send) send(id, "# filter " + c.filter + " is active\r\n");
        }
        return;
    }
    say(who + " packet " + text);
    if (!c.verified) {
        say(who + " is not verified: packet dropped");
        return;
    }
    std::string src = platform::packetSource(text);
    size_t colon = text.find(':');
    // A foreign source is accepted only if the header ends in ",qAR," and the client's own call:
    // for GATE, the last 9 characters must be ",qAR,GATE". The length test keeps the subtraction
    // from running below zero.
    if (src != c.call) {
        // A gate's packet from the air carries the gate's call after qAR.
        if (colon != std::string::npos && text.substr(0, colon).size() > c.call.size() + 5 &&
            upperText(text.substr(colon - c.call.size() - 5, c.call.size() + 5)) ==
                ",QAR," + c.call) {
            // Noted before the duplicate test, because a gate that brings a second copy has heard
            // the station as well. Once 10000 stations are noted, no new ones are added.
            if (c.heard.size() < 10000) c.heard[src] = true;
            if (seenLately(text)) {
                say(who + " duplicate: dropped");
                return;
            }
            ++fromClients_;
            pass(text, -1);
            return;
        }
        say(who + " sent a packet not of its own: dropped");
        return;
    }
    // The server marks what it took from a verified client with its own call.
    std::string packet = text.substr(0, colon) + ",qAC," + call_ + text.substr(colon);
    if (seenLately(text)) {
        say(who + " duplicate: dropped");
        return;
    }
    ++fromClients_;
    pass(packet, -1);  // back to the sender too, as the servers echo it
}

// The key leaves out the path: "N0A>X,RELAY:hi" and "n0a>X,qAR,GATE:hi" both become "N0A>X:hi". A
// dropped copy is not stored, so the window runs from the packet taken: with 30 seconds and a
// packet at 0, a copy at 29 is dropped and one at 31 passes.
bool Hub::seenLately(const std::string& packet) {
    if (!now || !(dupeWindow > 0)) return false;
    size_t colon = packet.find(':');
    size_t destEnd = packet.find_first_of(",:");
    if (colon == std::string::npos) return false;
    std::string key = upperText(packet.substr(0, destEnd)) + packet.substr(colon);
    double t = now();
    while (!taken_.empty() && t - taken_.front().first > dupeWindow) taken_.pop_front();
    // Entries are appended in order of time, so dropping old ones from the front was enough and
    // all that remain are inside the window.
    for (const auto& [at, k] : taken_)
        if (k == key) return true;
    // At the limit a new packet still passes but is not remembered.
    if (taken_.size() < 100000) taken_.emplace_back(t, key);
    return false;
}

// Packets from outside skip log-in, duplicate test and the qAC mark; the caller supplies the path
// as it should appear.
void Hub::feed(const std::string& packet) {
    if (platform::packetSource(packet).empty()) return;
    ++fed_;
    pass(packet, -1);
}

// Goes to clients that have not logged in yet as well.
void Hub::keepAlive(const std::string& when) {
    for (auto& [id, c] : clients_)
        if (send) send(id, "# netsim " + call_ + " " + when + "\r\n");
}

bool Hub::wants(const Client& c, const std::string& packet) {
    if (c.ranges.empty()) return true;
    std::string src = platform::packetSource(packet);
    size_t colon = packet.find(':');
    std::string_view info = std::string_view(packet).substr(colon + 1);
    // Messages to the client always reach it.
    if (info.size() >= 11 && info[0] == ':') {
        // The addressee is a field of nine characters between two colons, padded with blanks,
        // hence the 11 characters needed above and the trimming below.
        std::string to = upperText(info.substr(1, 9));
        while (!to.empty() && to.back() == ' ') to.pop_back();
        if (to == c.call || c.heard.count(to)) return true;
    }
    auto at = lastPosition_.find(src);
    // A station whose position was never heard stays hidden from clients with a range, messages to
    // them aside.
    if (at == lastPosition_.end()) return false;
    for (const auto& r : c.ranges)
        if (distanceKm(r.lat, r.lon, at->second.first, at->second.second) <= r.km) return true;
    return false;
}

void Hub::pass(const std::string& packet, int from) {
    std::string src = platform::packetSource(packet);
    double lat = 0, lon = 0;
    size_t colon = packet.find(':');
    // The position is stored before the clients are asked, so a packet that carries one is judged
    // by where the station is now, not by its previous place.
    if (findPosition(std::string_view(packet).substr(colon + 1), lat, lon))
        lastPosition_[src] = {lat, lon};
    for (auto& [id, c] : clients_)
        if (id != from && c.loggedIn && wants(c, packet) && send) send(id, packet + "\r\n");
}

}  // namespace zolt::netsim
