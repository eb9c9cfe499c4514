#pragma once
// Ways for a simulated instrument to reach a program as its serial device: a TCP port that
// every connected client reads the same byte stream from, and a pseudo-terminal.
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
    // Listens on all interfaces (port 0: any free one); false with `why` set when the port
    // cannot be had.
    bool listen(int port, std::string& why);
    int port() const { return port_; }
    // Takes new clients and sends the bytes to all of them; a client that is gone or too slow
    // to keep up is dropped.
    void broadcast(std::string_view bytes);
    void acceptClients();
    size_t clients() const { return clients_.size(); }

  private:
    int fd_ = -1;
    int port_ = 0;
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

}  // namespace zolt::platform
