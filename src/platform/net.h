#pragma once
// Loopback TCP servers, pseudo-terminals and waiting on descriptors, for tools that serve
// several serial clients at once. Descriptors are plain ints owned by the caller.
#include <string>
#include <string_view>
#include <vector>

namespace zolt::platform::net {

// Listens on 127.0.0.1:port (0 picks a free port). Returns the descriptor and the port
// bound, or -1 with the reason.
int listenLoopback(int port, int& boundPort, std::string& why);
// A waiting connection, non-blocking, or -1 when none waits or it cannot be taken; `error`
// (when given) is then 0 for none waiting, else the errno (EMFILE: out of descriptors).
int acceptClient(int listenFd, int* error = nullptr);
// A pseudo-terminal in raw mode: the master descriptor and the path a program opens as its
// serial port. The slave side is kept open too, so the path stays usable between users.
bool openPty(int& masterFd, int& slaveFd, std::string& path, std::string& why);

enum class ReadResult { Data, Nothing, Closed };
// Appends what is waiting (without blocking).
ReadResult readSome(int fd, std::string& into);
// Writes as much of `pending` as the descriptor takes now and removes it from `pending`.
// False when the peer is gone.
bool writeSome(int fd, std::string& pending);
void closeFd(int fd);

struct Watch {
    int fd = -1;
    bool wantWrite = false;
    bool readable = false, writable = false, broken = false;
};
// Sleeps until one descriptor is ready, a signal arrives or timeoutMs pass.
void waitFor(std::vector<Watch>& watches, int timeoutMs);

// SIGINT and SIGTERM set a flag instead of ending the process; SIGPIPE is ignored.
void catchStopSignals();
bool stopRequested();

}  // namespace zolt::platform::net
