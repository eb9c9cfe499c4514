/*
 * Translates between KISS bytes, AX.25 frames and the Frame type used by the TNC. On the way in,
 * KissReceiver decodes, filters by port, kind and PID, counts the outcome and calls the sinks; on
 * the way out, kissDataFrame encodes one frame for a port. The receiver keeps partial input in its
 * decoder between feeds, so a frame may arrive in pieces.
 */
#include "kisstnc/kiss_frames.h"

namespace zolt::kisstnc {

Frame frameFromAx25(const ax25::Frame& in) {
    Frame f;
    f.source = ax25::addressText(in.source);
    f.dest = ax25::addressText(in.dest);
    for (const auto& d : in.digis) f.path.push_back({ax25::addressText(d), d.flag});
    f.info = in.info;
    if (in.kind() != ax25::FrameKind::Ui) f.link = in;
    return f;
}

std::string kissDataFrame(const Frame& f, int port) {
    if (f.raw) return {};
    if (f.link) {
        std::string bytes;
        // The path's relayed flags replace the bits stored in the link frame, so hops made since
        // then are sent.
        if (!ax25::encodeFrame(linkFrame(f), bytes)) return {};
        return ax25::kiss::encode(static_cast<uint8_t>(port), ax25::kiss::kData, bytes);
    }
    ax25::Address dest, source;
    if (!ax25::parseAddress(f.dest, dest) || !ax25::parseAddress(f.source, source)) return {};
    std::vector<ax25::Address> digis;
    for (const auto& h : f.path) {
        ax25::Address d;
        if (!ax25::parseAddress(h.call, d)) return {};
        digis.push_back(d);
    }
    ax25::Frame a = ax25::uiFrame(dest, source, std::move(digis), f.info);
    // The digis were built from the path in the same order, so one index serves both.
    for (size_t i = 0; i < f.path.size(); ++i) a.digis[i].flag = f.path[i].relayed;
    std::string bytes;
    if (!ax25::encodeFrame(a, bytes)) return {};
    return ax25::kiss::encode(static_cast<uint8_t>(port), ax25::kiss::kData, bytes);
}

void KissReceiver::feed(std::string_view bytes, const FrameSink& onFrame,
                        const CommandSink& onCommand, const AnySink& onAny) {
    decoder_.feed(bytes, [&](uint8_t port, uint8_t command, std::string_view data) {
        if (command != ax25::kiss::kData) {
            ++stats_.commands;
            if (onCommand && port == port_) onCommand(command, data);
            return;
        }
        if (port != port_) {
            ++stats_.otherPort;
            return;
        }
        ax25::Frame a;
        if (ax25::decodeFrame(data, a) != ax25::DecodeError::None) {
            ++stats_.broken;
            return;
        }
        // Runs before the kind and PID checks, so relaying also covers connection frames and other
        // protocols. onCommand and onAny may be null, but onFrame is called untested and must be
        // set.
        if (onAny) onAny(a, data);
        if (a.kind() != ax25::FrameKind::Ui) {
            ++stats_.notUi;
            return;
        }
        if (a.pid != ax25::kPidNoLayer3) {
            ++stats_.otherPid;
            return;
        }
        ++stats_.taken;
        onFrame(frameFromAx25(a));
    });
}

KissStats KissReceiver::stats() const {
    KissStats s = stats_;
    // The framing counters live in the decoder and are copied in only here.
    s.framing = decoder_.counters();
    return s;
}

}  // namespace zolt::kisstnc
