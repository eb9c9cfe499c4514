// A saved digipeater path as the configuration file brings it, selected and then saved: a
// path reaches the TNC only as one command of calls, and no slot changes by being used.
#include <string>
#include <string_view>

#include "forms/text.h"
#include "fuzz/fuzz_station.h"
#include "fuzz/fuzz_target.h"
#include "paths/digipaths.h"
#include "station/station.h"
#include "tnc/transmit.h"

using namespace zolt;
using zolt::fuzz::require;

ZOLT_FUZZ_TARGET(digipath) {
    auto& fs = fuzz::FuzzStation::get();
    Station& s = fs.fresh();
    auto& tnc = fs.com1();
    tnc.takeWritten();
    const std::string text(bytes);
    const std::string pathBefore = s.cfg.unprotoPath;

    // A slot of 64 characters, selected by its key.
    const std::string slot = padTo(text, kDigipathWidth);
    s.cfg.DigipathSets[1] = slot;
    s.io.keys().push(slot.substr(0, 1));
    selectDigipath(s);
    require(s.cfg.DigipathSets[1] == slot, "a used slot is not changed");
    std::string sent = tnc.takeWritten();
    if (sent.empty()) {
        require(s.cfg.unprotoPath == pathBefore, "a refused path leaves the path in use");
    } else {
        const std::string& path = s.cfg.unprotoPath;
        require(digipathProblem(path).empty(), "only a path the TNC takes is sent");
        require(sent == std::string("\x03") + unprotoCommand(path) + "\rconv\r",
                "one command between Ctrl-C and conv");
        for (char c : path) require(c >= ' ' && c <= '~', "printable path");
    }

    // The path in use, saved under R: kept whole, or refused with the slot untouched.
    s.cfg.unprotoPath = text;
    const std::string before = s.cfg.DigipathSets[13];
    s.io.keys().push("V");
    s.io.keys().push("R");
    selectDigipath(s);
    const std::string& saved = s.cfg.DigipathSets[13];
    require(saved.size() == static_cast<size_t>(kDigipathWidth) || saved == before,
            "a saved slot keeps its width");
    if (saved != before) require(rtrim(saved) == "R:" + trim(text), "the path saved whole");
    require(tnc.takeWritten().empty(), "saving sends nothing");
}
