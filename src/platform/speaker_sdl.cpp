// Tones through the sound card: a square wave, queued one after another, never waiting.
#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/speaker.h"
#include "platform/tone_queue.h"

namespace zolt::platform {

void ToneQueue::add(double frequency, double ticks) {
    if (!(ticks > 0)) return;
    ticks = std::min(ticks, 3600 * kTicksPerSecond);
    auto samples = static_cast<int64_t>(std::llround(ticks / kTicksPerSecond * rate_));
    if (samples <= 0) return;
    bool audible = frequency >= 20 && frequency < 20000;
    tones_.push_back({audible ? rate_ / (2 * frequency) : 0, samples});
}

void ToneQueue::render(int16_t* out, int n) {
    int i = 0;
    while (i < n && !tones_.empty()) {
        Tone& t = tones_.front();
        while (i < n && t.left > 0) {
            if (t.halfPeriod <= 0) {
                out[i] = 0;
            } else {
                out[i] = high_ ? kLevel : static_cast<int16_t>(-kLevel);
                phase_ += 1;
                if (phase_ >= t.halfPeriod) {
                    phase_ -= t.halfPeriod;
                    high_ = !high_;
                }
            }
            ++i;
            --t.left;
        }
        if (t.left <= 0) {
            tones_.pop_front();
            phase_ = 0;
            high_ = true;
        }
    }
    for (; i < n; ++i) out[i] = 0;
}

namespace {

class AudioSpeaker : public Speaker {
  public:
    AudioSpeaker() = default;
    ~AudioSpeaker() override {
        if (device_) SDL_CloseAudioDevice(device_);
        if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // Whether a device opens at all; it is closed again until there is something to play.
    bool open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        started_ = true;
        if (!openDevice()) return false;
        SDL_CloseAudioDevice(device_);
        device_ = 0;
        return true;
    }

    void tone(double frequency, double ticks) override {
        // An open device renders silence for ever, waking its thread forty times a second:
        // it is opened for the tones and closed once they are over.
        if (!device_ && !openDevice()) return;
        SDL_LockAudioDevice(device_);
        queue_.add(frequency, ticks);
        SDL_UnlockAudioDevice(device_);
        quietSince_ = 0;
    }

    void settle() override {
        if (!device_) return;
        SDL_LockAudioDevice(device_);
        bool done = queue_.empty();
        SDL_UnlockAudioDevice(device_);
        if (!done) return;
        // A second after the last tone left the queue it has surely left the card too.
        double now = SDL_GetTicks64() / 1000.0;
        if (quietSince_ == 0) {
            quietSince_ = now;
        } else if (now - quietSince_ > 1) {
            SDL_CloseAudioDevice(device_);
            device_ = 0;
            quietSince_ = 0;
        }
    }

  private:
    bool openDevice() {
        SDL_AudioSpec want{}, got{};
        want.freq = 44100;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 1024;
        want.callback = &AudioSpeaker::fill;
        want.userdata = this;
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
        if (!device_) return false;
        queue_ = ToneQueue(got.freq);
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    static void fill(void* self, Uint8* stream, int bytes) {
        auto* me = static_cast<AudioSpeaker*>(self);
        me->queue_.render(reinterpret_cast<int16_t*>(stream), bytes / 2);
    }

    bool started_ = false;
    SDL_AudioDeviceID device_ = 0;
    ToneQueue queue_{44100};
    double quietSince_ = 0;
};

}  // namespace

// Whether a sound server or card could be there at all: probing for one where there is none
// fills the terminal with the sound library's complaints.
bool soundMayExist() {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER")) return true;
    if (fs::exists("/dev/snd", ec)) return true;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR")) {
        std::string dir = run;
        if (fs::exists(dir + "/pulse/native", ec) || fs::exists(dir + "/pipewire-0", ec))
            return true;
    }
    return false;
}

std::unique_ptr<Speaker> makeAudioSpeaker() {
    if (!soundMayExist()) return nullptr;
    auto s = std::make_unique<AudioSpeaker>();
    if (!s->open()) return nullptr;
    return s;
}

}  // namespace zolt::platform
