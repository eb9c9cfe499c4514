/*
 * Moves bytes between the port's buffers and a non-blocking file descriptor, either a terminal or
 * a TCP connection. fd_ is the state the classes share: -1 means closed, and each doOpen closes
 * the old descriptor before it opens anew. A terminal is ready once doOpen returns true. A TCP
 * connection may still be under way then: doOpen resolves the host into a list of addresses,
 * connectNext starts on the next one, and openProgress, called again while it returns 0, finishes
 * it or moves down the list.
 */
#include "platform/serial_posix.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zolt::platform {

// The base destructor can no longer reach this doClose, so the descriptor must be closed here.
FdSerial::~FdSerial() {
    FdSerial::doClose();
}

void FdSerial::doClose() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

// The limit is checked before each read, so a call can pass it by up to 4095 bytes: at 65535 one
// more read of 4096 still follows. What was appended stays in rx even when the call returns false.
bool FdSerial::fill(std::string& rx) {
    if (fd_ < 0) return false;
    char buf[4096];
    // A peer that never stops sending is read in helpings, so the program gets to run.
    for (size_t got = 0; got < kFillLimit;) {
        ssize_t n = ::read(fd_, buf, sizeof buf);
        if (n > 0) {
            rx.append(buf, static_cast<size_t>(n));
            got += static_cast<size_t>(n);
            continue;
        }
        if (n == 0) {
            if (zeroReadIsClose_) setProblem("connection closed");
            return !zeroReadIsClose_;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) return true;
        if (errno == EINTR) continue;
        setProblem(std::strerror(errno));
        return false;
    }
    return true;
}

bool FdSerial::doWrite(std::string_view text) {
    return doSend(text) == static_cast<long>(text.size());
}

// The count may be short: of 100 bytes, 60 taken and then EAGAIN give 60, and the other 40 are
// left to the caller. A hard error gives -1 even after some bytes went out.
long FdSerial::doSend(std::string_view text) {
    if (fd_ < 0) return -1;
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = socket_ ? ::send(fd_, text.data() + done, text.size() - done, MSG_NOSIGNAL)
                            : ::write(fd_, text.data() + done, text.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (n < 0) setProblem(std::strerror(errno));
        return -1;
    }
    return static_cast<long>(done);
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
    if (fixedBaud_ > 0) baud = fixedBaud_;
    doClose();
    fd_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        setProblem(std::strerror(errno));
        return false;
    }
    termios tio{};
    if (tcgetattr(fd_, &tio) == 0) {
        cfmakeraw(&tio);
        // CSIZE masks all the size bits, so it must be cleared before CS8 is set.
        tio.c_cflag &= ~(PARENB | CSTOPB | CSIZE | CRTSCTS);
        tio.c_cflag |= CS8 | CLOCAL | CREAD;
        tio.c_iflag &= ~(IXON | IXOFF | IXANY);
        // A read with nothing waiting may now return 0 at once, which fill takes as no input
        // because zeroReadIsClose_ is false here.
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
    addresses_.clear();
    families_.clear();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    if (int e = getaddrinfo(host_.c_str(), port_.c_str(), &hints, &res); e != 0) {
        setProblem(gai_strerror(e));
        return false;
    }
    for (addrinfo* a = res; a; a = a->ai_next) {
        // Copied as raw bytes because freeaddrinfo releases the list, while openProgress may need
        // the later addresses afterwards.
        addresses_.emplace_back(reinterpret_cast<const char*>(a->ai_addr), a->ai_addrlen);
        families_.push_back(a->ai_family);
    }
    freeaddrinfo(res);
    next_ = 0;
    return connectNext();
}

// Starts a connection to the next address; false when none is left.
bool TcpSerial::connectNext() {
    int lastError = ECONNREFUSED;
    while (next_ < addresses_.size()) {
        const std::string& a = addresses_[next_];
        int fd = ::socket(families_[next_], SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        ++next_;
        if (fd < 0) {
            lastError = errno;
            continue;
        }
        int r = ::connect(fd, reinterpret_cast<const sockaddr*>(a.data()),
                          static_cast<socklen_t>(a.size()));
        if (r == 0 || errno == EINPROGRESS) {
            fd_ = fd;
            connecting_ = r != 0;
            return true;
        }
        // Saved before close, which may change errno.
        lastError = errno;
        ::close(fd);
    }
    setProblem(std::strerror(lastError));
    return false;
}

int TcpSerial::openProgress() {
    if (fd_ < 0) return -1;
    if (connecting_) {
        pollfd p{fd_, POLLOUT, 0};
        // Writable means the attempt has ended, well or badly; SO_ERROR tells which.
        if (::poll(&p, 1, 0) <= 0) return 0;
        int err = 0;
        socklen_t len = sizeof err;
        getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len);
        if (err != 0) {
            doClose();
            if (!connectNext()) {
                // connectNext has set its own reason, ECONNREFUSED when no address was left; the
                // error of the connection that just failed replaces it.
                setProblem(std::strerror(err));
                return -1;
            }
            return connecting_ ? 0 : 1;
        }
        connecting_ = false;
    }
    int one = 1;
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return 1;
}

}  // namespace zolt::platform
