#pragma once
// PC speaker tones: frequency in Hz and duration in clock ticks (1/18.2 s). Tones queue and
// play in the background; nothing ever waits for them.
#include <vector>

namespace zolt::platform {

constexpr double kTicksPerSecond = 18.2;

class Speaker {
  public:
    virtual ~Speaker() = default;
    virtual void tone(double frequency, double ticks) = 0;
    // Called at every look round the program's loop: a sound device with nothing left to
    // play may rest until the next tone.
    virtual void settle() {}
};

// Plays nothing and keeps nothing: a program without a sound card, which may run for weeks.
class SilentSpeaker : public Speaker {
  public:
    void tone(double, double) override {}
};

// Keeps every tone asked for, so tests can check them.
class RecordingSpeaker : public Speaker {
  public:
    struct Tone {
        double frequency, ticks;
    };
    void tone(double frequency, double ticks) override { tones.push_back({frequency, ticks}); }
    std::vector<Tone> tones;
};

}  // namespace zolt::platform

#include <memory>
namespace zolt::platform {
// Square-wave tones through the sound card; null when no audio device can be opened.
std::unique_ptr<Speaker> makeAudioSpeaker();
}  // namespace zolt::platform
