#pragma once
// The built-in TNC-2: the text command language, converse mode, monitoring, digipeating and
// connections, as the host sees them through its serial line. Its radio is a KISS link to a
// real one (kiss_device.h) or the simulator's shared channel.
//
//   Tnc tnc(radio, "N0CALL");
//   tnc.write("\x03MON ON\r");
//   std::string fromTnc = tnc.read();
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ax25/connection.h"
#include "kisstnc/frame.h"
#include "kisstnc/radio.h"

namespace zolt::kisstnc {

// One line the TNC took in command mode, with the time (seconds since midnight) its CR
// arrived. A Ctrl-C is recorded as the line "\x03".
struct CommandRecord {
    double time = 0;
    std::string line;
};

class Tnc {
  public:
    enum class Mode { Command, Converse };
    static constexpr size_t kLineLimit = 256;        // longer typed lines are cut
    static constexpr size_t kOutputLimit = 1 << 20;  // unread output beyond this is lost

    explicit Tnc(Radio& radio, const std::string& myCall = "NOCALL");
    ~Tnc();
    Tnc(const Tnc&) = delete;
    Tnc& operator=(const Tnc&) = delete;

    // What the TNC has printed since the last read. Runs the channel first.
    std::string read();
    size_t waiting();
    // Bytes from the host.
    void write(std::string_view bytes);

    Mode mode() const { return mode_; }
    bool connected() const { return peer_ != nullptr || linked(); }
    const std::string& peerCall() const { return peerCall_; }
    const std::string& myCall() const { return myCall_; }
    const std::string& myAlias() const { return myAlias_; }
    const std::string& unprotoDest() const { return dest_; }
    const std::vector<std::string>& unprotoPath() const { return path_; }
    // The answer to "UN": "UNPROTO ZOLT VIA RELAY,WIDE".
    std::string unprotoText() const;
    bool digipeats() const { return flag("DIGIPEAT"); }
    // Any setting by its full name ("ECHO", "MONITOR", "BTEXT"); empty when unknown.
    std::string setting(const std::string& name) const;
    // Sets a setting as if it had been stored before the host came: "TXDELAY", "50".
    void preset(const std::string& name, const std::string& value) { values_[name] = value; }
    void presetUnproto(std::string dest, std::vector<std::string> path) {
        dest_ = std::move(dest);
        path_ = std::move(path);
    }
    const std::vector<CommandRecord>& commands() const { return commands_; }

    // AEA monitor format: digipeaters between ">" signs, destination last.
    void setAea(bool on) { aea_ = on; }
    bool aea() const { return aea_; }

    // Radio side.
    void hear(const Frame& f);
    // An AX.25 frame of any kind from a radio that holds links (UI frames go to hear).
    void hearLink(const ax25::Frame& f);
    void tick(double now);
    double nextDue() const;
    void channelGone();

  private:
    std::string eol() const;
    bool flag(const std::string& name) const;
    void print(const std::string& text);
    void prompt();
    void endLine();
    void processHostBytes(std::string_view bytes);
    void runCommand(const std::string& line);
    void converseLine(const std::string& line);
    bool setFlag(const std::string& name, const std::string& arg);
    bool setNumber(const std::string& name, const std::string& arg, int lo, int hi);
    bool parseAddress(const std::string& arg, std::string& dest, std::vector<std::string>& via);
    void connect(const std::string& arg);
    void acceptFrom(Tnc* caller);
    void disconnect(bool local);
    void receiveText(const std::string& line);
    std::string connectNotice(const std::string& call) const;
    Frame unprotoFrame(const std::string& info) const;
    bool linked() const;
    ax25::LinkParams linkParams() const;
    void freshLink();
    void linkConnect(const std::string& call, const std::vector<std::string>& via);
    void runLink(const ax25::Event& e);

    Radio* ch_;
    std::string out_;
    bool lineOpen_ = false;  // the last thing printed did not end a line
    std::string line_;
    Mode mode_ = Mode::Command;
    std::string myCall_, myAlias_, dest_ = "CQ";
    std::vector<std::string> path_;
    std::map<std::string, std::string> values_;
    bool aea_ = false;
    Tnc* peer_ = nullptr;
    std::optional<ax25::Link> link_;
    std::string peerCall_;
    double nextBeacon_ = kNever;
    std::vector<CommandRecord> commands_;
};

}  // namespace zolt::kisstnc
