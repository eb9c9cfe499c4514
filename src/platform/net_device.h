#pragma once
// A link to an internet server of the packet-report network as a serial device kind, in
// place of a TNC: the program talks the TNC-2 text language to a small command interpreter
// here, the server's packets come out as the monitored lines a text-mode TNC prints, and
// each converse line goes to the server as a packet of its own.
//   net:HOST[:PORT][,OPTION...]   (port 14580 when none is given; [ADDRESS] for IPv6)
// Options:
//   pass=CODE    the pass code (computed from the callsign when none is given); -1 asks for
//                a receive-only link
//   filter=TEXT  the server-side filter (r/LAT/LON/KM around the station when none is given)
//   call=CALL    MYCALL before the program sets one
// A server that logs the station in unverified gets nothing from it; one that stays silent
// for 60 s, refuses the log-in or closes is connected to again with the port's back-off.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/serial.h"
#include "platform/server_lines.h"

namespace zolt::platform {

struct NetOptions {
    std::string host, port = kServerPort;
    std::string pass;    // empty: computed from the callsign
    std::string filter;  // empty: the one the program gives (setDefaultFilter)
    std::string call = "NOCALL";
};

// False, with the reason, for a missing host, a bad port or an option it does not know.
bool parseNetOptions(const std::string& text, NetOptions& opt, std::string& why);

class NetCodec : public LinkCodec {
  public:
    enum class Login { Waiting, Verified, ReceiveOnly, Refused };
    static constexpr double kSilence = 60;     // seconds without a line: the link is dead
    static constexpr double kBannerWait = 15;  // for the banner after connecting
    static constexpr double kReplyWait = 30;   // for the answer to the log-in
    static constexpr size_t kHeldLimit = 64;   // converse lines kept until the log-in answers
    static constexpr size_t kHostLineLimit = 256;

    // `now`: steady seconds (the network's own time, not the program's clock).
    explicit NetCodec(NetOptions opt, std::function<double()> now = {});

    std::string prefix() const override { return "net:"; }
    void opened(Out& out) override;
    void fromDevice(std::string_view bytes, Out& out) override;
    void fromProgram(std::string_view text, Out& out) override;
    void poll(Out& out) override;
    void closed() override;
    double pollDueIn(Clock& clock) const override;
    bool proven() const override { return login_ == Login::Verified || login_ == Login::ReceiveOnly; }

    Login login() const { return login_; }
    const std::string& server() const { return server_; }
    // "NET verified NAME", "NET receive-only", "NET login refused"; empty before an answer.
    std::string stateText() const;
    // Bumped whenever stateText or the filter changes, so the program can show it anew.
    unsigned stateChanges() const { return stateChanges_; }
    // The state changed within the last `seconds`.
    bool changedWithin(double seconds) const { return now() - changedAt_ < seconds; }
    // A word for the operator (a send withheld, a filter changed, dropped lines); once each.
    std::string takeNotice();

    const std::string& myCall() const { return myCall_; }
    // A gate's link: logs in as `call`, and every line the program writes is a whole packet
    // line for the server, sent as it is (no TNC commands, no converse mode).
    void setGateLines(const std::string& call);
    // The filter of the log-in when none was given; a later change goes to the server at once.
    void setDefaultFilter(const std::string& filter);
    // Changes the filter now ("#filter TEXT" to the server) and for later log-ins.
    void changeFilter(const std::string& filter, Out& out);
    const std::string& filter() const { return filter_; }

    uint64_t packetsSent() const { return sent_; }
    uint64_t packetsReceived() const { return received_; }
    uint64_t echoesIgnored() const { return echoes_; }
    uint64_t withheld() const { return withheld_; }
    const ServerLineReader& reader() const { return reader_; }

  private:
    enum class Phase { Closed, Banner, Reply, In };
    double now() const;
    void hostLine(const std::string& line, Out& out);
    void command(const std::string& line, Out& out);
    void serverLine(const std::string& line, Out& out);
    void sendPacket(const std::string& info, Out& out);
    void setLogin(Login l);
    void logIn(Out& out);
    void say(std::string text);

    NetOptions opt_;
    std::function<double()> now_;
    ServerLineReader reader_;
    Phase phase_ = Phase::Closed;
    bool bannerSeen_ = false;
    Login login_ = Login::Waiting;
    std::string server_;
    double since_ = 0;     // the phase began
    double lastLine_ = 0;  // the server last said anything
    std::string filter_;
    bool filterGiven_ = false;
    // The TNC face.
    bool converse_ = false;
    bool gateLines_ = false;
    std::string hostLine_;
    std::string myCall_, dest_ = "ZOLT", via_;
    std::deque<std::string> held_;
    std::deque<std::string> notices_;
    static constexpr size_t kNoticeLimit = 8;  // more waiting are not shown
    unsigned stateChanges_ = 0;
    double changedAt_ = -1e9;
    uint64_t sent_ = 0, received_ = 0, echoes_ = 0, withheld_ = 0, reportedDrops_ = 0;
};

// The device for the text after "net:"; null, with the reason, when it is malformed.
std::unique_ptr<SerialPort> makeNetDevice(const std::string& options, std::string& why);

// The server link behind a port, or null when the port is something else.
NetCodec* netLink(SerialPort& port);

}  // namespace zolt::platform
