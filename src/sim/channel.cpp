/*
 * Carries frames between the TNCs and sources of one simulated channel. A transmission goes
 * through deliver, which may lose it, logs it and lets the listeners hear it; if it was heard,
 * scheduleRelay queues a copy for the digipeater that its next hop names. poll moves time on:
 * sources first, then relays that have come due, then the TNCs. Sources are owned here, while TNCs
 * are plain pointers that attach and detach keep up to date.
 */
#include "sim/channel.h"

#include <algorithm>

#include "kisstnc/kiss_frames.h"
#include "kisstnc/tnc.h"

namespace zolt::tncsim {

Channel::Channel(platform::Clock* clock) : clock_(clock) {}

Channel::~Channel() {
    // TNCs outliving their channel must not reach back into it.
    for (Tnc* t : std::vector<Tnc*>(tncs_)) t->channelGone();
}

double Channel::now() const {
    return clock_ ? clock_->wallTime() : 0;
}
double Channel::dayTime() const {
    return clock_ ? clock_->now() : 0;
}

// Calls and aliases are stored in normalCall's form because scheduleRelay compares them by plain
// string equality. A digipeater whose call comes out empty is ignored.
void Channel::addDigipeater(Digipeater d) {
    d.call = normalCall(d.call);
    for (auto& a : d.aliases) a = normalCall(a);
    if (!d.call.empty()) digis_.push_back(std::move(d));
}

void Channel::addStandardDigipeaters() {
    addDigipeater({"KB3DGA", {"RELAY", "WIDE"}});
    addDigipeater({"W3DGB", {"WIDE"}});
}

// The returned pointer stays good while the vector grows, since the object itself does not move.
// It is the handle for removeSource, which destroys the source.
Source* Channel::addSource(std::unique_ptr<Source> src) {
    sources_.push_back(std::move(src));
    return sources_.back().get();
}

void Channel::removeSource(Source* src) {
    std::erase_if(sources_, [src](const std::unique_ptr<Source>& s) { return s.get() == src; });
}

void Channel::attach(Tnc* tnc) {
    if (std::find(tncs_.begin(), tncs_.end(), tnc) == tncs_.end()) tncs_.push_back(tnc);
}

// Relays the TNC had accepted still go out; clearing relayer keeps poll from passing on a dead
// pointer.
void Channel::detach(Tnc* tnc) {
    tncs_.erase(std::remove(tncs_.begin(), tncs_.end(), tnc), tncs_.end());
    for (auto& p : pending_)
        if (p.relayer == tnc) p.relayer = nullptr;
}

Tnc* Channel::findTnc(const std::string& call) const {
    for (Tnc* t : tncs_)
        if (t->myCall() == call) return t;
    return nullptr;
}

void Channel::setLoss(double percent, uint32_t seed) {
    lossPercent_ = std::clamp(percent, 0.0, 100.0);
    lossDraw_.seed(seed);
}

bool Channel::deliver(const Frame& f, Tnc* skip, Source* skipSource) {
    // The draw lies in [0, 100), so 100 percent loses each frame that is not raw, and 0 draws
    // nothing.
    if (lossPercent_ > 0 && !f.raw &&
        std::uniform_real_distribution<double>(0, 100)(lossDraw_) < lossPercent_) {
        ++lost_;
        return false;
    }
    log_.push_back({now(), f});
    while (log_.size() > logLimit) log_.pop_front();
    if (onFrame) onFrame(log_.back());
    // Iterates over a copy, so a TNC attached or detached while one hears the frame cannot upset
    // the loop.
    for (Tnc* t : std::vector<Tnc*>(tncs_)) {
        if (t == skip) continue;
        if (f.link)
            t->hearLink(linkFrame(f));
        else
            t->hear(f);
    }
    // Goes by index because a source added during hear may move the vector's storage.
    for (size_t i = 0; i < sources_.size(); ++i)
        if (sources_[i].get() != skipSource && (!f.link || sources_[i]->carriesLinks()))
            sources_[i]->hear(f, now());
    return true;
}

bool Channel::holdsLinks() const {
    return std::any_of(sources_.begin(), sources_.end(),
                       [](const std::unique_ptr<Source>& s) { return s->carriesLinks(); });
}

void Channel::transmitLink(const ax25::Frame& f, Tnc* from) {
    transmit(kisstnc::frameFromAx25(f), from);
}

void Channel::logConnected(Frame f) {
    log_.push_back({now(), std::move(f), true});
    while (log_.size() > logLimit) log_.pop_front();
    if (onFrame) onFrame(log_.back());
}

// A lost frame is not relayed either. The sender's call starts the relayedBy list, so it never
// relays its own frame.
void Channel::transmit(Frame f, Tnc* from) {
    if (!deliver(f, from)) return;
    std::vector<std::string> by;
    if (from) by.push_back(from->myCall());
    scheduleRelay(f, std::move(by));
}

void Channel::transmitFrom(Frame f, Source* from) {
    if (deliver(f, nullptr, from)) scheduleRelay(f, {});
}

// One digipeater takes the first hop not yet relayed. With the standard pair, RELAY,WIDE goes to
// KB3DGA first; WIDE then falls to W3DGB, as KB3DGA is already in relayedBy.
void Channel::scheduleRelay(const Frame& f, std::vector<std::string> relayedBy) {
    if (f.raw || f.noRelay) return;
    auto hop = std::find_if(f.path.begin(), f.path.end(), [](const Hop& h) { return !h.relayed; });
    if (hop == f.path.end()) return;
    const std::string& want = hop->call;
    auto fresh = [&](const std::string& call) {
        return std::find(relayedBy.begin(), relayedBy.end(), call) == relayedBy.end();
    };
    auto hasAlias = [&](const Digipeater& d) {
        return std::find(d.aliases.begin(), d.aliases.end(), want) != d.aliases.end();
    };
    std::string by;
    Tnc* relayer = nullptr;
    // A hop named by call goes to that station; an alias to the first one answering to it,
    // the channel's own digipeaters before TNCs with digipeating on.
    for (const auto& d : digis_)
        if (by.empty() && d.call == want && fresh(d.call)) by = d.call;
    for (Tnc* t : tncs_)
        if (by.empty() && t->digipeats() && t->myCall() == want && fresh(t->myCall()))
            by = t->myCall(), relayer = t;
    for (const auto& d : digis_)
        if (by.empty() && hasAlias(d) && fresh(d.call)) by = d.call;
    for (Tnc* t : tncs_)
        if (by.empty() && t->digipeats() && t->myAlias() == want && t->myCall() != f.source &&
            fresh(t->myCall()))
            by = t->myCall(), relayer = t;
    if (by.empty()) return;
    // The last entry of relayedBy is the digipeater about to send, and it exists because the call
    // is added before queueing.
    size_t held = std::count_if(pending_.begin(), pending_.end(),
                                [&](const Pending& p) { return p.relayedBy.back() == by; });
    if (held >= kRelayQueue) {
        ++relaysDropped_;
        return;
    }
    Frame copy = f;
    copy.path[static_cast<size_t>(hop - f.path.begin())].relayed = true;
    relayedBy.push_back(by);
    double delay = clock_ ? relayDelay : 0;
    pending_.push_back({now() + delay, std::move(copy), relayer, std::move(relayedBy)});
}

void Channel::hostReady() {
    for (auto& src : sources_) src->hostReady(now());
}

// A poll made from inside a tick or hear returns at once, so the loops below never nest.
void Channel::poll() {
    if (polling_) return;
    polling_ = true;
    double t = now();
    for (size_t i = 0; i < sources_.size(); ++i) sources_[i]->tick(*this, t);
    for (;;) {
        auto due = std::find_if(pending_.begin(), pending_.end(),
                                [t](const Pending& p) { return p.due <= t; });
        if (due == pending_.end()) break;
        // Taken out of the queue before delivery, since hearing or relaying the frame can add to
        // pending_ and invalidate the iterator. The search then starts afresh.
        Pending p = std::move(*due);
        pending_.erase(due);
        if (deliver(p.frame, p.relayer)) scheduleRelay(p.frame, std::move(p.relayedBy));
    }
    for (Tnc* tnc : std::vector<Tnc*>(tncs_)) tnc->tick(t);
    polling_ = false;
}

double Channel::nextDue() const {
    double next = kNever;
    for (const auto& s : sources_) next = std::min(next, s->nextDue());
    for (const auto& p : pending_) next = std::min(next, p.due);
    for (Tnc* t : tncs_) next = std::min(next, t->nextDue());
    return next;
}

void Channel::transmitDue(std::vector<LaterFrame>& later, double now) {
    for (size_t i = 0; i < later.size();) {
        if (later[i].due <= now) {
            // Moved out and erased before transmit, because the source owning the list hears the
            // frame too and may append to it.
            Frame f = std::move(later[i].frame);
            later.erase(later.begin() + static_cast<long>(i));
            transmit(std::move(f));
        } else {
            ++i;
        }
    }
}

}  // namespace zolt::tncsim
