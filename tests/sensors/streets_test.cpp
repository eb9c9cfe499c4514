/*
 * Fills the station list with more entries than the street-map export takes, writes the file and
 * compares it line by line. Entries with a zero coordinate are mixed in near the front, so the
 * checks cover both the limit of fifty and the skipping.
 */
#include "sensors/streets.h"

#include <gtest/gtest.h>

#include "forms/number_form.h"
#include "forms/text.h"
#include "station/station.h"
#include "support/test_station.h"

namespace zolt::testing {
namespace {

TEST(StreetsFile, FirstFiftyEntriesWithAPosition) {
    TestStation t;
    Station& s = t.st();
    s.tab.PositList[0] = padTo("N0ME      201200 @201200/3858.80N/07628.80W-000/000Home", 80);
    for (int i = 1; i <= 60; ++i) {
        std::string call = "N" + std::to_string(i) + "ABC-12";
        s.tab.PositList[i] =
            padTo(padTo(call, 10) + "201200 @201200/3900.00N/07630.00W>000/000", 80);
    }
    s.tab.positCount = 60;
    // Stations at latitude or longitude 0 are left out.
    s.tab.PositList[2] = padTo("N2ABC     201200 @201200/0000.00N/07630.00W>", 80);
    // The latitude is good here; a zero longitude alone is enough to drop the entry.
    s.tab.PositList[3] = padTo("N3ABC     201200 @201200/3351.20S/00000.00E>", 80);
    s.tab.PositList[4] = padTo("N4ABC     201200 @201200/3351.20S/15112.50E_", 80);
    writeStreetsFile(s);

    std::string file = t.readFile("temp.pos");
    EXPECT_EQ(t.readFile("STREETS.GPS"), file);
    std::vector<std::string> lines;
    for (size_t at = 0; at < file.size();) {
        size_t end = file.find("\r\n", at);
        // Has to stop the test: npos + 2 wraps to 1, and the loop would never end.
        ASSERT_NE(end, std::string::npos) << "every line ends CR LF";
        lines.push_back(file.substr(at, end - at));
        at = end + 2;
    }
    ASSERT_EQ(lines.size(), 48u);  // entries 0..49 without the two at 0
    // Each number in a print zone of 14 columns, then " Type", the symbol and the callsign.
    EXPECT_EQ(lines[0], " 38.98        -76.48         Type- N0ME    ");
    // Entries 2 and 3 were skipped, so entry 4 comes third. South is negative and minutes become
    // decimals: 33 degrees 51.20 gives -33.85333.
    EXPECT_EQ(lines[2], "-33.85333      151.2083      Type_ N4ABC   ");
    // Entry 49 is the last; its callsign N49ABC-12 is cut to eight characters.
    EXPECT_EQ(lines.back(), " 39           -76.5          Type> N49ABC-1");
    EXPECT_NE(t.row(1).find(" *** outputing STREETS.GPS *** "), std::string::npos);
}

}  // namespace
}  // namespace zolt::testing
