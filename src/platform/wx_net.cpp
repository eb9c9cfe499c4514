/*
 * Sends a simulated instrument's records at a steady rate to TCP clients, a pseudo-terminal,
 * standard output or several of these. runInstrument opens the chosen outputs, then waits for each
 * record's due time, builds it with the callback and hands the same bytes to each output. The
 * server and the terminal own their descriptors and close them when destroyed. Their sends do not
 * wait for a reader, so a stalled one cannot hold up the rest.
 */
#include "platform/wx_net.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace zolt::platform {

StreamServer::~StreamServer() {
    for (int c : clients_) ::close(c);
    if (fd_ >= 0) ::close(fd_);
}

bool StreamServer::listen(int port, std::string& why) {
    // Non-blocking, so that acceptClients returns once no connection is queued.
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
        why = std::strerror(errno);
        return false;
    }
    // Lets a restarted program bind the port while connections of its last run are still in
    // TIME_WAIT.
    int one = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) < 0 || ::listen(fd_, 8) < 0) {
        // The message is built before the close, which may change errno.
        why = "port " + std::to_string(port) + ": " + std::strerror(errno);
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    // With port 0 the system picks the port, so the real number has to be asked for.
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    return true;
}

void StreamServer::acceptClients() {
    if (fd_ < 0) return;
    while (true) {
        int c = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        // An empty queue also reports an error, which is the normal way out of the loop.
        if (c < 0) break;
        clients_.push_back(c);
    }
}

void StreamServer::broadcast(std::string_view bytes) {
    acceptClients();
    for (size_t i = 0; i < clients_.size();) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE
        // that would end the process. A full send buffer is an error too, and drops the client.
        ssize_t n = ::send(clients_[i], bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        // Whatever the client sent us is of no interest; reading it keeps its buffer clear.
        char sink[256];
        ssize_t r = ::recv(clients_[i], sink, sizeof sink, MSG_DONTWAIT);
        // A read of 0 means the client closed its side; a negative read usually means that it sent
        // nothing, and does not count.
        bool gone = n < 0 || r == 0;
        if (gone) {
            ::close(clients_[i]);
            // The next client moves into place i, so i advances only when nothing is erased.
            clients_.erase(clients_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
}

PtyStream::~PtyStream() {
    if (keepOpen_ >= 0) ::close(keepOpen_);
    if (master_ >= 0) ::close(master_);
}

bool PtyStream::open(std::string& path, std::string& why) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    // The other end can be opened only after it has been granted and unlocked.
    if (master_ < 0 || ::grantpt(master_) < 0 || ::unlockpt(master_) < 0) {
        why = std::string("cannot create a pseudo-terminal: ") + std::strerror(errno);
        return false;
    }
    const char* name = ::ptsname(master_);
    if (!name) {
        why = "cannot name the pseudo-terminal";
        return false;
    }
    path = name;
    // Holding the other end open keeps the terminal alive while no reader has it.
    keepOpen_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (keepOpen_ >= 0) {
        // Raw mode turns off echo, line buffering and newline translation, so the bytes pass
        // unchanged.
        termios t{};
        if (::tcgetattr(keepOpen_, &t) == 0) {
            ::cfmakeraw(&t);
            ::tcsetattr(keepOpen_, TCSANOW, &t);
        }
    }
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    return true;
}

void PtyStream::write(std::string_view bytes) {
    if (master_ < 0) return;
    ssize_t n = ::write(master_, bytes.data(), bytes.size());
    (void)n;
}

// On return i stands on the last argument used, so the caller's loop steps on as usual. A
// recognised option with a bad value still returns true; the caller has to look at `why`.
bool InstrumentArgs::take(const std::vector<std::string>& args, size_t& i, std::string& why) {
    const std::string& a = args[i];
    auto number = [&](long lo, long hi, long& out) {
        char* end = nullptr;
        const char* v = i + 1 < args.size() ? args[i + 1].c_str() : "";
        out = std::strtol(v, &end, 10);
        // Refuses a missing value, trailing characters as in "80x" and numbers out of range; i
        // moves only past an accepted value.
        if (*v == '\0' || *end != '\0' || out < lo || out > hi) return false;
        ++i;
        return true;
    };
    long v = 0;
    if (a == "--listen") {
        if (!number(0, 65535, v)) why = "--listen needs a port number 0-65535";
        port = static_cast<int>(v);
        listen = true;
    } else if (a == "--count") {
        if (!number(0, 1L << 40, v)) why = "--count needs a number";
        count = v;
    } else if (a == "--pty") {
        pty = true;
    } else if (a == "--stdout") {
        toStdout = true;
    } else {
        return false;
    }
    return true;
}

int runInstrument(const std::string& name, const InstrumentArgs& args, double rate,
                  const std::function<std::string(long)>& next) {
    std::string why;
    StreamServer server;
    if (args.listen) {
        if (!server.listen(args.port, why)) {
            std::fprintf(stderr, "%s: cannot listen: %s\n", name.c_str(), why.c_str());
            return 1;
        }
        std::printf("%s: listening on port %d\n", name.c_str(), server.port());
    }
    PtyStream term;
    if (args.pty) {
        std::string path;
        if (!term.open(path, why)) {
            std::fprintf(stderr, "%s: %s\n", name.c_str(), why.c_str());
            return 1;
        }
        std::printf("%s\n", path.c_str());
    }
    // A program reading this output through a pipe needs the port or path before the first record
    // is due.
    std::fflush(stdout);
    const bool toStdout = args.toStdout || (!args.listen && !args.pty);
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    for (long sent = 0; args.count < 0 || sent < args.count; ++sent) {
        // Due times are counted from the start, not from the last record, so delays do not add up:
        // at rate 2 they fall at 0.5 s, 1.0 s, 1.5 s. Records that are late go out without a wait
        // until the schedule is met. The rate must be above zero.
        auto due = start + std::chrono::duration_cast<clock::duration>(
                               std::chrono::duration<double>((sent + 1) / rate));
        for (auto now = clock::now(); now < due; now = clock::now()) {
            // Sleeps are cut to 50 ms, so new clients are taken promptly even at a slow rate.
            if (args.listen) server.acceptClients();
            std::this_thread::sleep_for(
                std::min<clock::duration>(due - now, std::chrono::milliseconds(50)));
        }
        std::string bytes = next(sent);
        if (args.listen) server.broadcast(bytes);
        if (args.pty) term.write(bytes);
        if (toStdout) {
            std::fwrite(bytes.data(), 1, bytes.size(), stdout);
            std::fflush(stdout);
        }
    }
    return 0;
}

}  // namespace zolt::platform
