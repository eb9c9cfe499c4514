// The NMEA decoder: which sentences make a fix, and the PositList line each fix becomes.
#include <gtest/gtest.h>

#include <functional>

#include "forms/text.h"
#include "sensors/nmea_decode.h"
#include "sensors/nmea_fields.h"
#include "station/station.h"
#include "tnc/receive.h"
#include "tnc/tnc_fixture.h"

namespace zolt::testing {
namespace {

// "$" + body + "*" + its checksum.
std::string nmea(const std::string& body, bool lowerCase = false) {
    // The sum is the XOR of the characters between the "$" and the "*", with neither of them
    // included. The cast matters for a char above 127: sign-extended, it would set the upper bits
    // and print more than two digits.
    unsigned sum = 0;
    for (char c : body) sum ^= static_cast<unsigned char>(c);
    char tail[8];
    std::snprintf(tail, sizeof tail, lowerCase ? "*%02x" : "*%02X", sum);
    return "$" + body + tail;
}

// The columns matter to the tests below. Counted from 0, the callsign key fills 0 to 9, the
// reception stamp 10 to 15, the position's own stamp with its slash 17 to 24, the latitude begins
// at 25, the longitude at 34, and the symbol stands at 43.
const std::string kOwn = "N0ME      201200 @201200/4903.50N/07201.75W-000/000Home";
const std::string kOwnKey = "N0ME      ";
// Time 12:35:19 becomes "201235" in the stored line: the seconds are dropped, and the day has to
// come from the station, because a GGA carries no date. Minutes are cut to two decimals, so
// 3858.8000 is stored as 3858.80. kGgaLine stops after the symbol, so that each case can append
// the course and speed it expects.
const std::string kGga = "GPGGA,123519,3858.8000,N,07628.8000,W,1,08,0.9,12.3,M,-33.0,M,,";
const std::string kGgaLine = "N0ME      201200 z201235/3858.80N/07628.80W-";
const std::string kGgaTail = "/12.3 Altitude/ZOLT/GGA FIX";

// A station whose receiver sentences go straight to the decoder, without a port or a reading pass.
// Relayed sentences go through processLine instead, so one test can mix both paths on the same
// station state.
struct Own : TncFixture {
    void decode(const std::string& text) { decodeNmea(s, text, kOwnKey, kOwnFixLabel); }
    // What the main loop does 2 s after a fix was held back.
    void settle() {
        // 2.5 s lies past the 2 s hold. A pending time of 0 means that no fix is held, as after an
        // RMC, which is stored at once.
        ts.clock().advance(2.5);
        if (s.tm.fixPendingTime != 0) completeHeldFix(s);
    }
    // Slot 0 of PositList is the own station; heard stations are counted by positCount and start
    // at slot 1. The padding is trimmed, so expected lines can be written without it.
    std::string own() { return rtrim(s.tab.PositList[0]); }
};

// The sentences of a case go to one station in order with no time passing between them, so a VTG
// finds the GGA before it still held.
struct OwnCase {
    const char* name;
    std::vector<std::string> sentences;
    std::string line;  // the own line afterwards ("" unchanged)
};

TEST(Nmea, OwnFixesBecomeTheOwnLine) {
    // Course and speed are cut, not rounded, to three digits: 054.7 degrees and 005.5 knots give
    // 054/005, and the 010.2 km/h is not used. A GGA left without a VTG shows GGA/NUL, and a VTG
    // without a course gives VTG/ERR. A GLL keeps the "@201200" stamp even where the sentence has
    // a time.
    const OwnCase cases[] = {
        {"GGA with the VTG after it",
         {nmea(kGga), nmea("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K")},
         kGgaLine + "054/005" + kGgaTail},
        {"GGA alone is stored without course", {nmea(kGga)}, kGgaLine + "GGA/NUL" + kGgaTail},
        {"VTG of a modern receiver (empty magnetic course, no leading zeros)",
         {nmea(kGga), nmea("GNVTG,54.7,T,,M,5.5,N,10.2,K,A")},
         kGgaLine + "054/005" + kGgaTail},
        {"VTG without a course",
         {nmea(kGga), nmea("GPVTG,,T,,M,0.0,N,0.0,K,N")},
         kGgaLine + "VTG/ERR" + kGgaTail},
        {"GGA of other talkers, lower-case checksum",
         {nmea("GN" + kGga.substr(2), true), nmea("GLVTG,054.7,T,,M,005.5,N,010.2,K", true)},
         kGgaLine + "054/005" + kGgaTail},
        {"GGA without the fix-quality 1",
         {nmea("GPGGA,123519,3858.8000,N,07628.8000,W,2,08,0.9,,M,,M,,")},
         kGgaLine + "GGA/NUL/ZOLT/Last gps fix"},
        {"GGA of a receiver without a fix, repeating its last position",
         {nmea("GPGGA,123519,3858.80,N,07628.80,W,0,00,99.9,,M,,M,,")},
         kGgaLine + "GGA/NUL/ZOLT/Last gps fix"},
        {"GGA cut after the quality (as PACCOMM TNCs send it)",
         {"$GPGGA,123519,3858.80,N,07628.80,W,1"},
         kGgaLine + "GGA/NUL/ZOLT/PACCOMM 3.1 GGA"},
        {"three and eight decimals of minutes",
         {nmea("GPGGA,123519,3858.801,N,07628.80123456,W,1,08,0.9,,M,,M,,")},
         kGgaLine + "GGA/NUL/ZOLT/GGA FIX"},
        {"a southern, eastern position",
         {nmea("GPGGA,123519,3351.20,S,15112.50,E,1,05,1.2,40,M,,M,,")},
         "N0ME      201200 z201235/3351.20S/15112.50E-GGA/NUL/40 Altitude/ZOLT/GGA FIX"},
        {"RMC is stored at once",
         {nmea("GPRMC,123519,A,3858.80,N,07628.80,W,022.4,084.4,201226,,,A")},
         kGgaLine + "084/022/ZOLT/RMC Fix"},
        {"RMC without course",
         {nmea("GPRMC,123519,A,3858.80,N,07628.80,W,0.0,,201226,,,A")},
         kGgaLine + "NUL/NUL/ZOLT/RMC Fix"},
        {"RMC supersedes the GGA held before it",
         {nmea(kGga), nmea("GPRMC,123519,A,3858.80,N,07628.80,W,022.4,084.4,201226,,,A")},
         kGgaLine + "084/022/ZOLT/RMC Fix"},
        {"GLL",
         {nmea("GPGLL,3858.80,N,07628.80,W,123519,A,A")},
         "N0ME      201200 @201200/3858.80N/07628.80W-GLL/NUL/ZOLT/Last NMEA fix"},
        {"GLL of a LORAN-C receiver (no time, no status)",
         {"$LCGLL,3858.80,N,07628.80,W"},
         "N0ME      201200 @201200/3858.80N/07628.80W-GLL/NUL/ZOLT/Last LORAN fix"},
        {"two sentences glued together, with NUL bytes and noise around",
         {std::string("\0\0junk ", 7) + nmea(kGga) + nmea("GPVTG,054.7,T,,M,005.5,N,010.2,K") +
          std::string("\0", 1)},
         kGgaLine + "054/005" + kGgaTail},
        // Refused: the own line stays as it was.
        {"void RMC that still carries a position",
         {nmea("GPRMC,123519,V,3858.80,N,07628.80,W,022.4,084.4,201226,,,N")},
         ""},
        {"void GLL that still carries a position",
         {nmea("GPGLL,3858.80,N,07628.80,W,123519,V,N")},
         ""},
        {"GGA without a fix whose minutes are out of range",
         {nmea("GPGGA,123519,3860.00,N,07628.80,W,0,00,99.9,,M,,M,,")},
         ""},
        {"GGA without a fix beyond the pole",
         {nmea("GPGGA,123519,9100.00,N,07628.80,W,0,00,99.9,,M,,M,,")},
         ""},
        {"GGA a little beyond the pole",
         {nmea("GPGGA,123519,9000.50,N,07628.80,W,1,08,0.9,,M,,M,,")},
         ""},
        {"GGA a little beyond the date line",
         {nmea("GPGGA,123519,3858.80,N,18000.01,W,1,08,0.9,,M,,M,,")},
         ""},
        {"GGA without a position", {nmea("GPGGA,123519,,,,,0,00,99.9,,M,,M,,")}, ""},
        {"bad checksum",
         {"$GPGGA,123519,3858.8000,N,07628.8000,W,1,08,0.9,12.3,M,-33.0,M,,*00"},
         ""},
        {"checksum cut short", {nmea(kGga).substr(0, nmea(kGga).size() - 1)}, ""},
        {"cut inside the longitude", {"$GPGGA,123519,3858.8000,N,076"}, ""},
        {"minutes out of range", {nmea("GPGGA,123519,3875.00,N,07628.80,W,1,08,0.9,,M,,M,,")}, ""},
        {"hemisphere that is none",
         {nmea("GPGGA,123519,3858.80,X,07628.80,W,1,08,0.9,,M,,M,,")},
         ""},
        {"sentences the decoder does not take",
         {nmea("GPGSA,A,3,04,05,,,,,,,,,,,1.8,0.9,1.5"), nmea("GPGSV,1,1,01,04,45,120,40"),
          nmea("PGRME,15.0,M,45.0,M,25.0,M")},
         ""},
        {"lines that are no NMEA", {"hello there", "", std::string(300, 'x'), "$", "$GP"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new station for each case keeps a held fix or a moved position from leaking into the
        // next one.
        Own f;
        f.s.tab.PositList[0] = padTo(kOwn, 80);
        for (const auto& sentence : c.sentences) f.decode(sentence);
        // Settling also serves the refused cases: a sentence that was wrongly held back, rather
        // than stored, would show up in the own line here.
        f.settle();
        EXPECT_EQ(f.own(), c.line.empty() ? kOwn : c.line);
        // Table lines have a fixed width of 80, which must survive both a stored fix and a refused
        // one.
        EXPECT_EQ(f.s.tab.PositList[0].size(), 80u);
        EXPECT_EQ(f.s.tab.positCount, 0) << "an own fix adds no station";
    }
}

TEST(Nmea, HeldFixWaitsForItsVtgAtMostThreeSeconds) {
    Own f;
    f.decode(nmea(kGga));
    EXPECT_EQ(f.own(), kOwn) << "held back for its course and speed";
    f.ts.clock().advance(3.5);
    f.decode(nmea("GPVTG,054.7,T,,M,005.5,N,010.2,K"));
    EXPECT_EQ(f.own(), kOwn) << "a stale VTG is ignored";
    // The late VTG neither completed the held fix nor dropped it, so the GGA can still be stored,
    // without course and speed.
    completeHeldFix(f.s);
    EXPECT_EQ(f.own(), kGgaLine + "GGA/NUL" + kGgaTail);
}

TEST(Nmea, FixOfAnotherStationInBetweenKeepsTheHeldFix) {
    Own f;
    f.decode(nmea(kGga));
    // This position report is for another station and passes through the same Station state that
    // holds the own fix. The pending time must stay set, or the VTG that follows would have
    // nothing to complete.
    processLine(f.s, "N0QQ>ZOLT:!4237.14N/07120.83W-Testing");
    EXPECT_NE(f.s.tm.fixPendingTime, 0);
    f.decode(nmea("GPVTG,054.7,T,,M,005.5,N,010.2,K"));
    EXPECT_EQ(f.own(), kGgaLine + "054/005" + kGgaTail);
}

TEST(Nmea, OwnFixEndsTheNewUserHint) {
    Own f;
    f.s.op.newUser = true;
    f.decode(nmea("GPRMC,123519,V,,,,,,,201226,,,N"));
    EXPECT_TRUE(f.s.op.newUser) << "a void fix places nothing";
    f.decode(nmea("GPRMC,123519,A,3858.80,N,07628.80,W,022.4,084.4,201226,,,A"));
    EXPECT_FALSE(f.s.op.newUser);
}

TEST(Nmea, BadPositionIsShownOnRowOne) {
    Own f;
    f.decode(nmea("GPGGA,123519,3858.80,N,,W,1,08,0.9,,M,,M,,"));
    // The longitude digits are empty, so only the hemisphere letter follows the slash. The
    // comparison covers 34 columns, trailing blanks included.
    EXPECT_EQ(f.ts.row(1).substr(16, 34), " BAD NMEA L/L: 3858.80N/W         ");
}

TEST(Nmea, GgaShownOnRow24WhenAsked) {
    Own f;
    f.s.cfg.infoGga = true;
    f.decode(nmea(kGga));
    // Dropping five characters removes "GPGGA", so the text shown begins at the first comma. The
    // checksum that nmea() appended is not shown either.
    EXPECT_EQ(rtrim(f.ts.row(24)), " GGA DATA:  " + kGga.substr(5));
}

// The day in the stamp follows the station clock and not the date field, which says the 20th in
// every case. At 21:00 local on the 20th, a GPS time of 02:00 already belongs to the next UTC day,
// giving "z210200/". A Zulu clock at 02:00 is on the same day as the GPS and stays at 20.
TEST(Nmea, FixTimeStamp) {
    struct Case {
        const char* name;
        int hour;  // of the station clock
        std::function<void(Station&)> setup;
        std::string gpsTime, stamp;
    } cases[] = {
        {"local clock, same day", 12, [](Station&) {}, "173000", "z201730/"},
        {"local clock, the UTC day is the next", 21, [](Station&) {}, "020000", "z210200/"},
        {"Zulu clock", 2, [](Station& s) { s.cfg.clockZulu = true; }, "020000", "z200200/"},
        {"new stamp form", 12, [](Station& s) { s.tnc.newStampFormat = true; }, "173000",
         "@201730z"},
        {"no time", 12, [](Station&) {}, "", "*******/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Own f;
        f.ts.clock().setCivil(2026, 12, 20, c.hour, 0, 0);
        c.setup(f.s);
        // The stamps are refreshed only after the clock and the case's settings are in place, so
        // that both are reflected before the fix is decoded.
        refreshStamps(f.s);
        f.decode(nmea("GPRMC," + c.gpsTime + ",A,3858.80,N,07628.80,W,0.0,0.0,201226,,,A"));
        // Each form fills the same eight columns, which keeps the latitude at column 25; a missing
        // time is filled with asterisks.
        EXPECT_EQ(f.s.tab.PositList[0].substr(17, 8), c.stamp);
    }
}

// The GPS hour is UTC and cannot be copied to a local clock, so only minutes and seconds are
// taken. At 12:01:30, a GPS time of 17:23:14 gives 12:23:14. At 12:59:30, 18:00:02 must give
// 13:00:02, since keeping the hour would set the clock back to 12:00:02.
TEST(Nmea, TimeSyncSetsMinutesAndSecondsOnce) {
    struct Case {
        int hour, minute;
        std::string gpsTime;
        double after;  // seconds since midnight afterwards
    } cases[] = {
        {12, 1, "172314", 12 * 3600 + 23 * 60 + 14},
        // Across the hour the station's hour moves too, rather than a whole hour off.
        {12, 59, "180002", 13 * 3600 + 2},
        {13, 0, "175958", 12 * 3600 + 59 * 60 + 58},
    };
    for (const auto& c : cases) {
        Own f;
        f.ts.clock().setCivil(2026, 12, 20, c.hour, c.minute, 30);
        f.s.sw.timeSyncPending = true;
        f.decode(nmea("GPGGA," + c.gpsTime + ",3858.80,N,07628.80,W,1,08,0.9,,M,,M,,"));
        EXPECT_FALSE(f.s.sw.timeSyncPending);
        // The decoder pauses 0.2 s after a GGA.
        EXPECT_NEAR(f.s.now(), c.after + 0.2, 0.01) << c.gpsTime;
        EXPECT_NE(f.ts.row(1).find("* PC now locked to GPS mins *"), std::string::npos);
    }
    // A time whose digits run on past the seconds leaves the clock alone and the sync pending.
    for (const char* damaged : {"00000001235100123511", "126114"}) {
        // The second damaged time has the right six digits, but its minute is 61.
        Own f;
        f.ts.clock().setCivil(2026, 12, 20, 12, 1, 30);
        f.s.sw.timeSyncPending = true;
        f.decode(nmea(std::string("GPGGA,") + damaged + ",3858.80,N,07628.80,W,1,08,0.9,,M,,M,,"));
        EXPECT_TRUE(f.s.sw.timeSyncPending) << damaged;
        // The clock still reads 12:01:30, which is 12 hours and 90 seconds, plus the decoder's
        // pause.
        EXPECT_NEAR(f.s.now(), 12 * 3600 + 90 + 0.2, 0.01) << damaged;
    }
}

// The symbol before the course depends on the sender: SSID 9 gives ">", SSID 8 gives "s", and no
// SSID gives "/". A symbol named in braces in an earlier beacon replaces it, as "{j}" does for
// SSID 5.
TEST(Nmea, RelayedSentencesGiveTheSenderItsPosition) {
    struct Case {
        const char* name;
        std::string line, beacon;
        std::string posit;  // the sender's PositList line
    } cases[] = {
        {"GGA of a mobile with SSID 9", "N0ABC-9>GPS:" + nmea(kGga), "",
         "N0ABC-9   201200 z201235/3858.80N/07628.80W>GGA/NUL/12.3 Altitude/raw*/GGA FIX"},
        {"RMC of a station without SSID",
         "N0ABC>GPS,RELAY*:" + nmea("GPRMC,123519,A,3858.80,N,07628.80,W,022.4,084.4,201226,,,A"),
         "", "N0ABC     201200 z201235/3858.80N/07628.80W/084/022/raw*/RMC Fix"},
        {"symbol named in the beacon text",
         "N0ABC-5>GPS:" + nmea("GPRMC,123519,A,3858.80,N,07628.80,W,1.0,90.0,201226,,,A"),
         "N0ABC-5>ZOLT:{j}Jeep",
         "N0ABC-5   201200 z201235/3858.80N/07628.80Wj090/001/raw*/RMC Fix"},
        {"bare comma fix of a TNC", "N0ABC-8>GPS:123519,3858.80,N,07628.80,W,1,05", "",
         "N0ABC-8   201200 z201235/3858.80N/07628.80WsGGA/NUL/raw*/PACCOMM 3.1 GGA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Own f;
        // The beacon has to be heard before the fix, because the symbol is looked up in the text
        // already stored for that sender.
        if (!c.beacon.empty()) processLine(f.s, c.beacon);
        processLine(f.s, c.line);
        f.settle();
        // This check must stop the test: with a count of 0, the next line would read slot 0, the
        // own station, instead of the sender.
        ASSERT_GE(f.s.tab.positCount, 1);
        EXPECT_EQ(rtrim(f.s.tab.PositList[f.s.tab.positCount]), c.posit);
        EXPECT_EQ(f.own(), kOwn);
    }
}

TEST(Nmea, RelayedSentencesDoNotPutOffTheOwnReceiver) {
    Own f;
    f.s.op.newUser = true;
    // 100 is an arbitrary mark that differs from the current time. auxReadTime decides when a
    // shared port is next handed to the GPS, so a relayed fix that renewed it would delay the own
    // receiver's turn.
    f.s.tm.auxReadTime = 100;
    processLine(f.s,
                "N0ABC>GPS:" + nmea("GPRMC,123519,A,3858.80,N,07628.80,W,1.0,90.0,201226,,,A"));
    EXPECT_EQ(f.s.tm.auxReadTime, 100);
    EXPECT_TRUE(f.s.op.newUser);
    f.decode(nmea("GPRMC,123519,A,3858.80,N,07628.80,W,1.0,90.0,201226,,,A"));
    EXPECT_EQ(f.s.tm.auxReadTime, f.s.now());
    EXPECT_FALSE(f.s.op.newUser);
}

// There is a single held fix, so a VTG from a different sender must not lend its course to the
// waiting GGA. The fix is dropped instead, and N0ABC keeps the zero position of an entry that has
// no fix yet.
TEST(Nmea, RelayedVtgOfAnotherStationDropsTheHeldFix) {
    Own f;
    processLine(f.s, "N0ABC>GPS:" + nmea(kGga));
    processLine(f.s, "KD9XYZ>GPS:" + nmea("GPVTG,054.7,T,,M,005.5,N,010.2,K"));
    EXPECT_EQ(f.s.tm.fixPendingTime, 0);
    EXPECT_EQ(rtrim(f.s.tab.PositList[1]), "N0ABC     201200 @******/0000.00N/00000.00W/000/000");
}

TEST(Nmea, FieldWalk) {
    Own f;
    std::string sen = "$GPGLL,4916.45,,12311.12";
    // The cursor counts from 1. Position 7 is the comma after "$GPGLL", and the call moves to 8,
    // the first character of the field.
    int cursor = 7;
    bool fail = false;
    nextField(f.s, sen, cursor, fail);
    EXPECT_EQ(cursor, 8);
    EXPECT_FALSE(fail);
    EXPECT_EQ(fieldAt(sen, cursor), "4916.45");
    nextField(f.s, sen, cursor, fail);
    EXPECT_TRUE(fail) << "an empty field";
    fail = false;
    // The empty field set the failure flag but still moved the cursor, to the second of the two
    // commas at 16. The search from there finds that comma itself and lands on 17, the last field.
    nextField(f.s, sen, cursor, fail);
    EXPECT_EQ(fieldAt(sen, cursor), "12311.12");
    nextField(f.s, sen, cursor, fail);
    EXPECT_TRUE(fail) << "no comma left";
    // 100 lies far beyond the 24 characters of the sentence. The cursor returns to 1, so it points
    // inside the text again after the failure.
    cursor = 100;
    fail = false;
    nextField(f.s, sen, cursor, fail);
    EXPECT_TRUE(fail);
    EXPECT_EQ(cursor, 1);
    EXPECT_NE(f.ts.row(1).find(" Can't find comma "), std::string::npos);
}

}  // namespace
}  // namespace zolt::testing
