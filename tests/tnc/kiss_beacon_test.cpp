// The station's own beacon over a KISS link: after the usual TNC set-up, the bytes on the wire
// are exactly one KISS data frame holding the AX.25 UI frame of the table.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "forms/text.h"
#include "kisstnc/kiss_device.h"
#include "station/station.h"
#include "support/ax25_bytes.h"
#include "support/test_station.h"
#include "tnc/tnc_link.h"
#include "tnc/transmit.h"

namespace zolt::testing {
namespace {

struct BeaconCase {
    const char* call;
    const char* path;
    bool spcl;
    std::string frame;  // the AX.25 bytes: addresses, control, PID, information
};

TEST(KissBeacon, TheBeaconIsExactlyTheFrameOfTheTable) {
    const std::string ui = "\x03\xF0";
    const std::string info = "@201200/ZOLT 6.0 on line.";
    const BeaconCase cases[] = {
        // Destination with the command bit (E0), the source without (60 + SSID x 2), the
        // digipeaters not yet repeated, the end bit on the last address.
        {"N0ME", "RELAY,WIDE", false,
         addr("ZOLT", 0xE0) + addr("N0ME", 0x60) + addr("RELAY", 0x60) + addr("WIDE", 0x61) + ui +
             info},
        {"KD9XYZ-9", "WIDE2-2", false,
         addr("ZOLT", 0xE0) + addr("KD9XYZ", 0x72) + addr("WIDE2", 0x65) + ui + info},
        {"N0ME-15", "RELAY,WIDE2-1,WIDE3-3", false,
         addr("ZOLT", 0xE0) + addr("N0ME", 0x7E) + addr("RELAY", 0x60) + addr("WIDE2", 0x62) +
             addr("WIDE3", 0x67) + ui + info},
        {"N0ME", "RELAY", true,
         addr("SPCL", 0xE0) + addr("N0ME", 0x60) + addr("RELAY", 0x61) + ui + info},
    };
    for (const auto& c : cases) {
        TestStation ts;
        Station& s = ts.st();
        auto line = std::make_unique<platform::ScriptedSerial>();
        platform::ScriptedSerial* wire = line.get();
        kisstnc::KissOptions opt;
        opt.device = "tcp:127.0.0.1:8001";
        line->setCodec(std::make_unique<kisstnc::KissCodec>(ts.clock(), opt));
        ts.io().setCom(1, std::move(line));
        s.cfg.myCall = padTo(c.call, 9);
        s.cfg.unprotoPath = c.path;
        s.sw.spclOnly = c.spcl;
        refreshStamps(s);
        s.tab.PositList[0] = padTo(std::string(c.call) + " 201200 @201200/4903.50N/07201.75W-", 80);
        s.tab.PositList[0].replace(0, 10, padTo(c.call, 10));
        s.tab.LatestList[0] = padTo(padTo(c.call, 10) + "201200 " + info, 120);
        openPorts(s);
        flushTnc(s);
        wire->takeWritten();  // the modem's parameters
        transmitNow(s);
        std::string sent = wire->takeWritten();
        // The beacon and then the position report, each one frame; the beacon first.
        std::string want = "\xC0" + std::string(1, '\0') + c.frame + "\xC0";
        EXPECT_EQ(sent.substr(0, want.size()), want) << c.call << " via " << c.path;
    }
}

}  // namespace
}  // namespace zolt::testing
