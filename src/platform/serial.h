#pragma once
// Serial ports as the program sees them: "COM1:" and "COM2:", each backed by a device chosen
// on the command line. A device that fails never ends the program: the port reports the
// failure once through its error hook and keeps trying to come back, 1 s after the loss and
// then at growing intervals up to 30 s; the program watches link() and restores() to learn
// that the link was lost and came back.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zolt::platform {

class Clock;

// A protocol spoken with the device in place of the program's plain text (KISS): it turns
// what the device sends into what the program reads, and what the program writes into what
// the device gets. Each call may produce both.
class LinkCodec {
  public:
    struct Out {
        std::string toProgram, toDevice;
        std::string fail;  // not empty: the link is dead for this reason (after the rest)
    };
    virtual ~LinkCodec() = default;
    virtual std::string prefix() const = 0;  // "kiss:", for messages
    // The link is up (the first time or again).
    virtual void opened(Out& out) = 0;
    virtual void fromDevice(std::string_view bytes, Out& out) = 0;
    virtual void fromProgram(std::string_view text, Out& out) = 0;
    // On every look at the port: what became due by itself.
    virtual void poll(Out& out) = 0;
    // Real seconds until poll next has something by itself (infinity: never).
    virtual double pollDueIn(Clock& clock) const { return std::numeric_limits<double>::infinity(); }
    // The link went down.
    virtual void closed() {}
    // False while the link has not shown that it works since it opened (a log-in not yet
    // answered): until then a loss is no new outage and the retries keep growing.
    virtual bool proven() const { return true; }
};

class SerialPort {
  public:
    // Closed: not opened. Connecting: a connection under way. Down: lost, or never reached;
    // it is tried again with a growing delay.
    enum class Link { Closed, Connecting, Up, Down };
    static constexpr double kFirstRetry = 1;     // seconds
    static constexpr double kLongestRetry = 30;  // seconds
    static constexpr double kConnectLimit = 10;  // a connection under way longer has failed
    static constexpr double kOpenWait = 2;       // open() waits this long for a connection

    virtual ~SerialPort() = default;

    // Opens at a baud rate, 8N1, no flow control. True when the device can be used now.
    // A device that cannot be opened (missing, nothing listening) is reported once through
    // onError and tried again quietly until close().
    bool open(int baud);
    bool isOpen() const { return link_ == Link::Up; }
    void close();
    Link link() const { return link_; }
    // How often the link came back after it was lost or could not be opened at first.
    unsigned restores() const { return restores_; }
    // Why the device was last lost or not reached.
    const std::string& problem() const { return problem_; }

    int waiting();              // characters waiting
    std::string readAll();      // everything waiting
    int readChar();             // one character, or -1 when none waits
    std::string readUntilCr();  // up to and including CR, or all that waits when no CR
    // What readUntilCr returns, appended to `to` (its room reused); true when it ended with
    // the CR.
    bool appendUntilCr(std::string& to);
    // A whole line already received, without its CR, into `to` (its room reused); the device
    // is not looked at. False, and `to` untouched, when no CR waits.
    bool takeLine(std::string& to);
    // Never waits for the device: what it cannot take now waits in the send queue. A text
    // that does not fit in the queue is dropped whole and counted. True while the link is up.
    bool write(std::string_view text);
    // Takes in what the device has ready, as a UART does while the program is busy elsewhere;
    // the program reads it later. Waits call it so that unread input cannot keep them awake.
    void receive() { pump(); }

    // The receive buffer holds at most this much, as a UART's buffer would: when the program
    // falls behind a device that sends faster than it reads, the oldest input is dropped.
    static constexpr size_t kReceiveLimit = 256 * 1024;
    // What one look at the device takes at most, so that a flooding device cannot keep a
    // read going.
    static constexpr size_t kFillLimit = 64 * 1024;
    // Bytes dropped so far because the receive buffer was full.
    uint64_t droppedBytes() const { return dropped_; }

    // The send queue holds at most this much. A device that takes nothing for kStallLimit
    // seconds while the queue is full is lost, like one that fails.
    static constexpr size_t kSendLimit = 64 * 1024;
    static constexpr double kStallLimit = 10;
    size_t unsentBytes() const { return tx_.size(); }
    // Bytes of texts dropped because the send queue was full.
    uint64_t droppedSendBytes() const { return droppedSend_; }

    void setDtr(bool on);
    void setRts(bool on);
    bool dtr() const { return dtr_; }
    bool rts() const { return rts_; }
    int baud() const { return baud_; }

    // Descriptor to wait on, or -1 when the backend has none (in-process devices).
    virtual int pollFd() const { return -1; }
    // Whether the wait should also wake when the descriptor can take more.
    bool wantsToSend() const { return link_ == Link::Up && !tx_.empty(); }
    // Real seconds until the port may have input its descriptor will not announce: a failed
    // device's next try, an in-process device's next output (infinity: none).
    double inputDueIn(Clock& clock) const;
    virtual std::string describe() const = 0;
    // The device with the protocol spoken on it: "kiss:tcp:127.0.0.1:8001".
    std::string name() const;

    void setCodec(std::unique_ptr<LinkCodec> codec) { codec_ = std::move(codec); }
    LinkCodec* codec() { return codec_.get(); }
    // Seconds of steady time for the retry schedule; tests set their own.
    void setTimeSource(std::function<double()> now) { now_ = std::move(now); }

    // Called with the device's name and the reason when the device fails or cannot be
    // reached: once for each outage.
    std::function<void(const std::string&)> onError;

  protected:
    // True when the device is open or a connection is under way (see openProgress).
    virtual bool doOpen(int baud) = 0;
    // 1 once the device is open, 0 while a connection is under way, -1 when it failed.
    virtual int openProgress() { return 1; }
    virtual void doClose() {}
    // Moves what the device has ready into the receive buffer, at most about kFillLimit
    // bytes a call; false when it failed.
    virtual bool fill(std::string& rx) = 0;
    virtual bool doWrite(std::string_view text) = 0;
    // Hands the device what it takes now without waiting: the number of bytes taken, or -1
    // when it failed. Devices that take everything at once need only doWrite.
    virtual long doSend(std::string_view text) {
        return doWrite(text) ? static_cast<long>(text.size()) : -1;
    }
    virtual void doModemLines(bool dtr, bool rts) {}
    // Backends say why an open or a read failed.
    void setProblem(std::string why) { problem_ = std::move(why); }
    // An in-process device's own answer for inputDueIn; one that cannot tell is looked at
    // every 50 ms.
    virtual double deviceInputDueIn(Clock& clock) const {
        return pollFd() >= 0 ? std::numeric_limits<double>::infinity() : 0.05;
    }
    // Real seconds from now until the program wall time `wall` (a test clock, which moves
    // only as far as it is idled, counts program seconds); a moment when it has passed.
    static double secondsUntilWall(double wall, Clock& clock);
    void fail(const std::string& why);

  private:
    double steady() const;
    void attempt();
    void progress();
    void up();
    void settle();
    void down();
    void pump();
    bool comeUp();
    void pumpCodec();
    void lost();
    void queue(std::string_view bytes);
    void flushQueue();
    void deliver(LinkCodec::Out& out);
    size_t buffered() const { return rx_.size() - head_; }
    void keepWithinLimit();
    void consumed(size_t n);
    // Received bytes from rx_[head_] on; lines are taken off by moving head_, so that
    // draining a large buffer line by line costs its length, not its length squared.
    std::string rx_;
    size_t head_ = 0;
    uint64_t dropped_ = 0;
    std::string tx_;
    uint64_t droppedSend_ = 0;
    double fullSince_ = -1;  // when a text last found the queue full and the device took nothing
    Link link_ = Link::Closed;
    bool inOpen_ = false;
    bool reported_ = false;  // this outage was reported
    bool proving_ = false;   // up, but its codec has not yet taken it as working
    bool restoring_ = false; // that connection ends an outage
    double retryAt_ = 0, connectStart_ = 0, delay_ = kFirstRetry;
    unsigned restores_ = 0;
    std::string problem_;
    std::unique_ptr<LinkCodec> codec_;
    std::function<double()> now_;
    int baud_ = 0;
    bool dtr_ = true, rts_ = true;
};

// A port with nothing behind it: opens, never receives, swallows what is written.
class NullSerial : public SerialPort {
  public:
    std::string describe() const override { return "none"; }

  protected:
    bool doOpen(int) override { return true; }
    bool fill(std::string&) override { return true; }
    bool doWrite(std::string_view) override { return true; }
    double deviceInputDueIn(Clock&) const override {
        return std::numeric_limits<double>::infinity();
    }
};

// A port for tests: a test feeds what the device "sends" and reads what the program wrote.
class ScriptedSerial : public SerialPort {
  public:
    void feed(std::string_view bytes) { incoming_.append(bytes); }
    std::string takeWritten() { return std::exchange(written_, {}); }
    const std::string& written() const { return written_; }
    bool openFails = false;
    bool linkFails = false;  // the next look at the device finds it gone (after what waits)
    int opens = 0;
    int lastBaud = 0;
    int modemLineChanges = 0;
    std::string describe() const override { return "scripted"; }

  protected:
    bool doOpen(int baud) override {
        lastBaud = baud;
        ++opens;
        if (openFails) setProblem("no such device");
        return !openFails;
    }
    bool fill(std::string& rx) override {
        if (taken_ == incoming_.size() && !linkFails) return true;  // nothing sent
        // What came before the device went is still read, as from a closed socket.
        if (std::exchange(linkFails, false)) {
            rx.append(incoming_, taken_);
            incoming_.clear();
            taken_ = 0;
            setProblem("device gone");
            return false;
        }
        // As a device: what it sent arrives in reads of bounded size. A read that takes all
        // of it into an empty buffer hands the text over whole.
        if (rx.empty() && taken_ == 0 && incoming_.size() <= kFillLimit) {
            rx.swap(incoming_);
            incoming_.clear();
            return true;
        }
        size_t n = std::min(incoming_.size() - taken_, kFillLimit);
        rx.append(incoming_, taken_, n);
        taken_ += n;
        if (taken_ == incoming_.size()) {
            incoming_.clear();
            taken_ = 0;
        }
        return true;
    }
    bool doWrite(std::string_view text) override {
        written_.append(text);
        return true;
    }
    void doModemLines(bool, bool) override { ++modemLineChanges; }

  private:
    std::string incoming_;
    size_t taken_ = 0;
    std::string written_;
};

// Device kinds beyond the built-in ones ("none", "tcp:HOST:PORT", a terminal path) register
// here, by the text before the first ':' (or the whole text): "sim", "kiss", ...
// A factory returns null with `why` set when its options are wrong.
using SerialFactory =
    std::function<std::unique_ptr<SerialPort>(const std::string& options, std::string& why)>;
void registerSerialKind(const std::string& kind, SerialFactory factory);

// The options of a device kind, "a=1,b,c=x": each name with its value ("" when it has none);
// empty items are skipped.
std::vector<std::pair<std::string, std::string>> deviceOptions(const std::string& text);

// Builds the device named by a command-line text. Null when the text names nothing usable;
// `why` says what was wrong.
std::unique_ptr<SerialPort> makeSerialDevice(const std::string& spec, std::string& why);

}  // namespace zolt::platform
