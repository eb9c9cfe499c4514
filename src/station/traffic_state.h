#pragma once
// Messages, acknowledgements and bulletins.
#include <array>
#include <string>

namespace zolt {

constexpr int kOutSlots = 10;    // OutgoingList slots 1..10; at most 9 lines are held
constexpr int kInSlots = 22;     // IncomingList slots 1..22
constexpr int kWindowRows = 22;  // incoming + outgoing lines never exceed this

struct TrafficState {
    // Bulletins in slots 1..bulletinCount in text order; slot 24 holds the one being stored,
    // slot 0 stays empty.
    std::array<std::string, 25> BulletinList;
    int bulletinCount = 0;
    bool newBulletin = false;
    // Others' traffic: slots 1..23 as a ring, mailIndex the slot written last (0: none yet);
    // slot 0 stays empty.
    std::array<std::string, 25> MailRing;
    int mailIndex = 0;

    // Outgoing lines in slots 1..outCount, each with its schedule.
    std::array<std::string, kOutSlots + 1> OutgoingList;
    std::array<double, kOutSlots + 1> outNextTime{};
    std::array<double, kOutSlots + 1> outInterval{};
    int outCount = 0;

    // Incoming lines in slots 1..inCount, with how many duplicates each has had.
    std::array<std::string, kInSlots + 1> IncomingList;
    std::array<int, kInSlots + 1> inDupCount{};
    int inCount = 0;

    int msgNumber = 0;          // last number used, 1-9
    bool trafficShown = false;  // the incoming part of the window is on the screen
    bool msgPending = false;    // the last pass found an unacknowledged line
    double msgNextTime = 0;     // the next scheduled message transmission
    std::string pendingAck;     // an acknowledgement queued for its second transmission
    double pendingAckTime = 0;
    double lastPassClock = -1;  // clock at the previous periodic pass, for midnight
};

}  // namespace zolt
