#include "platform/net.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace zolt::platform::net {

namespace {
// A type that a signal handler may write; the handler does nothing beyond setting it.
volatile std::sig_atomic_t gStop = 0;
void onStop(int) {
    gStop = 1;
}
void nonBlocking(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}
}  // namespace

int listenLoopback(int port, int& boundPort, std::string& why) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        why = std::strerror(errno);
        return -1;
    }
    int one = 1;
    // Lets a restarted server bind its port while old connections still linger in TIME_WAIT.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 16) != 0) {
        // The reason is taken before close, which could change errno.
        why = "port " + std::to_string(port) + ": " + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    socklen_t len = sizeof a;
    // With port 0 the system picks the number during bind, so it is read back from the socket.
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    boundPort = ntohs(a.sin_port);
    nonBlocking(fd);
    return fd;
}

int acceptClient(int listenFd, int* error) {
    int fd = -1;
    do {
        // A client that gave up while it waited is no reason to stop taking the others.
        fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    } while (fd < 0 && (errno == EINTR || errno == ECONNABORTED));
    if (error) *error = fd >= 0 || errno == EAGAIN || errno == EWOULDBLOCK ? 0 : errno;
    if (fd < 0) return -1;
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

bool openPty(int& masterFd, int& slaveFd, std::string& path, std::string& why) {
    int m = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    // The slave side can be opened only after grantpt and unlockpt have succeeded.
    if (m < 0 || grantpt(m) != 0 || unlockpt(m) != 0) {
        why = std::string("pseudo-terminal: ") + std::strerror(errno);
        if (m >= 0) ::close(m);
        return false;
    }
    const char* name = ptsname(m);
    int s = name ? ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC) : -1;
    if (s < 0) {
        why = std::string("pseudo-terminal: ") + std::strerror(errno);
        ::close(m);
        return false;
    }
    // Raw mode turns off echo, line editing and newline translation, so bytes pass unchanged in
    // both directions.
    termios tio{};
    if (tcgetattr(s, &tio) == 0) {
        cfmakeraw(&tio);
        tcsetattr(s, TCSANOW, &tio);
    }
    nonBlocking(m);
    masterFd = m;
    slaveFd = s;
    path = name;
    return true;
}

ReadResult readSome(int fd, std::string& into) {
    char buf[4096];
    bool got = false;
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            into.append(buf, static_cast<size_t>(n));
            got = true;
            // Counts what `into` held before the call too. Past 1 MiB it returns, so a fast sender
            // cannot keep the loop here.
            if (into.size() > (1u << 20)) return ReadResult::Data;  // the rest next time
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return got ? ReadResult::Data : ReadResult::Nothing;
        // End of file or a real error. Bytes already gathered are reported as Data first; the next
        // call then finds the end.
        return got ? ReadResult::Data : ReadResult::Closed;
    }
}

bool writeSome(int fd, std::string& pending) {
    while (!pending.empty()) {
        ssize_t n = ::write(fd, pending.data(), pending.size());
        if (n > 0) {
            pending.erase(0, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // The descriptor is full: what is left stays in `pending` for a later call.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        return false;
    }
    return true;
}

void closeFd(int fd) {
    if (fd >= 0) ::close(fd);
}

void waitFor(std::vector<Watch>& watches, int timeoutMs) {
    std::vector<pollfd> fds;
    for (const auto& w : watches)
        fds.push_back({w.fd, static_cast<short>(POLLIN | (w.wantWrite ? POLLOUT : 0)), 0});
    int n = ::poll(fds.data(), fds.size(), timeoutMs);
    for (size_t i = 0; i < watches.size(); ++i) {
        // After a timeout or an interrupted poll all three flags become false, so none is left
        // over from an earlier round.
        short r = n > 0 ? fds[i].revents : 0;
        watches[i].readable = r & POLLIN;
        watches[i].writable = r & POLLOUT;
        watches[i].broken = r & (POLLERR | POLLHUP | POLLNVAL);
    }
}

void catchStopSignals() {
    struct sigaction sa {};
    sa.sa_handler = onStop;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    // Writing to a closed peer then fails with an error, which writeSome returns as false, instead
    // of ending the process.
    std::signal(SIGPIPE, SIG_IGN);
}

bool stopRequested() {
    return gStop != 0;
}

}  // namespace zolt::platform::net
