#include "platform/serial_posix.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace zolt::platform {

FdSerial::~FdSerial() {
    FdSerial::doClose();
}

void FdSerial::doClose() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool FdSerial::fill(std::string& rx) {
    if (fd_ < 0) return false;
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(fd_, buf, sizeof buf);
        if (n > 0) {
            rx.append(buf, static_cast<size_t>(n));
            continue;
        }
        if (n == 0) return !zeroReadIsClose_;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return true;
        if (errno == EINTR) continue;
        return false;
    }
}

bool FdSerial::doWrite(std::string_view text) {
    if (fd_ < 0) return false;
    size_t done = 0;
    int stalls = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && ++stalls < 200) {
            usleep(5000);  // a slow line drains; give up after about a second
            continue;
        }
        return false;
    }
    return true;
}

namespace {
speed_t speedFor(int baud) {
    switch (baud) {
        case 110:
            return B110;
        case 300:
            return B300;
        case 600:
            return B600;
        case 1200:
            return B1200;
        case 2400:
            return B2400;
        case 4800:
            return B4800;
        case 19200:
            return B19200;
        case 38400:
            return B38400;
        case 57600:
            return B57600;
        case 115200:
            return B115200;
        default:
            return B9600;
    }
}
}  // namespace

bool TtySerial::doOpen(int baud) {
    doClose();
    fd_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) return false;
    termios tio{};
    if (tcgetattr(fd_, &tio) == 0) {
        cfmakeraw(&tio);
        tio.c_cflag &= ~(PARENB | CSTOPB | CSIZE | CRTSCTS);
        tio.c_cflag |= CS8 | CLOCAL | CREAD;
        tio.c_iflag &= ~(IXON | IXOFF | IXANY);
        tio.c_cc[VMIN] = 0;
        tio.c_cc[VTIME] = 0;
        cfsetispeed(&tio, speedFor(baud));
        cfsetospeed(&tio, speedFor(baud));
        tcsetattr(fd_, TCSANOW, &tio);
    }
    return true;
}

void TtySerial::doModemLines(bool dtr, bool rts) {
    if (fd_ < 0) return;
    int bits = TIOCM_DTR;
    ioctl(fd_, dtr ? TIOCMBIS : TIOCMBIC, &bits);
    bits = TIOCM_RTS;
    ioctl(fd_, rts ? TIOCMBIS : TIOCMBIC, &bits);
}

bool TcpSerial::doOpen(int) {
    doClose();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    if (getaddrinfo(host_.c_str(), port_.c_str(), &hints, &res) != 0) return false;
    for (addrinfo* a = res; a; a = a->ai_next) {
        int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
            int one = 1;
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
            fd_ = fd;
            break;
        }
        ::close(fd);
    }
    freeaddrinfo(res);
    return fd_ >= 0;
}

}  // namespace zolt::platform
