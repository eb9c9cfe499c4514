#pragma once
// Serial backends on file descriptors: a terminal device and a TCP connection.
#include <string>
#include <vector>

#include "platform/host_port.h"
#include "platform/serial.h"

namespace zolt::platform {

class FdSerial : public SerialPort {
  public:
    ~FdSerial() override;
    int pollFd() const override { return fd_; }

  protected:
    void doClose() override;
    bool fill(std::string& rx) override;
    bool doWrite(std::string_view text) override;
    long doSend(std::string_view text) override;
    int fd_ = -1;
    // A socket that reads 0 bytes was closed by its peer; a terminal just has nothing yet.
    bool zeroReadIsClose_ = true;
    bool socket_ = false;  // written with send(), so a vanished peer cannot raise SIGPIPE
};

class TtySerial : public FdSerial {
  public:
    // A fixed baud rate (a KISS TNC's line speed) overrides the one the program opens with.
    explicit TtySerial(std::string path, int fixedBaud = 0)
        : path_(std::move(path)), fixedBaud_(fixedBaud) {
        zeroReadIsClose_ = false;
    }
    std::string describe() const override { return path_; }

  protected:
    bool doOpen(int baud) override;
    void doModemLines(bool dtr, bool rts) override;

  private:
    std::string path_;
    int fixedBaud_;
};

// The connection is made without blocking the program: open() waits for it a moment, later
// tries (after the peer went away) complete in the background.
class TcpSerial : public FdSerial {
  public:
    TcpSerial(std::string host, std::string port) : host_(std::move(host)), port_(std::move(port)) {
        socket_ = true;
    }
    std::string describe() const override { return "tcp:" + hostPortText(host_, port_); }

  protected:
    bool doOpen(int baud) override;
    int openProgress() override;

  private:
    bool connectNext();
    std::string host_, port_;
    std::vector<std::string> addresses_;  // each a sockaddr of the resolved host
    std::vector<int> families_;
    size_t next_ = 0;
    bool connecting_ = false;
};

}  // namespace zolt::platform
