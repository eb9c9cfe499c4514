/*
 * Holds the message, mail and bulletin lists shared by the traffic functions, which fill them from
 * slot 1.
 */
#pragma once
// Messages, acknowledgements and bulletins.
#include <array>
#include <string>

namespace zolt {

struct TrafficState {
    // Slots 1 to 23 are the sorted list; slot 24 is where storeBulletin builds a new line.
    std::array<std::string, 25> BulletinList;
    std::array<std::string, 25> MailRing;
    std::array<std::string, 11> OutgoingList;
    std::array<std::string, 23> IncomingList;
    bool newBulletin = false;
};

}  // namespace zolt
