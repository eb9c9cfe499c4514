#pragma once
// Serial ports as the program sees them: "COM1:" and "COM2:", each backed by a device chosen
// on the command line. A device that fails never ends the program: the port reports the
// failure once through its error hook and keeps trying to come back.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace zolt::platform {

class SerialPort {
  public:
    virtual ~SerialPort() = default;

    // Opens at a baud rate, 8N1, no flow control. False when the device cannot be opened.
    bool open(int baud);
    bool isOpen() const { return open_; }
    void close();

    int waiting();              // characters waiting
    std::string readAll();      // everything waiting
    int readChar();             // one character, or -1 when none waits
    std::string readUntilCr();  // up to and including CR, or all that waits when no CR
    bool write(std::string_view text);

    void setDtr(bool on);
    void setRts(bool on);
    bool dtr() const { return dtr_; }
    bool rts() const { return rts_; }
    int baud() const { return baud_; }

    // Descriptor to wait on, or -1 when the backend has none (in-process devices).
    virtual int pollFd() const { return -1; }
    virtual std::string describe() const = 0;

    // Called with a device I/O message when the device fails or disappears.
    std::function<void(const std::string&)> onError;

  protected:
    virtual bool doOpen(int baud) = 0;
    virtual void doClose() {}
    // Moves whatever the device has ready into the receive buffer; false when it failed.
    virtual bool fill(std::string& rx) = 0;
    virtual bool doWrite(std::string_view text) = 0;
    virtual void doModemLines(bool dtr, bool rts) {}
    void fail(const std::string& why);

  private:
    void pump();
    std::string rx_;
    bool open_ = false;
    bool failed_ = false;
    double retryAfter_ = 0;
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
};

// A port for tests: a test feeds what the device "sends" and reads what the program wrote.
class ScriptedSerial : public SerialPort {
  public:
    void feed(std::string_view bytes) { incoming_.append(bytes); }
    std::string takeWritten() { return std::exchange(written_, {}); }
    const std::string& written() const { return written_; }
    bool openFails = false;
    int lastBaud = 0;
    int modemLineChanges = 0;
    std::string describe() const override { return "scripted"; }

  protected:
    bool doOpen(int baud) override {
        lastBaud = baud;
        return !openFails;
    }
    bool fill(std::string& rx) override {
        rx.append(incoming_);
        incoming_.clear();
        return true;
    }
    bool doWrite(std::string_view text) override {
        written_.append(text);
        return true;
    }
    void doModemLines(bool, bool) override { ++modemLineChanges; }

  private:
    std::string incoming_;
    std::string written_;
};

// Device kinds beyond the built-in ones ("none", "tcp:HOST:PORT", a terminal path) register
// here, by the text before the first ':' (or the whole text): "sim", "kiss", ...
// A factory returns null with `why` set when its options are wrong.
using SerialFactory =
    std::function<std::unique_ptr<SerialPort>(const std::string& options, std::string& why)>;
void registerSerialKind(const std::string& kind, SerialFactory factory);

// Builds the device named by a command-line text. Null when the text names nothing usable;
// `why` says what was wrong.
std::unique_ptr<SerialPort> makeSerialDevice(const std::string& spec, std::string& why);

}  // namespace zolt::platform
