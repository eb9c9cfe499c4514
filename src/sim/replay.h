#pragma once
// Plays a monitor capture onto a channel. A capture holds monitored lines as a TNC prints
// them; a line may start with its time "HH:MM:SS " (the form the channel log writes). Timed
// lines keep their recorded spacing, the others follow one per second. Playing starts a
// moment after the first host has set its TNC up (its first converse), so that nothing of
// the capture goes out while the host still initialises and flushes the TNC's output.
#include <string>
#include <vector>

#include "sim/channel.h"

namespace zolt::tncsim {

class Replay : public Source {
  public:
    explicit Replay(const std::string& capture);
    // False, with the reason, when the file cannot be read or is no regular file (a FIFO, which
    // would wait for a writer, a folder, a device). Only the first kMaxCaptureBytes are read;
    // `notice`, when given, tells when the capture was cut there or has lines longer than
    // kMaxCaptureLine (they go out cut), and is empty otherwise.
    static bool load(const std::string& path, std::string& text, std::string& why,
                     std::string* notice = nullptr);
    static constexpr size_t kMaxCaptureBytes = 16 << 20;
    static constexpr size_t kMaxCaptureLine = 1024;

    void tick(Channel& ch, double now) override;
    double nextDue() const override;
    void hostReady(double now) override;
    // Seconds from a host's first converse to the first line.
    static constexpr double kLeadIn = 1;

    size_t size() const { return lines_.size(); }
    size_t played() const { return next_; }
    bool finished() const { return next_ >= lines_.size(); }
    // Seconds after the start at which line i goes out.
    double offset(size_t i) const { return lines_[i].offset; }

  private:
    struct Line {
        double offset;
        std::string text;
    };
    std::vector<Line> lines_;
    size_t next_ = 0;
    bool started_ = false;
    double start_ = 0;
};

// "HH:MM:SS " at the start of a line: its seconds since midnight, or -1.
double captureTime(const std::string& line);

}  // namespace zolt::tncsim
