#pragma once
// State of the TNC link, the packet decoder and the own transmissions.
#include <deque>
#include <string>

namespace zolt {

struct TncState {
    // Scratch values of the decoder, shown by the fatal diagnostic screen.
    double a = 0, I = 0, J = 0, K = 0, fdx = 0, LDx = 0;

    // Characters read from the TNC but not yet taken as a line.
    std::string tncRxBuffer;
    // Monitored frames the TNC printed among its replies to a command sequence, in the order
    // they came; the reception loop takes them before anything read later.
    std::deque<std::string> heldFrames;
    size_t heldBytes = 0;  // what heldFrames hold, line ends not counted
    // The line the reception loop decodes; its room serves line after line.
    std::string rxLine;
    // Selects the own time-stamp form with a Zulu clock; set from the date at initialisation.
    bool newStampFormat = false;

    // The line being decoded (positions from 1).
    int sourceEnd = 0;
    std::string sourceKey;
    int headerEnd = 0;
    std::string destPrefix;
    std::string pathText;
    std::string infoField;
    char typeChar = ' ';
    std::string logTag = "Hrd:";
    int acceptCode = 0;
    bool duplicate = false;
    std::string lastLine;
    // A decoded position line waiting to be stored (also the own fix of the sensors).
    std::string pendingPositLine;
    // What a decoded report adds to the beacon text, and how much of it is the comment.
    std::string logText;
    int logLength = 0;

    unsigned todayRefused = 0;     // broken reports of today's forms
    int loadPackets = 0;           // lines since the last channel-load measurement
    double lastOwnPacketTime = 0;  // an own packet heard back
    double satfacTime = 0;
    std::string lastPortError;
    // The TNC's link: down (lost, or never reached) until the port comes back; then the TNC is
    // set up again and "link restored" is shown for a while.
    bool linkDown = false;
    bool linkEverUp = false;
    unsigned linkRestores = 0;  // the port's restores seen
    bool linkLossSaid = false;  // this outage was said; a link that flaps is one outage
    double linkRestoredTime = -1;
    bool auxEverUp = false;
    unsigned auxRestores = 0;
    std::string linkNotice;  // for row 25, after what was received before it
    int linkNoticeColour = 12;

    // Own transmissions.
    double lastSendTime = 0;
    double lastTransmitRun = 0;  // to notice midnight
    std::string lastOwnReport;
    std::string pendingTncCommand;  // sent in command mode before the next beacon
};

}  // namespace zolt
