/*
 * Wraps data in KISS framing and takes a received byte stream apart again. encode escapes in one
 * pass, while Decoder::feed is a state machine whose state, type byte and buffer outlive the call,
 * so a frame may arrive split over several calls. Hunt waits for the first FEND, Frame collects,
 * Escape lasts for the one byte after FESC, and Skip drops a spoiled frame up to the next FEND.
 */
#include "ax25/kiss.h"

namespace zolt::ax25::kiss {

std::string encode(uint8_t port, uint8_t command, std::string_view data) {
    std::string out;
    out.reserve(data.size() + 4);
    out += static_cast<char>(kFend);
    uint8_t type =
        command == kReturn ? kReturn : static_cast<uint8_t>((port << 4) | (command & 15));
    auto put = [&out](uint8_t b) {
        if (b == kFend) {
            out += static_cast<char>(kFesc);
            out += static_cast<char>(kTfend);
        } else if (b == kFesc) {
            out += static_cast<char>(kFesc);
            out += static_cast<char>(kTfesc);
        } else {
            out += static_cast<char>(b);
        }
    };
    // The type byte is escaped too: port 12 with command 0 gives 0xC0, the value of FEND, and goes
    // out as DB DC.
    put(type);
    for (char c : data) put(static_cast<uint8_t>(c));
    out += static_cast<char>(kFend);
    return out;
}

void Decoder::reset() {
    state_ = State::Hunt;
    typed_ = false;
    buf_.clear();
}

void Decoder::feed(std::string_view bytes, const Sink& sink) {
    for (char ch : bytes) {
        auto b = static_cast<uint8_t>(ch);
        if (b == kFend) {
            if (state_ == State::Escape) {
                ++counters_.badEscape;  // a lone FESC closes nothing
            } else if (state_ == State::Frame && typed_) {
                ++counters_.frames;
                // Buffer and state are settled before the sink runs, so a sink that calls reset()
                // neither loses its data nor has the reset undone.
                std::string data = std::move(buf_);
                buf_.clear();
                typed_ = false;
                state_ = State::Frame;
                sink(static_cast<uint8_t>(type_ >> 4), static_cast<uint8_t>(type_ & 15), data);
                continue;
            }
            buf_.clear();
            typed_ = false;
            state_ = State::Frame;
            continue;
        }
        switch (state_) {
            case State::Hunt:
                ++counters_.noise;
                continue;
            // The fault was counted on entering Skip, so the rest of the frame adds nothing.
            case State::Skip:
                continue;
            case State::Frame:
                if (b == kFesc) {
                    state_ = State::Escape;
                    continue;
                }
                break;
            case State::Escape:
                if (b == kTfend) {
                    b = kFend;
                } else if (b == kTfesc) {
                    b = kFesc;
                } else {
                    ++counters_.badEscape;
                    buf_.clear();
                    typed_ = false;
                    state_ = State::Skip;
                    continue;
                }
                state_ = State::Frame;
                break;
        }
        if (!typed_) {
            type_ = b;
            typed_ = true;
            continue;
        }
        // The type byte is not in buf_, so exactly maxData_ data bytes pass and one more drops the
        // frame.
        if (buf_.size() >= maxData_) {
            ++counters_.oversize;
            buf_.clear();
            typed_ = false;
            state_ = State::Skip;
            continue;
        }
        buf_ += static_cast<char>(b);
    }
}

}  // namespace zolt::ax25::kiss
