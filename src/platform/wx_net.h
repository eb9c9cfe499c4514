#pragma once
// Ways for a simulated instrument to reach a program as its serial device: a TCP port that
// every connected client reads the same byte stream from, and a pseudo-terminal.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zolt::platform {

class StreamServer {
  public:
    StreamServer() = default;
    StreamServer(const StreamServer&) = delete;
    StreamServer& operator=(const StreamServer&) = delete;
    ~StreamServer();
    // Listens on one address ("127.0.0.1", "::1", "0.0.0.0" for every IPv4 one; port 0: any
    // free one); false with `why` set when the address or the port cannot be had.
    bool listen(const std::string& host, int port, std::string& why);
    int port() const { return port_; }
    // The address listened on, as text.
    const std::string& address() const { return address_; }
    // Takes new clients and sends the bytes to all of them; a client that is gone or too slow
    // to keep up is dropped.
    void broadcast(std::string_view bytes);
    void acceptClients();
    size_t clients() const { return clients_.size(); }

  private:
    int fd_ = -1;
    int port_ = 0;
    std::string address_;
    std::vector<int> clients_;
};

class PtyStream {
  public:
    PtyStream() = default;
    PtyStream(const PtyStream&) = delete;
    PtyStream& operator=(const PtyStream&) = delete;
    ~PtyStream();
    // Creates the pseudo-terminal; `path` is the device a program opens.
    bool open(std::string& path, std::string& why);
    // Never blocks: what the reader does not take in time is dropped.
    void write(std::string_view bytes);

  private:
    int master_ = -1;
    int keepOpen_ = -1;
};

// What the command lines of the simulated instruments share: where the bytes go, how many.
struct InstrumentArgs {
    bool listen = false, pty = false, toStdout = false;
    // With listen: only this machine unless an address is given ("--listen 0.0.0.0:7003").
    std::string host = "127.0.0.1";
    int port = 0;     // 0: any free port
    long count = -1;  // -1: until stopped
    // Takes args[i], and the value after it, when it is --listen [HOST:]PORT, --pty, --stdout
    // or --count N; false when it is none of them. A bad value sets `why`.
    bool take(const std::vector<std::string>& args, size_t& i, std::string& why);
};

// Sends next(0), next(1), ... `rate` times a second to the TCP port and the pseudo-terminal
// chosen, and to standard output when asked or when neither is chosen, printing "NAME:
// listening on port N at ADDRESS" and the terminal's path first; until `count` are sent. The exit
// status: 1, after a message naming `name`, when an output cannot be had.
int runInstrument(const std::string& name, const InstrumentArgs& args, double rate,
                  const std::function<std::string(long)>& next);

}  // namespace zolt::platform
