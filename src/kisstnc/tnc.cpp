/*
 * Turns the bytes a host types into commands, transmitted frames and connections, and gathers what
 * the host will read back in one output buffer. Host bytes become lines, and the mode at the
 * moment of each CR decides whether a line runs as a command or goes out as text. Settings live
 * mostly as strings in one map, read afresh when they are needed. A connection is held in one of
 * two ways: a direct pointer between two TNCs on the same channel, or a link state machine whose
 * returned actions are carried out here. The radio drives the other direction through hear,
 * hearLink and tick, and its pointer may be null once the channel has gone.
 */
#include "kisstnc/tnc.h"

#include <cctype>
#include <cstdio>
#include <utility>

namespace zolt::kisstnc {

namespace {

// Tells the end of runCommand how to check and store an argument. Special commands are picked out
// by name before that point, so a new Special entry also needs its own branch there.
enum class Kind { Flag, Number, Text, Special };

struct Command {
    const char* name;
    const char* shortest;  // the shortest abbreviation the TNC takes
    Kind kind;
    // Starting value, copied into the settings map by the constructor. Special entries other than
    // MONITOR are not copied, since their state is kept elsewhere or they have none.
    const char* initial;
    // Inclusive limits, applied to Number settings alone; MONITOR and BEACON pass their own limits
    // to setNumber.
    int lo = 0, hi = 255;
};

// Settings a TNC-2 keeps, and the AEA and KAM ones a station may send to any TNC.
const Command kCommands[] = {
    {"MYCALL", "MY", Kind::Special, ""},
    {"MYALIAS", "MYA", Kind::Special, ""},
    {"UNPROTO", "U", Kind::Special, ""},
    {"BEACON", "B", Kind::Special, ""},
    {"BTEXT", "BT", Kind::Text, ""},
    {"CONNECT", "C", Kind::Special, ""},
    {"CONVERSE", "CONV", Kind::Special, ""},
    {"K", "K", Kind::Special, ""},
    {"DISCONNE", "D", Kind::Special, ""},
    {"MONITOR", "M", Kind::Special, "ON"},
    {"ECHO", "E", Kind::Flag, "ON"},
    {"FLOW", "F", Kind::Flag, "ON"},
    {"PACLEN", "P", Kind::Number, "128", 0, 255},
    {"MSTAMP", "MS", Kind::Flag, "OFF"},
    {"MRPT", "MR", Kind::Flag, "ON"},
    {"HEADERLN", "HEA", Kind::Flag, "OFF"},
    {"DIGIPEAT", "DIG", Kind::Flag, "ON"},
    {"EXPERT", "EXP", Kind::Flag, "OFF"},
    {"SCREENLN", "SCR", Kind::Number, "80", 0, 255},
    {"LFADD", "LF", Kind::Flag, "OFF"},
    {"AUTOLF", "AU", Kind::Flag, "ON"},
    {"MCOM", "MCOM", Kind::Flag, "OFF"},
    {"MCON", "MCON", Kind::Flag, "OFF"},
    {"MALL", "MA", Kind::Flag, "ON"},
    {"MAXFRAME", "MAX", Kind::Number, "4", 1, 7},
    {"AX25L2V2", "AX", Kind::Flag, "ON"},
    {"TXDELAY", "TX", Kind::Number, "30", 0, 120},
    {"BKONDEL", "BK", Kind::Flag, "ON"},
    {"CONSTAMP", "CONS", Kind::Flag, "OFF"},
    {"CONOK", "CONO", Kind::Flag, "ON"},
    {"CONMODE", "CONM", Kind::Text, "CONVERS"},
    {"CHECK", "CH", Kind::Number, "30", 0, 250},
    {"CMSG", "CMS", Kind::Flag, "OFF"},
    {"CTEXT", "CT", Kind::Text, ""},
    {"DAYTIME", "DA", Kind::Special, ""},
    {"DWAIT", "DW", Kind::Number, "16", 0, 250},
    {"FRACK", "FR", Kind::Number, "3", 1, 15},
    {"RETRY", "RE", Kind::Number, "10", 0, 15},
    {"PERSIST", "PE", Kind::Number, "63", 0, 255},
    {"SLOTTIME", "SL", Kind::Number, "10", 0, 255},
    {"PASSALL", "PASSA", Kind::Flag, "OFF"},
    {"NEWMODE", "NE", Kind::Flag, "OFF"},
    {"NOMODE", "NO", Kind::Flag, "OFF"},
    {"CR", "CR", Kind::Flag, "ON"},
    {"XFLOW", "X", Kind::Flag, "ON"},
    {"TRACE", "TRAC", Kind::Flag, "OFF"},
    {"8BITCONV", "8", Kind::Flag, "OFF"},
    {"ALFP", "ALFP", Kind::Flag, "OFF"},
    {"ACRDISP", "ACRD", Kind::Number, "0", 0, 255},
    {"ALFDISP", "ALFD", Kind::Flag, "ON"},
    {"MFILTER", "MFI", Kind::Text, ""},
    {"MONMODE", "MONM", Kind::Flag, "OFF"},
};

std::string upper(std::string s) {
    // toupper is undefined for negative values, which a plain char above 127 can be, hence the
    // cast to unsigned char.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
}

// Takes a word already in upper case. Returns null when nothing matches.
const Command* lookup(const std::string& word) {
    for (const auto& c : kCommands)
        if (word == c.name) return &c;
    // Abbreviations go to the first fitting entry, so the table order matters. "CON" is CONNECT
    // because it stands before CONVERSE and CONMODE; "CONV" is no prefix of CONNECT and falls
    // through to CONVERSE.
    for (const auto& c : kCommands) {
        std::string_view full = c.name;
        // The word must lie between the shortest form and the full name: "MO" is at least "M" and
        // begins MONITOR, while "T" is shorter than "TX" and finds nothing.
        if (word.size() >= std::string_view(c.shortest).size() && full.starts_with(word) &&
            std::string_view(word).starts_with(c.shortest))
            return &c;
    }
    return nullptr;
}

// Splits at spaces and commas alike, and runs of them give no empty words: "ZOLT VIA RELAY, WIDE"
// becomes ZOLT, VIA, RELAY and WIDE.
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : text) {
        if (c == ' ' || c == ',') {
            if (!cur.empty()) out.push_back(std::move(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(std::move(cur));
    return out;
}

const char* kBadParameter = "?bad parameter";

}  // namespace

Tnc::Tnc(Radio& radio, const std::string& myCall) : ch_(&radio) {
    for (const auto& c : kCommands)
        if (c.kind != Kind::Special || std::string_view(c.name) == "MONITOR")
            values_[c.name] = c.initial;
    values_["BEACON"] = "EVERY 0";
    myCall_ = normalCall(myCall);
    if (myCall_.empty()) myCall_ = "NOCALL";
    // Attaching comes last, so the radio is handed a TNC whose settings and call are already in
    // place.
    ch_->attach(this);
}

Tnc::~Tnc() {
    // The other TNC holds a pointer back to this one; the local disconnect clears both ends, so
    // that none is left pointing at a destroyed object.
    if (peer_) disconnect(true);
    if (ch_) ch_->detach(this);
}

// Forgets the channel and the peer without calling either. With both pointers null the destructor
// skips the disconnect and the detach.
void Tnc::channelGone() {
    ch_ = nullptr;
    peer_ = nullptr;
}

std::string Tnc::eol() const {
    return flag("AUTOLF") ? "\r\n" : "\r";
}

bool Tnc::flag(const std::string& name) const {
    auto it = values_.find(name);
    if (it == values_.end()) return false;
    const std::string& v = it->second;
    // Numeric settings count as on unless they are exactly "0", so MONITOR 3 monitors and MONITOR
    // 0 does not. setNumber stores "00" as "0", which keeps this test valid for typed values.
    return v == "ON" || (!v.empty() && std::isdigit(static_cast<unsigned char>(v[0])) && v != "0");
}

std::string Tnc::setting(const std::string& name) const {
    if (name == "MYCALL") return myCall_;
    if (name == "MYALIAS") return myAlias_;
    // The answer text begins with "UNPROTO ", eight characters, which are cut off to leave the
    // value.
    if (name == "UNPROTO") return unprotoText().substr(8);
    auto it = values_.find(name);
    return it == values_.end() ? std::string() : it->second;
}

std::string Tnc::unprotoText() const {
    std::string t = "UNPROTO " + dest_;
    for (size_t i = 0; i < path_.size(); ++i) t += (i == 0 ? " VIA " : ",") + path_[i];
    return t;
}

void Tnc::print(const std::string& text) {
    if (text.empty()) return;
    // A host that never reads loses what does not fit, as with a real TNC's buffer.
    if (out_.size() + text.size() <= kOutputLimit) out_ += text;
    // Noted even when the text itself did not fit and was lost.
    lineOpen_ = text.back() != '\r' && text.back() != '\n';
}

void Tnc::prompt() {
    print("cmd:");
}
void Tnc::endLine() {
    print(eol());
}

// Polling first lets frames and timers that are due add their output before the buffer is handed
// over and emptied.
std::string Tnc::read() {
    if (ch_) ch_->poll();
    return std::exchange(out_, {});
}

size_t Tnc::waiting() {
    if (ch_) ch_->poll();
    return out_.size();
}

void Tnc::write(std::string_view bytes) {
    // The host's bytes are taken before anything that became due on the channel meanwhile:
    // a Ctrl-C gets its prompt at once, ahead of the next monitored frame.
    processHostBytes(bytes);
    if (ch_) ch_->poll();
}

void Tnc::processHostBytes(std::string_view bytes) {
    bool echo = flag("ECHO");
    for (char ch : bytes) {
        auto c = static_cast<unsigned char>(ch);
        if (c == 3) {
            // Ctrl-C wherever it comes: the half-typed line is dropped, command mode.
            line_.clear();
            mode_ = Mode::Command;
            commands_.push_back({ch_ ? ch_->dayTime() : 0, "\x03"});
            endLine();
            prompt();
            continue;
        }
        // The CR is echoed before the line runs, so the answer starts on a line of its own. Mode
        // is looked at for each CR: in one write of "CONV\rHELLO\r" the first line is a command
        // and the second is sent as text.
        if (c == '\r') {
            if (echo) endLine();
            // The line is taken out of the buffer before it runs, so whatever the command does to
            // line_ cannot disturb the text being worked on.
            std::string line = std::exchange(line_, {});
            if (mode_ == Mode::Command)
                runCommand(line);
            else
                converseLine(line);
            // The command just run may have been ECHO itself; the rest of the same write follows
            // the new setting.
            echo = flag("ECHO");
            continue;
        }
        if (c == 8 || c == 127) {
            if (!line_.empty()) {
                line_.pop_back();
                if (echo) print("\b \b");
            }
            continue;
        }
        if (c == 0x18) {  // Ctrl-X cancels the line
            line_.clear();
            if (echo) print("\\" + eol());
            continue;
        }
        if (c < 32) continue;  // line feeds and other control characters are not text
        // Characters past the limit are neither kept nor echoed; backspace still works and makes
        // room again.
        if (line_.size() >= kLineLimit) continue;
        line_ += ch;
        if (echo) print(std::string(1, ch));
    }
}

// An argument it does not know leaves the setting as it was and returns false, which lets MONITOR
// go on to try it as a number.
bool Tnc::setFlag(const std::string& name, const std::string& arg) {
    std::string a = upper(arg);
    if (a == "ON" || a == "YES" || a == "Y")
        values_[name] = "ON";
    else if (a == "OFF" || a == "NO" || a == "N")
        values_[name] = "OFF";
    else
        return false;
    return true;
}

bool Tnc::setNumber(const std::string& name, const std::string& arg, int lo, int hi) {
    // At most five digits, so the largest value built below is 99999 and the int cannot overflow.
    // A sign is no digit and is refused.
    if (arg.empty() || arg.size() > 5) return false;
    int n = 0;
    for (char c : arg) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        n = n * 10 + (c - '0');
    }
    if (n < lo || n > hi) return false;
    // Stored from the number, not from the typed text, so "030" is kept as "30".
    values_[name] = std::to_string(n);
    return true;
}

// Reads "CALL" or "CALL VIA HOP,HOP". The outputs are written only once the whole argument has
// passed, so a mistyped UNPROTO keeps the old destination and path. Without VIA the path becomes
// empty.
bool Tnc::parseAddress(const std::string& arg, std::string& dest, std::vector<std::string>& via) {
    auto w = words(arg);
    if (w.empty()) return false;
    std::string d = normalCall(w[0]);
    if (d.empty()) return false;
    std::vector<std::string> hops;
    if (w.size() > 1) {
        std::string v = upper(w[1]);
        if (v != "VIA" && v != "V") return false;
        // "ZOLT VIA" without a hop is refused. The first two words are not hops: "ZOLT VIA
        // RELAY,WIDE" has four words and counts as two.
        if (w.size() == 2 || w.size() - 2 > kMaxHops) return false;
        for (size_t i = 2; i < w.size(); ++i) {
            std::string h = normalCall(w[i]);
            if (h.empty()) return false;
            hops.push_back(h);
        }
    }
    dest = d;
    via = std::move(hops);
    return true;
}

// Runs one line and answers it. Branches that return early see to their own prompt, or give none
// on entering converse mode; the others fall to the end, where a false ok adds the bad parameter
// answer before the prompt.
void Tnc::runCommand(const std::string& raw) {
    std::string line = trim(raw);
    if (line.empty()) {
        // An empty line asks for the prompt again, on a line of its own.
        endLine();
        prompt();
        return;
    }
    commands_.push_back({ch_ ? ch_->dayTime() : 0, line});
    // KAM port prefixes select the HF or VHF port; this TNC has one.
    if (line[0] == '~' || line[0] == '|') {
        prompt();
        return;
    }
    size_t sp = line.find(' ');
    std::string word = upper(line.substr(0, sp));
    std::string arg = sp == std::string::npos ? "" : trim(line.substr(sp + 1));
    const Command* cmd = lookup(word);
    if (!cmd) {
        print("?EH" + eol());
        prompt();
        return;
    }
    std::string name = cmd->name;
    auto answer = [&](const std::string& text) { print(text + eol()); };
    bool ok = true;

    if (name == "CONVERSE" || name == "K") {
        mode_ = Mode::Converse;
        if (ch_) ch_->hostReady();
        return;
    }
    if (name == "CONNECT") {
        connect(arg);
        return;
    }
    if (name == "DISCONNE") {
        // A direct peer and a state machine link are released by separate means. disconnect(true)
        // prints no prompt on this side, so the one below is needed.
        if (peer_) disconnect(true);
        if (link_) runLink(ax25::Event::disconnect(ch_ ? ch_->now() : 0));
        prompt();
        return;
    }
    if (name == "DAYTIME") {
        auto t = platform::civilFromWall(ch_ ? ch_->now() : 0);
        char buf[40];
        std::snprintf(buf, sizeof buf, "%02d/%02d/%02d %02d:%02d:%02d", t.month, t.day,
                      t.year % 100, t.hour, t.minute, t.second);
        answer(buf);
        prompt();
        return;
    }
    if (name == "MYCALL" || name == "MYALIAS") {
        std::string& target = name == "MYCALL" ? myCall_ : myAlias_;
        if (arg.empty()) {
            answer(name + " " + target);
        } else {
            std::string call = normalCall(arg);
            // MYALIAS takes "%" even when normalCall returns nothing for it, which leaves the
            // alias empty.
            ok = !call.empty() || (name == "MYALIAS" && arg == "%");
            if (ok) target = call;
        }
    } else if (name == "UNPROTO") {
        if (arg.empty())
            answer(unprotoText());
        else
            ok = parseAddress(arg, dest_, path_);
    } else if (name == "BEACON") {
        if (arg.empty()) {
            answer("BEACON " + values_["BEACON"]);
        } else {
            auto w = words(upper(arg));
            std::string first = w.empty() ? "" : w[0];  // "B ," has no words at all
            std::string how = first == "E" || first == "EVERY"   ? "EVERY"
                              : first == "A" || first == "AFTER" ? "AFTER"
                                                                 : "";
            // BEACON_N is a scratch entry that borrows the digit and range checks of setNumber; it
            // is erased below whether or not the command was good.
            ok = !how.empty() && w.size() == 2 && setNumber("BEACON_N", w[1], 0, 250);
            if (ok) {
                int n = std::stoi(values_["BEACON_N"]);
                values_["BEACON"] = how + " " + std::to_string(n);
                // The count is in units of ten seconds: "B E 6" stores "EVERY 6" and sets the
                // first beacon 60 seconds from now. Zero turns the beacon off.
                nextBeacon_ = n > 0 && ch_ ? ch_->now() + n * 10.0 : kNever;
            }
            values_.erase("BEACON_N");
        }
    } else if (name == "MONITOR") {
        if (arg.empty())
            answer(name + " " + values_[name]);
        else
            ok = setFlag(name, arg) || setNumber(name, arg, 0, 6);
    } else if (arg.empty()) {
        answer(name + " " + values_[name]);
    } else if (cmd->kind == Kind::Flag) {
        ok = setFlag(name, arg);
    } else if (cmd->kind == Kind::Number) {
        ok = setNumber(name, arg, cmd->lo, cmd->hi);
        // The radio is told after the value is stored, and gets the checked number rather than the
        // typed text.
        if (ok && ch_) ch_->settingChanged(name, std::stoi(values_[name]));
    } else {
        // "%" clears a text setting, as an empty argument already means show it. Longer text is
        // cut at 120 characters, and its case is kept.
        values_[name] = arg == "%" ? "" : arg.substr(0, 120);
    }
    if (!ok) answer(kBadParameter);
    prompt();
}

Frame Tnc::unprotoFrame(const std::string& info) const {
    Frame f;
    f.source = myCall_;
    f.dest = dest_;
    for (const auto& h : path_) f.path.push_back({h, false});
    f.info = info;
    return f;
}

// Sends a converse line by the first way that applies: the link, the direct peer, or an unproto
// frame. An empty line still goes out on a connection but makes no unproto frame.
void Tnc::converseLine(const std::string& line) {
    if (linked()) {
        // The host's CR was taken off when the line was cut from the input, so it is put back here
        // for the far end.
        runLink(ax25::Event::send(ch_ ? ch_->now() : 0, line + "\r"));
        return;
    }
    if (peer_) {
        if (ch_) {
            Frame f;
            f.source = myCall_;
            f.dest = peerCall_;
            f.info = line;
            ch_->logConnected(std::move(f));
        }
        // The text goes straight into the other TNC's output; the frame built above serves the
        // radio's log.
        peer_->receiveText(line);
        return;
    }
    if (line.empty() || !ch_) return;
    ch_->transmit(unprotoFrame(line), this);
}

void Tnc::hear(const Frame& f) {
    if (!flag("MONITOR")) return;
    // While connected, monitored frames would mix with the conversation, so they are shown only
    // with MCON on.
    if ((peer_ || linked()) && !flag("MCON")) return;
    // In command mode a frame heard after the prompt starts a line of its own, so that the
    // prompt is read as the answer it is; in converse mode it follows whatever was printed.
    if (lineOpen_ && mode_ == Mode::Command) endLine();
    if (f.raw) {
        print(f.rawText + eol());
        return;
    }
    bool path = flag("MRPT");
    if (flag("HEADERLN"))
        print(monitorHeader(f, aea_, path) + ":" + eol() + std::string(monitorInfo(f)) + eol());
    else
        print(monitorLine(f, aea_, path) + eol());
}

void Tnc::tick(double now) {
    if (link_) runLink(ax25::Event::tick(now));
    if (now < nextBeacon_) return;
    auto w = words(values_["BEACON"]);
    int every = w.size() == 2 ? std::stoi(w[1]) : 0;
    // Counted from now rather than from the missed due time, so a late poll sends one beacon and
    // not a burst to catch up. It is set again even when BTEXT is empty.
    nextBeacon_ = every > 0 ? now + every * 10.0 : kNever;
    const std::string& text = values_["BTEXT"];
    if (!text.empty() && ch_) ch_->transmit(unprotoFrame(text), this);
}

double Tnc::nextDue() const {
    double due = nextBeacon_;
    if (link_) {
        // A link timer of zero is not running and must not be taken as the earliest time.
        if (link_->t1 != 0) due = std::min(due, link_->t1);
        if (link_->t3 != 0) due = std::min(due, link_->t3);
    }
    return due;
}

std::string Tnc::connectNotice(const std::string& call) const {
    std::string n = "*** CONNECTED to " + call;
    if (flag("CONSTAMP")) {
        auto t = platform::civilFromWall(ch_ ? ch_->now() : 0);
        char buf[40];
        std::snprintf(buf, sizeof buf, " [%02d/%02d/%02d %02d:%02d:%02d]", t.month, t.day,
                      t.year % 100, t.hour, t.minute, t.second);
        n += buf;
    }
    return n + eol();
}

void Tnc::connect(const std::string& arg) {
    std::string call;
    std::vector<std::string> via;
    if (arg.empty()) {
        print(std::string(peer_ || linked() ? "Link state is: CONNECTED to " + peerCall_
                                            : "Link state is: DISCONNECTED") +
              eol());
        prompt();
        return;
    }
    // Parsed into locals, so a connect request leaves the UNPROTO path alone. On a radio that
    // holds links, a TNC cannot call itself.
    if (!parseAddress(arg, call, via) || (ch_ && ch_->holdsLinks() && call == myCall_)) {
        print(kBadParameter + eol());
        prompt();
        return;
    }
    if (const char* refusal = ch_ ? ch_->connectRefusal() : nullptr) {
        print(refusal + eol());
        prompt();
        return;
    }
    if (peer_ || linked()) {
        print("Link state is: CONNECTED to " + peerCall_ + eol());
        prompt();
        return;
    }
    // A TNC on the same simulated channel is reached at once; any other over the air.
    Tnc* other = ch_ && call != myCall_ ? ch_->findTnc(call) : nullptr;
    if (!other && ch_ && ch_->holdsLinks()) {
        linkConnect(call, via);
        return;
    }
    // No such station, a busy one and one with CONOK off look the same to the caller.
    if (!other || other->peer_ || other->linked() || !other->flag("CONOK")) {
        print("*** retry count exceeded" + eol() + "*** DISCONNECTED" + eol());
        prompt();
        return;
    }
    // Both ends must point at each other: this side is set here and the other in acceptFrom, and
    // disconnect clears the pair.
    peer_ = other;
    peerCall_ = other->myCall_;
    mode_ = Mode::Converse;
    print(connectNotice(peerCall_));
    other->acceptFrom(this);
}

void Tnc::acceptFrom(Tnc* caller) {
    peer_ = caller;
    peerCall_ = caller->myCall_;
    // A TNC set for conversation goes straight to converse mode on a connection.
    mode_ = Mode::Converse;
    // What the host had half typed was meant as a command and must not become the start of a line
    // to the caller.
    line_.clear();
    print(connectNotice(peerCall_));
}

void Tnc::disconnect(bool local) {
    // The pointer is cleared before the other end is told. That call passes false, so it does not
    // come back here and the exchange ends after one step.
    Tnc* other = std::exchange(peer_, nullptr);
    peerCall_.clear();
    print("*** DISCONNECTED" + eol());
    // The end that did not ask goes back to command mode by itself and shows a prompt if it was
    // conversing. On the asking side runCommand prints the prompt.
    if (!local) {
        if (mode_ == Mode::Converse) prompt();
        mode_ = Mode::Command;
    }
    if (other && local) other->disconnect(false);
}

void Tnc::receiveText(const std::string& line) {
    print(line + eol());
}

// Connections over a radio that carries AX.25 frames are held by the link state machine.
bool Tnc::linked() const {
    // Every state but Disconnected counts, so a link being set up or released is also treated as
    // taken.
    return link_ && link_->state != ax25::LinkState::Disconnected;
}

ax25::LinkParams Tnc::linkParams() const {
    auto number = [this](const char* name) {
        auto it = values_.find(name);
        return it == values_.end() ? 0 : std::atoi(it->second.c_str());
    };
    ax25::LinkParams p;
    p.frack = number("FRACK");
    p.retry = number("RETRY");
    // Scaled by ten: CHECK 30 gives 300.
    p.check = number("CHECK") * 10.0;
    if (p.check <= 0) p.check = 1e9;  // CHECK 0: a quiet link is never polled
    p.maxframe = number("MAXFRAME");
    int paclen = number("PACLEN");
    // PACLEN 0 stands for the largest information field, not for empty packets.
    p.paclen = paclen == 0 ? static_cast<int>(ax25::kMaxInfo) : paclen;
    // Held by a TNC beside it on the simulated channel, it is busy for callers over the air.
    p.conok = flag("CONOK") && !peer_;
    return p;
}

// An idle link takes the settings and the call as they are now.
void Tnc::freshLink() {
    // A link in use is left alone, so a changed MYCALL or FRACK takes effect with the next
    // connection.
    if (linked()) return;
    ax25::Address me;
    if (!ax25::parseAddress(myCall_, me)) me = ax25::Address{"NOCALL"};
    link_ = ax25::Link::idle(me, linkParams());
}

void Tnc::linkConnect(const std::string& call, const std::vector<std::string>& via) {
    ax25::Address to;
    std::vector<ax25::Address> path;
    bool ok = ax25::parseAddress(call, to);
    for (const auto& v : via) {
        ax25::Address a;
        // One bad hop keeps ok false for the rest; the blank addresses pushed after it are thrown
        // away with the path below.
        ok = ok && ax25::parseAddress(v, a);
        path.push_back(a);
    }
    if (!ok || path.size() > ax25::kMaxDigis) {
        print(kBadParameter + eol());
        prompt();
        return;
    }
    freshLink();
    // Set before the link answers, so the call can be shown during setup. The Connected action
    // replaces it with the remote address, and Disconnected clears it.
    peerCall_ = ax25::addressText(to);
    runLink(ax25::Event::connect(ch_ ? ch_->now() : 0, to, std::move(path)));
}

void Tnc::hearLink(const ax25::Frame& f) {
    if (f.kind() == ax25::FrameKind::Ui) return;
    // An idle link is rebuilt before it sees the frame, so an incoming call is judged by the
    // present MYCALL and CONOK.
    freshLink();
    runLink(ax25::Event::heard(ch_ ? ch_->now() : 0, f));
}

void Tnc::runLink(const ax25::Event& e) {
    if (!link_) return;
    // The step consumes the old state and returns the new one with a list of actions. The new
    // state is stored before any action runs, so linked() and the Refused test below see the link
    // as it is after the event.
    ax25::Step s = ax25::step(std::move(*link_), e);
    link_ = std::move(s.link);
    for (const auto& a : s.actions) {
        switch (a.kind) {
            case ax25::Action::Kind::Send:
                if (ch_) ch_->transmitLink(a.frame, this);
                break;
            case ax25::Action::Kind::Deliver: {
                std::string text;
                // Each CR from the far end becomes this host's line ending: with AUTOLF on, "HI\r"
                // prints as "HI\r\n". Data may stop in mid-line, which is why the notices below
                // first close an open line.
                for (char c : a.data) text += c == '\r' ? eol() : std::string(1, c);
                print(text);
                break;
            }
            case ax25::Action::Kind::Connected:
                peerCall_ = ax25::addressText(a.remote);
                if (lineOpen_) endLine();
                print(connectNotice(peerCall_));
                mode_ = Mode::Converse;
                line_.clear();
                break;
            case ax25::Action::Kind::RetryExceeded:
                if (lineOpen_) endLine();
                print("*** retry count exceeded" + eol());
                break;
            case ax25::Action::Kind::Busy:
                if (lineOpen_) endLine();
                print("*** " + ax25::addressText(a.remote) + " busy" + eol());
                break;
            case ax25::Action::Kind::Disconnected:
                if (lineOpen_) endLine();
                print("*** DISCONNECTED" + eol());
                peerCall_.clear();
                // Text typed from here on is taken as commands, whichever end closed the link.
                mode_ = Mode::Command;
                prompt();
                break;
            case ax25::Action::Kind::Refused:
                // More than the link holds, or typed while it is being released: said, never
                // dropped unseen.
                if (lineOpen_) endLine();
                // A link that is up but not being released refused for lack of room; in the other
                // cases there is no connection to carry the text. The count includes the CR that
                // converseLine added.
                print(std::string(linked() && link_->state != ax25::LinkState::AwaitingRelease
                                      ? "*** buffer full, "
                                      : "*** not connected, ") +
                      std::to_string(a.data.size()) + " characters not sent" + eol());
                break;
        }
    }
}

}  // namespace zolt::kisstnc
