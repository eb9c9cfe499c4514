/*
 * Feeds a simulated instrument's byte stream to other programs over TCP, a pseudo-terminal or
 * standard output. The option parser fills in the choices, and the run loop opens the chosen
 * outputs before sending anything, then fetches one chunk per interval and hands the same bytes to
 * each output. Sends to clients and to the terminal do not wait for the reader, so a slow one
 * cannot hold up the timing. The descriptors belong to the two stream classes, whose destructors
 * close them on every return from the run loop.
 */
#include "platform/wx_net.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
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

#include "platform/host_port.h"

namespace zolt::platform {

StreamServer::~StreamServer() {
    for (int c : clients_) ::close(c);
    if (fd_ >= 0) ::close(fd_);
}

bool StreamServer::listen(const std::string& host, int port, std::string& why) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* res = nullptr;
    std::string service = std::to_string(port);
    // On failure nothing was allocated, so there is no list to free. The resolver has its own
    // error codes, hence gai_strerror and not errno.
    if (int e = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &res); e != 0) {
        why = host + ": " + gai_strerror(e);
        return false;
    }
    why = host + ": no address";
    // Stops at the first address that can be both bound and listened on. When none can, `why`
    // keeps the reason of the last one tried.
    for (addrinfo* a = res; a && fd_ < 0; a = a->ai_next) {
        fd_ = ::socket(a->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd_ < 0) {
            why = std::strerror(errno);
            continue;
        }
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (::bind(fd_, a->ai_addr, a->ai_addrlen) < 0 || ::listen(fd_, 8) < 0) {
            why = hostPortText(host, service) + ": " + std::strerror(errno);
            ::close(fd_);
            // Back to -1 so that the loop condition goes on to the next address and the destructor
            // does not close the same descriptor twice.
            fd_ = -1;
        }
    }
    ::freeaddrinfo(res);
    if (fd_ < 0) return false;
    // The bound address is read back from the socket because port 0 lets the system choose one,
    // and port() must report the real number.
    sockaddr_storage bound{};
    socklen_t len = sizeof bound;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&bound), &len);
    char text[INET6_ADDRSTRLEN] = "";
    if (bound.ss_family == AF_INET6) {
        auto* a6 = reinterpret_cast<sockaddr_in6*>(&bound);
        port_ = ntohs(a6->sin6_port);
        ::inet_ntop(AF_INET6, &a6->sin6_addr, text, sizeof text);
    } else {
        auto* a4 = reinterpret_cast<sockaddr_in*>(&bound);
        port_ = ntohs(a4->sin_port);
        ::inet_ntop(AF_INET, &a4->sin_addr, text, sizeof text);
    }
    address_ = text;
    // An earlier address may have failed and left its reason here before a later one worked.
    why.clear();
    return true;
}

void StreamServer::acceptClients() {
    if (fd_ < 0) return;
    // Empties the queue of waiting connections. The listening socket is non-blocking, so accept4
    // fails at once when none is left, and that ends the loop.
    while (true) {
        int c = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (c < 0) break;
        clients_.push_back(c);
    }
}

void StreamServer::broadcast(std::string_view bytes) {
    acceptClients();
    for (size_t i = 0; i < clients_.size();) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
        // SIGPIPE would by default end the process. A full send buffer also gives -1 here, which
        // is how a slow client comes to be dropped.
        ssize_t n = ::send(clients_[i], bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        // Whatever the client sent us is of no interest; reading it keeps its buffer clear.
        char sink[256];
        ssize_t r = ::recv(clients_[i], sink, sizeof sink, MSG_DONTWAIT);
        // A recv result of 0 means the peer has closed its side. A negative one is ignored, since
        // it is the normal result when the client has sent nothing.
        bool gone = n < 0 || r == 0;
        if (gone) {
            ::close(clients_[i]);
            // Erasing moves the next client into slot i, so i advances only when the client is
            // kept.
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
    // Raw mode stops the terminal from echoing the stream back, translating line ends or holding
    // bytes until a line is complete. It is best effort: open() still succeeds when this end
    // cannot be opened or set.
    if (keepOpen_ >= 0) {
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

// True means only that the option was recognised, even if its value was bad, so the caller must
// look at `why` as well. On success i is left on the last argument used, and the caller's own step
// moves past it.
bool InstrumentArgs::take(const std::vector<std::string>& args, size_t& i, std::string& why) {
    const std::string& a = args[i];
    // Parses the argument after the option and steps i only when it is accepted. The whole text
    // must be a number: "12x" leaves `end` on the x and is refused. Empty text needs its own test,
    // because strtol gives 0 for it with `end` already on the terminator.
    auto number = [&](long lo, long hi, long& out) {
        char* end = nullptr;
        const char* v = i + 1 < args.size() ? args[i + 1].c_str() : "";
        out = std::strtol(v, &end, 10);
        if (*v == '\0' || *end != '\0' || out < lo || out > hi) return false;
        ++i;
        return true;
    };
    long v = 0;
    if (a == "--listen") {
        listen = true;
        std::string text = i + 1 < args.size() ? args[i + 1] : "";
        if (text.find(':') != std::string::npos) {
            std::string h, p;
            if (!splitHostPort(text, h, p, why, false, 0)) {
                why = "--listen needs [ADDRESS:]PORT: " + why;
                return true;
            }
            ++i;
            host = h;
            port = std::stoi(p);
            return true;
        }
        if (!number(0, 65535, v)) why = "--listen needs [ADDRESS:]PORT, a port number 0-65535";
        port = static_cast<int>(v);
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
        if (!server.listen(args.host, args.port, why)) {
            std::fprintf(stderr, "%s: cannot listen: %s\n", name.c_str(), why.c_str());
            return 1;
        }
        std::printf("%s: listening on port %d at %s\n", name.c_str(), server.port(),
                    server.address().c_str());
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
    // A program reading this output through a pipe needs the port or path before the first send,
    // and piped output is otherwise held in the buffer.
    std::fflush(stdout);
    const bool toStdout = args.toStdout || (!args.listen && !args.pty);
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    for (long sent = 0; args.count < 0 || sent < args.count; ++sent) {
        // Due times count from the start and not from the last send, so small delays do not add
        // up. At rate 2 the chunks fall due at 0.5 s, 1.0 s, 1.5 s; after a late one the next
        // follows with a shorter wait or none.
        auto due = start + std::chrono::duration_cast<clock::duration>(
                               std::chrono::duration<double>((sent + 1) / rate));
        // Sleeps at most 50 ms at a time so that new clients are taken on even when the interval
        // is long.
        for (auto now = clock::now(); now < due; now = clock::now()) {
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
