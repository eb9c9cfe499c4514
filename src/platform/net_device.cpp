#include "platform/net_device.h"

#include <algorithm>
#include <chrono>

#include "platform/host_port.h"
#include "platform/serial_posix.h"
#include "platform/version.h"

namespace zolt::platform {

namespace {
double steadyNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string upperText(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string trimmed(std::string_view text) {
    size_t a = text.find_first_not_of(' ');
    if (a == std::string_view::npos) return {};
    size_t b = text.find_last_not_of(' ');
    return std::string(text.substr(a, b - a + 1));
}

bool allDigits(std::string_view text) {
    return !text.empty() && text.size() <= 5 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The server link's own TCP connection, named by the host and port alone: the options may
// hold the pass code, which no message shows.
class NetSerial : public TcpSerial {
  public:
    NetSerial(std::string host, std::string port)
        : TcpSerial(host, port), shown_(hostPortText(host, port)) {}
    std::string describe() const override { return shown_; }

  private:
    std::string shown_;
};
}  // namespace

bool parseNetOptions(const std::string& text, NetOptions& opt, std::string& why) {
    std::string address = text.substr(0, text.find(','));
    std::string rest = text.find(',') == std::string::npos ? "" : text.substr(text.find(',') + 1);
    if (!splitHostPort(address, opt.host, opt.port, why, true)) {
        why = "a server link is written net:HOST[:PORT][,pass=CODE][,filter=TEXT][,call=CALL]: " +
              why;
        return false;
    }
    for (auto& [name, value] : deviceOptions(rest)) {
        if (name == "pass") {
            bool ok = value == "-1" || allDigits(value);
            if (!ok) {
                why = "the pass code is a number, or -1 for a receive-only link";
                return false;
            }
            opt.pass = value;
        } else if (name == "filter") {
            opt.filter = value;
        } else if (name == "call") {
            if (value.empty()) {
                why = "call= needs a callsign";
                return false;
            }
            opt.call = upperText(value);
        } else {
            why = "unknown option \"" + name + "\" of a server link (pass=, filter=, call=)";
            return false;
        }
    }
    return true;
}

NetCodec::NetCodec(NetOptions opt, std::function<double()> now)
    : opt_(std::move(opt)), now_(std::move(now)) {
    filter_ = opt_.filter;
    filterGiven_ = !opt_.filter.empty();
    myCall_ = opt_.call;
}

double NetCodec::now() const {
    return now_ ? now_() : steadyNow();
}

void NetCodec::say(std::string text) {
    if (notices_.size() < kNoticeLimit) notices_.push_back(std::move(text));
}

std::string NetCodec::takeNotice() {
    if (notices_.empty()) return {};
    std::string first = std::move(notices_.front());
    notices_.pop_front();
    return first;
}

void NetCodec::setLogin(Login l) {
    if (l == login_) return;
    login_ = l;
    ++stateChanges_;
    changedAt_ = now();
}

std::string NetCodec::stateText() const {
    switch (login_) {
        case Login::Verified:
            return "NET verified " + server_;
        case Login::ReceiveOnly:
            return "NET receive-only";
        case Login::Refused:
            return "NET login refused";
        case Login::Waiting:
            break;
    }
    return {};
}

void NetCodec::opened(Out&) {
    reader_.reset();
    phase_ = Phase::Banner;
    bannerSeen_ = false;
    setLogin(Login::Waiting);
    since_ = lastLine_ = now();
}

// After the banner, once the call is known: NOCALL is nobody's.
void NetCodec::logIn(Out& out) {
    if (myCall_ == "NOCALL" || myCall_.empty()) return;
    std::string code = opt_.pass.empty() ? std::to_string(passCode(myCall_)) : opt_.pass;
    out.toDevice += loginLine(myCall_, code, programVersion(), filter_);
    phase_ = Phase::Reply;
    since_ = now();
}

void NetCodec::closed() {
    // A server that hangs up instead of answering the log-in has refused it.
    if (phase_ == Phase::Reply) setLogin(Login::Refused);
    phase_ = Phase::Closed;
    reader_.reset();
}

void NetCodec::fromDevice(std::string_view bytes, Out& out) {
    std::vector<std::string> lines;
    reader_.feed(bytes, lines);
    for (const auto& line : lines) serverLine(line, out);
}

void NetCodec::serverLine(const std::string& line, Out& out) {
    lastLine_ = now();
    if (!line.empty() && line[0] == '#') {
        if (phase_ == Phase::Banner) {
            bannerSeen_ = true;
            logIn(out);
            return;
        }
        auto reply = readLoginReply(line);
        if (reply.kind == LoginReply::Kind::None) return;  // a keep-alive or a remark
        server_ = reply.server;
        phase_ = Phase::In;
        if (reply.kind == LoginReply::Kind::Refused) {
            setLogin(Login::Refused);
            out.fail = "login refused";
            return;
        }
        bool verified = reply.kind == LoginReply::Kind::Verified;
        setLogin(verified ? Login::Verified : Login::ReceiveOnly);
        if (!verified && opt_.pass != "-1")
            say("NET: server " + server_ + " did not verify the pass code of " + myCall_ +
                "; receive-only");
        for (auto& info : std::exchange(held_, {})) sendPacket(info, out);
        return;
    }
    std::string source = packetSource(line);
    if (source.empty()) return;
    if (source == upperText(myCall_)) {
        ++echoes_;  // our own packet coming back is no station heard
        return;
    }
    ++received_;
    out.toProgram += line + "\r";
}

void NetCodec::fromProgram(std::string_view text, Out& out) {
    for (char c : text) {
        if (c == '\x03') {
            converse_ = false;
            hostLine_.clear();
            out.toProgram += "\r\ncmd:";
        } else if (c == '\r') {
            hostLine(std::exchange(hostLine_, {}), out);
        } else if (c != '\n' && hostLine_.size() < kHostLineLimit) {
            hostLine_ += c;
        }
    }
}

void NetCodec::setGateLines(const std::string& call) {
    gateLines_ = true;
    opt_.call = myCall_ = upperText(call);
}

void NetCodec::hostLine(const std::string& line, Out& out) {
    if (!converse_ && !gateLines_) {
        command(line, out);
        return;
    }
    if (line.empty()) return;
    if (phase_ != Phase::In) {
        if (held_.size() == kHeldLimit) held_.pop_front();
        held_.push_back(line);
        return;
    }
    sendPacket(line, out);
}

void NetCodec::sendPacket(const std::string& info, Out& out) {
    if (login_ != Login::Verified) {
        ++withheld_;
        say("NET receive-only: not sent (" + info.substr(0, 30) + ")");
        return;
    }
    out.toDevice += gateLines_ ? info + "\r\n" : packetLine(myCall_, dest_, info);
    ++sent_;
}

// The commands of the station's TNC set-up that mean something here; the rest are taken
// and answered with the prompt, as a TNC does.
void NetCodec::command(const std::string& line, Out& out) {
    std::string text = trimmed(line);
    std::string word = upperText(text.substr(0, text.find(' ')));
    std::string args =
        text.find(' ') == std::string::npos ? "" : trimmed(text.substr(text.find(' ') + 1));
    bool myAlias = word.starts_with("MYA");
    if (word.size() >= 2 && word.starts_with("MY") && !myAlias) {
        if (!args.empty()) {
            myCall_ = upperText(args.substr(0, args.find(' ')));
            if (phase_ == Phase::Banner && bannerSeen_) logIn(out);
        } else {
            out.toProgram += "MYCALL " + myCall_ + "\r\n";
        }
    } else if (word == "U" || word == "UN" || word == "UNPROTO") {
        if (!args.empty()) {
            std::string up = upperText(args);
            size_t via = up.find(" VIA ");
            dest_ = trimmed(up.substr(0, std::min(via, up.find(','))));
            via_ = via == std::string::npos ? "" : trimmed(up.substr(via + 5));
        } else {
            out.toProgram += "UNPROTO " + dest_ + (via_.empty() ? "" : " VIA " + via_) + "\r\n";
        }
    } else if (word == "K" || word == "CONV" || word == "CONVERSE") {
        converse_ = true;
        return;
    } else if (word == "FILTER") {
        // Not a TNC's: the station's way to change the server's filter.
        if (!args.empty())
            changeFilter(args, out);
        else
            out.toProgram += "FILTER " + filter_ + "\r\n";
    } else if (word == "C" || word == "CONNECT") {
        out.toProgram += "*** connected mode is not available on a server link\r\n";
    }
    if (!text.empty() || line.empty()) out.toProgram += "cmd:";
}

void NetCodec::setDefaultFilter(const std::string& filter) {
    if (filterGiven_ || filter == filter_) return;
    filter_ = filter;
}

void NetCodec::changeFilter(const std::string& filter, Out& out) {
    filterGiven_ = true;
    filter_ = filter;
    ++stateChanges_;
    changedAt_ = now();
    if (phase_ == Phase::In) out.toDevice += "#filter " + filter + "\r\n";
    say("NET filter " + filter);
}

void NetCodec::poll(Out& out) {
    if (phase_ == Phase::Closed) return;
    double t = now();
    if (t < lastLine_) lastLine_ = since_ = t;  // a clock that stepped back
    if (phase_ == Phase::Banner && t - since_ > kBannerWait) {
        out.fail = "no banner from the server";
    } else if (phase_ == Phase::Reply && t - since_ > kReplyWait) {
        out.fail = "no answer to the log-in";
    } else if (t - lastLine_ > kSilence) {
        out.fail = "server silent for 60 s";
    }
    if (reader_.dropped() != reportedDrops_ && notices_.empty()) {
        reportedDrops_ = reader_.dropped();
        say("NET: " + std::to_string(reportedDrops_) + " bad server lines dropped");
    }
}

double NetCodec::pollDueIn(Clock&) const {
    if (phase_ == Phase::Closed) return std::numeric_limits<double>::infinity();
    double t = now();
    double due = lastLine_ + kSilence - t;
    if (phase_ == Phase::Banner) due = std::min(due, since_ + kBannerWait - t);
    if (phase_ == Phase::Reply) due = std::min(due, since_ + kReplyWait - t);
    return std::max(due, 0.0) + 0.01;
}

std::unique_ptr<SerialPort> makeNetDevice(const std::string& options, std::string& why) {
    NetOptions opt;
    if (!parseNetOptions(options, opt, why)) return nullptr;
    auto port = std::make_unique<NetSerial>(opt.host, opt.port);
    port->setCodec(std::make_unique<NetCodec>(opt));
    return port;
}

NetCodec* netLink(SerialPort& port) {
    return dynamic_cast<NetCodec*>(port.codec());
}

}  // namespace zolt::platform
