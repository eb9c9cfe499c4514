#include "tncsim/kiss_port.h"

namespace zolt::tncsim {

void KissPort::fromHost(std::string_view bytes) {
    rx_.feed(
        bytes, [this](const Frame& f) { queued_.push_back(f); },
        [this](uint8_t command, std::string_view data) {
            static const char* const kNames[] = {"DATA",   "TXDELAY", "PERSIST", "SLOTTIME",
                                                 "TXTAIL", "FULLDUP", "SETHW"};
            std::string text = command < 7 ? kNames[command] : "COMMAND " + std::to_string(command);
            if (!data.empty()) text += " " + std::to_string(static_cast<uint8_t>(data[0]));
            if (onParameter) onParameter(text);
        },
        [this](const ax25::Frame& a, std::string_view) {
            // The frames of connections go on the air whole; UI text frames came above.
            if (a.kind() != ax25::FrameKind::Ui) queued_.push_back(kisstnc::frameFromAx25(a));
        });
}

void KissPort::tick(Channel& ch, double) {
    // The queue is taken first: what the channel does next may add to it.
    for (auto& f : std::exchange(queued_, {})) ch.transmitFrom(std::move(f), this);
}

void KissPort::hear(const Frame& f, double) {
    toHost_ += kisstnc::kissDataFrame(f, port_);
    // A host that never reads loses the oldest frames, as with a modem's full buffer.
    if (toHost_.size() > (1u << 20)) toHost_.clear();
}

}  // namespace zolt::tncsim
