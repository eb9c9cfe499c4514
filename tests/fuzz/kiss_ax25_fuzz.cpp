// Bytes from a KISS modem, in pieces, through the kiss: device as the station uses it; and the
// same bytes straight through the AX.25 decoder. Whatever arrives, every line that reaches the
// program is one monitored frame, and the device sends nothing of its own while digipeating is
// off but its DM to link frames for its call (it takes no connections here). With it on, every
// relay is a frame that came in with one more has-been-repeated bit. From a KISS host of the
// simulated channel the same bytes meet a text-mode TNC that takes calls: it answers only
// stations that sent something, only with frames of a link, and the channel stays bounded.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ax25/ax25.h"
#include "ax25/connection.h"
#include "ax25/kiss.h"
#include "fuzz/fuzz_target.h"
#include "platform/clock.h"
#include "platform/serial.h"
#include "kisstnc/frame.h"
#include "kisstnc/kiss_device.h"
#include "kisstnc/tnc.h"
#include "sim/channel.h"
#include "tncsim/kiss_port.h"

using namespace zolt;
using zolt::fuzz::require;

namespace {

// A decoded frame encodes and decodes to itself.
void roundTrip(std::string_view bytes) {
    ax25::Frame f;
    if (ax25::decodeFrame(bytes, f) != ax25::DecodeError::None) return;
    std::string again;
    if (!ax25::encodeFrame(f, again)) {
        // The only thing a decoder lets through that cannot be encoded.
        require(f.info.size() > ax25::kMaxInfo, "a decoded frame encodes again");
        return;
    }
    ax25::Frame g;
    require(ax25::decodeFrame(again, g) == ax25::DecodeError::None, "an encoded frame decodes");
    require(ax25::addressText(g.source) == ax25::addressText(f.source), "the source survives");
    require(g.digis.size() == f.digis.size() && g.info == f.info && g.control == f.control,
            "the frame survives encoding");
}
}  // namespace

ZOLT_FUZZ_TARGET(kiss_ax25) {
    std::string_view in = bytes;
    size_t size = in.size();
    roundTrip(in);
    ax25::kiss::Decoder d;
    std::vector<std::string> heard;
    d.feed(in, [&heard](uint8_t, uint8_t, std::string_view frame) {
        require(frame.size() <= ax25::kMaxFrameBytes, "KISS frames within the largest frame");
        roundTrip(frame);
        heard.emplace_back(frame);
    });

    static platform::ManualClock clock(1'800'000'000);
    kisstnc::KissOptions opt;
    opt.device = "fuzz";
    platform::ScriptedSerial port;
    port.setCodec(std::make_unique<kisstnc::KissCodec>(clock, opt));
    require(port.open(9600), "the port opens");
    port.write(
        "\x03"
        "Echo off\rAUTOLF off\rMYCALL N0ABC\rCONOK off\rDIGi off\rconv\r");
    port.readAll();
    port.takeWritten();
    // The first byte chooses the size of the pieces the bytes arrive in.
    size_t piece = size ? 1 + static_cast<uint8_t>(in[0]) % 64 : 1;
    std::string out;
    for (size_t at = 0; at < size; at += piece) {
        port.feed(in.substr(at, piece));
        out += port.readAll();
    }
    // The only frames sent back are the TNC's refusals of link frames.
    ax25::kiss::Decoder answers;
    answers.feed(port.written(), [](uint8_t, uint8_t command, std::string_view frame) {
        ax25::Frame f;
        require(command == ax25::kiss::kData && ax25::decodeFrame(frame, f) == ax25::DecodeError::None,
                "an answer is a frame");
        require((f.control & ~ax25::kPollFinal) == ax25::kDm && ax25::addressText(f.source) == "N0ABC",
                "an answer is the TNC's DM");
    });
    size_t start = 0;
    for (size_t cr = out.find('\r'); cr != std::string::npos; cr = out.find('\r', start)) {
        kisstnc::Frame f;
        require(kisstnc::parseMonitorLine(std::string_view(out).substr(start, cr - start), f),
                "every line is a monitored frame");
        start = cr + 1;
    }
    require(start == out.size(), "the program reads whole lines only");

    platform::ScriptedSerial digi;
    digi.setCodec(std::make_unique<kisstnc::KissCodec>(clock, opt));
    require(digi.open(9600), "the port opens");
    digi.write(
        "\x03"
        "Echo off\rMYCALL N0ABC\rCONOK off\rMYA RELAY\rDIGi on\rconv\r");
    digi.takeWritten();
    for (size_t at = 0; at < size; at += piece) {
        digi.feed(in.substr(at, piece));
        digi.readAll();
    }
    size_t relays = 0;
    ax25::kiss::Decoder back;
    back.feed(digi.written(), [&](uint8_t, uint8_t command, std::string_view frame) {
        if (command != ax25::kiss::kData) return;
        ax25::Frame own;
        if (ax25::decodeFrame(frame, own) == ax25::DecodeError::None &&
            ax25::addressText(own.source) == "N0ABC")
            return;  // a refusal, not a relay
        ++relays;
        bool found = false;
        for (const auto& h : heard) {
            if (h.size() != frame.size()) continue;
            size_t differ = 0, at = 0;
            for (size_t i = 0; i < h.size(); ++i)
                if (h[i] != frame[i]) ++differ, at = i;
            found = found || (differ == 1 && at % 7 == 6 && (h[at] ^ frame[at]) == '\x80');
        }
        require(found, "a relay is a frame heard with one has-been-repeated bit more");
    });
    require(relays <= heard.size(), "no more relays than frames");

    std::vector<std::string> senders;
    for (const auto& h : heard) {
        ax25::Frame f;
        if (ax25::decodeFrame(h, f) == ax25::DecodeError::None)
            senders.push_back(kisstnc::normalCall(ax25::addressText(f.source)));
    }
    platform::ManualClock air(1'800'000'000);
    tncsim::Channel ch(&air);
    ch.logLimit = 200;
    kisstnc::Tnc text(ch, "N0TXT");
    // A host that sends under the TNC's own call makes its frames no one else's.
    bool ownCall = false;
    for (const auto& c : senders) ownCall = ownCall || c == "N0TXT";
    text.write(
        "\x03"
        "Echo off\rCONOK on\rMON off\r");
    auto owned = std::make_unique<tncsim::KissPort>();
    tncsim::KissPort* host = owned.get();
    ch.addSource(std::move(owned));
    size_t replies = 0;
    ch.onFrame = [&](const tncsim::LoggedFrame& lf) {
        if (lf.frame.source != "N0TXT" || ownCall) return;
        ++replies;
        require(lf.frame.link.has_value(), "the text TNC sends only frames of a link");
        bool known = false;
        for (const auto& s : senders) known = known || s == lf.frame.dest;
        require(known, "the text TNC answers only stations that sent something");
    };
    for (size_t at = 0; at < size; at += piece) {
        host->fromHost(in.substr(at, piece));
        air.advance(1);
        ch.poll();
        text.read();
        host->takeToHost();
    }
    // Its timers run out: every retry goes to a caller, and then it stops.
    for (int i = 0; i < 400; ++i) {
        air.advance(5);
        ch.poll();
    }
    require(ch.log().size() <= ch.logLimit, "the channel's log stays bounded");
    require(replies <= 64 + 16 * heard.size(), "the answers are bounded by what came");
    require(text.read().size() < kisstnc::Tnc::kOutputLimit, "the TNC's output stays bounded");
}
