#pragma once
// Tones waiting to be played, rendered as a square wave on demand: what the sound card's
// callback pulls from while the program goes on.
#include <cstdint>
#include <deque>

namespace zolt::platform {

class ToneQueue {
  public:
    explicit ToneQueue(int sampleRate) : rate_(sampleRate) {}

    // Frequencies outside what a speaker can sound (below 20 Hz, 20 kHz and above) are rests of
    // the same length; durations are capped at an hour.
    void add(double frequency, double ticks);
    // Fills `n` samples, silence once the queue is empty.
    void render(int16_t* out, int n);
    bool empty() const { return tones_.empty(); }
    void clear() { tones_.clear(); }

    static constexpr int16_t kLevel = 6000;

  private:
    struct Tone {
        double halfPeriod;  // in samples; 0 for a rest
        int64_t left;       // samples still to play
    };
    int rate_;
    std::deque<Tone> tones_;
    double phase_ = 0;  // samples into the current half period
    bool high_ = true;
};

}  // namespace zolt::platform
