/*
 * Plays a cluster node that sends canned lines to a fixed set of users. The first tick queues what
 * users see on connecting and sets the times of the first spot and news line; later ticks send the
 * next of each when its time comes. Lines pass through later_, which tick empties of due frames at
 * its end, so copies to several users can be spread over time. The seed decides the gaps between
 * lines, not their order.
 */
#include "sim/dx_cluster.h"

#include <algorithm>
#include <cstdio>

#include "platform/clock.h"

namespace zolt::tncsim {

namespace {

constexpr double kBetweenUsers = 0.4;  // seconds between the copies of one line

// Gives exactly `width` characters: short text is filled with blanks, long text is cut, so the
// columns after it stay in place.
std::string padded(std::string text, size_t width) {
    text.resize(std::max(text.size(), width), ' ');
    return text.substr(0, width);
}

// The news between the spots: announcements, solar figures and weather.
const std::vector<std::string>& news() {
    static const std::vector<std::string> n = {
        "To All de N0ABC: Ten meters open to Europe this morning",
        "WWV de N0WWV <18>:   SFI=150, A=5, K=1, No Storms -> No Storms",
        "WX de KD9XYZ: Heavy rain and gusts to 40 mph at Test Hill",
        "To LOC de KD9XYZ: Club meeting moved to Thursday",
    };
    return n;
}

}  // namespace

const std::vector<std::string>& DxClusterScenario::users() {
    static const std::vector<std::string> u = {"N0ABC", "KD9XYZ"};
    return u;
}

const std::vector<DxSpot>& DxClusterScenario::spots() {
    // Invented calls behind real prefixes, so that each lands in its country.
    static const std::vector<DxSpot> s = {
        {"KD9XYZ", "14025.0", "JA1XXA", "CW 599 strong into the midwest"},
        {"N0ABC", "21205.0", "VK2XXB", "SSB long path"},
        {"KD9XYZ", "7012.0", "G4XXC", "CW"},
        {"N0ABC", "144200.0", "W1XXE", "FN42 tropo to the cape"},
        {"KD9XYZ", "28495.0", "ZL2XXD", "SSB"},
        {"N0ABC", "14260.0", "EA8XXL", "IOTA AF-004"},
        {"KD9XYZ", "50125.0", "PY2XXF", "6m opening"},
        {"N0ABC", "14195.0", "VE7XXG", "SSB"},
        {"KD9XYZ", "18075.0", "KH6XXH", "CW"},
        {"N0ABC", "10105.0", "9V1XXJ", "CW"},
        {"KD9XYZ", "3525.0", "5Z4XXK", "CW"},
        {"N0ABC", "24915.0", "LU1XXM", "FT8"},
        {"KD9XYZ", "14074.0", "OH2XXN", "FT8"},
        {"N0ABC", "7155.0", "UA0XXP", "SSB"},
        {"KD9XYZ", "21025.0", "ZS6XXQ", "CW"},
        {"N0ABC", "14205.0", "VP8XXR", "SSB"},
        {"KD9XYZ", "28025.0", "FO5XXS", "CW"},
        {"N0ABC", "1832.0", "4X4XXT", "CW"},
        {"KD9XYZ", "14240.0", "OX3XXU", "SSB"},
        {"N0ABC", "144300.0", "K9XXW", "meteor scatter"},
        {"KD9XYZ", "14010.0", "QQ1XXV", "pirate?"},
        {"N0ABC", "7074.0", "KP4XXZ", "FT8"},
    };
    return s;
}

// The frequency is set to the right in 8 columns and the other fields to the left: "14025.0" has 7
// characters and gets one blank before it.
std::string DxClusterScenario::spotLine(const DxSpot& spot, int hour, int minute) {
    char time[8];
    std::snprintf(time, sizeof time, "%02d%02dZ", hour % 24, minute % 60);
    // The cut also keeps 8 - kHz.size() from going below zero, which would wrap round to a huge
    // unsigned count.
    std::string kHz = spot.kHz.substr(0, 8);
    return "DX de " + padded(spot.spotter + ":", 10) + std::string(8 - kHz.size(), ' ') + kHz +
           "  " + padded(spot.call, 12) + " " + padded(spot.comment, 30) + " " + time;
}

DxClusterScenario::DxClusterScenario(unsigned seed) : rng_(seed) {}

void DxClusterScenario::toOneUser(double at, const std::string& user, const std::string& info) {
    Frame f;
    f.source = kNode;
    f.dest = user;
    f.info = info;
    later_.push_back({at, std::move(f)});
}

// The first copy is due at `at` and the next 0.4 seconds later, so users do not get a line at the
// same moment.
void DxClusterScenario::toEveryUser(double at, const std::string& info) {
    for (const auto& u : users()) {
        toOneUser(at, u, info);
        at += kBetweenUsers;
    }
}

void DxClusterScenario::tick(Channel& ch, double now) {
    if (!started_) {
        started_ = true;
        // What the users see just after they connect: their mail, a user looked up, a word
        // from another user.
        double t = now + 2;
        // The mail lines are due 2, 3 and 4 seconds after the start, which leaves t at 5. The
        // lookup then follows at 7 and 8 and the talk line at 10, clear of the first spot at 15.
        for (const char* m :
             {"4711    1520      ALL       KD9XYZ 12-20 1830Z QSL routes for the Pacific",
              "4712     830      N0ABC     W9XXQ  12-20 1912Z Your card arrived",
              "4713    2210      DX        N0DXC  12-21 0104Z Weekly DX news"}) {
            toOneUser(t, "N0ABC", m);
            t += 1;
        }
        toOneUser(t + 2, "N0ABC", "User  callsign:KD9XYZ");
        toOneUser(t + 3, "N0ABC", "Location:      41 53 N 087 38 W");
        toOneUser(t + 5, "N0ABC", "N0ABC de KD9XYZ: see you on 20 meters\a\a");
        nextSpot_ = now + 15;
        nextNews_ = now + 90;
    }
    std::uniform_real_distribution<double> spotGap(20, 60), newsGap(240, 420);
    // At most one spot is sent per tick, and the next gap counts from now, so a long pause is not
    // made up with a burst.
    if (nextSpot_ <= now) {
        auto t = platform::civilFromWall(now);
        const auto& list = spots();
        toEveryUser(now, spotLine(list[spotIndex_ % list.size()], t.hour, t.minute));
        ++spotIndex_;
        nextSpot_ = now + spotGap(rng_);
    }
    if (nextNews_ <= now) {
        toEveryUser(now, news()[newsIndex_++ % news().size()]);
        nextNews_ = now + newsGap(rng_);
    }
    // Comes last so that lines queued above for `now` go out in this same tick.
    ch.transmitDue(later_, now);
}

double DxClusterScenario::nextDue() const {
    // Due at once until the first tick has set the schedule.
    if (!started_) return 0;
    double next = std::min(nextSpot_, nextNews_);
    // Counts the queued copies too; without them the second user's line would wait for the next
    // spot or news.
    for (const auto& l : later_) next = std::min(next, l.due);
    return next;
}

}  // namespace zolt::tncsim
