#pragma once
// Serial backends on file descriptors: a terminal device and a TCP connection.
#include <string>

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
    int fd_ = -1;
    // A socket that reads 0 bytes was closed by its peer; a terminal just has nothing yet.
    bool zeroReadIsClose_ = true;
};

class TtySerial : public FdSerial {
  public:
    explicit TtySerial(std::string path) : path_(std::move(path)) { zeroReadIsClose_ = false; }
    std::string describe() const override { return path_; }

  protected:
    bool doOpen(int baud) override;
    void doModemLines(bool dtr, bool rts) override;

  private:
    std::string path_;
};

class TcpSerial : public FdSerial {
  public:
    TcpSerial(std::string host, std::string port)
        : host_(std::move(host)), port_(std::move(port)) {}
    std::string describe() const override { return "tcp:" + host_ + ":" + port_; }

  protected:
    bool doOpen(int baud) override;

  private:
    std::string host_, port_;
};

}  // namespace zolt::platform
