/*
 * Tests how bulletins heard on the channel, or sent by the station itself, are kept and shown.
 * Each passes through hear or the keyboard into one sorted list, where sender and identifier
 * together decide whether a bulletin replaces an older one. The flag for new bulletins is set on
 * arrival and cleared when the page is shown with B.
 */
#include "traffic/bulletins.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "heard_traffic.h"

namespace zolt {
namespace {

class Bulletins : public testing::HeardTraffic {
  protected:
    // The list counts from 1, and its entries are padded with blanks, which are trimmed here for
    // comparison.
    std::vector<std::string> list() {
        std::vector<std::string> out;
        for (int i = 1; i <= tr().bulletinCount; ++i) out.push_back(rtrim(tr().BulletinList[i]));
        return out;
    }
};

TEST_F(Bulletins, TheSameSendersIdentifierReplacesItsBulletin) {
    hear("W3XYZ", "BLN1     :Net tonight{3");
    hear("W3XYZ", "BLN1     :Net cancelled{4");
    // An entry starts with the last four characters of the sender's call, and the message number
    // is cut off.
    EXPECT_EQ(list(), std::vector<std::string>{"3XYZ>BLN1:Net cancelled"});
    EXPECT_TRUE(tr().newBulletin);
    EXPECT_EQ(tr().outCount + tr().inCount, 0);  // never stored as a message
}

TEST_F(Bulletins, HeardAgainItChangesNothing) {
    hear("W3XYZ", "BLN1     :Net tonight");
    // Showing the page clears the flag, so a repeat that wrongly counted as new would be noticed
    // below.
    press("B");
    EXPECT_FALSE(tr().newBulletin);
    hear("W3XYZ", "BLN1     :Net tonight");
    EXPECT_FALSE(tr().newBulletin);
    // Without a number the text keeps its last character.
    EXPECT_EQ(list(), std::vector<std::string>{"3XYZ>BLN1:Net tonight"});
}

TEST_F(Bulletins, PageListsThemInOrderWithABlankLineBetweenSenders) {
    // Heard in the order 2, A, 1 but listed in text order: "3XYZ>BLN1", "3XYZ>BLN2", "9XYZ>BLNA".
    hear("W3XYZ", "BLN2     :Swap meet Sunday");
    hear("KD9XYZ", "BLNA     :Road closed at the bridge");
    hear("W3XYZ", "BLN1     :Net tonight{7");
    press("B");
    EXPECT_EQ(st().op.currentScreen, "BLTNS");
    EXPECT_EQ(t.row(2).substr(2, 32), " BULLETINS OF GENERAL INTEREST  ");
    EXPECT_EQ(t.row(2).substr(51, 22), " alt-E to ERASE Bltns ");
    std::vector<std::string> rows;
    for (int r = 4; r <= 9; ++r) rows.push_back(rtrim(t.row(r)));
    std::vector<std::string> want = {"",
                                     "3XYZ>BLN1:Net tonight",
                                     "3XYZ>BLN2:Swap meet Sunday",
                                     "",
                                     "9XYZ>BLNA:Road closed at the bridge",
                                     ""};
    EXPECT_EQ(rows, want);
    // The banner is due only while a bulletin is new.
    EXPECT_FALSE(tr().newBulletin);
}

TEST_F(Bulletins, AltEErasesOnlyOnTheBulletinPage) {
    hear("W3XYZ", "BLN1     :Net tonight");
    // L leads to another page, where ALT-E must leave the bulletins alone.
    press("L");
    press("ALT-E");
    EXPECT_EQ(tr().bulletinCount, 1);
    press("B");
    press("ALT-E");
    EXPECT_EQ(tr().bulletinCount, 0);
    EXPECT_EQ(rtrim(t.row(5)), "");
}

TEST_F(Bulletins, AFullListKeepsItsFirstTwentyThree) {
    // Twenty-three different senders, K0BA to K0BW, so that none replaces another and the list is
    // exactly full.
    for (int i = 0; i < 23; ++i)
        hear("K0B" + std::string(1, static_cast<char>('A' + i)), "BLN1     :x");
    ASSERT_EQ(tr().bulletinCount, 23);
    std::string last = tr().BulletinList[23];
    hear("ZZ9ZZ", "BLN1     :sorts after all");  // "Z9ZZ>BLN1" after "K0BW>BLN1"
    EXPECT_EQ(tr().bulletinCount, 23);
    EXPECT_EQ(tr().BulletinList[23], last);
    hear("A0AA", "BLN1     :sorts first");  // before "K0BA>BLN1": the last one goes
    EXPECT_EQ(rtrim(tr().BulletinList[1]), "A0AA>BLN1:sorts first");
    // The new entry takes slot 1, the others move down one, and K0BW drops off the end.
    EXPECT_NE(tr().BulletinList[23], last);
}

TEST_F(Bulletins, DamagedIdentifiersLeaveTheListInShape) {
    // Control characters, a byte above 127, an identifier that fills its field, a missing one and
    // an empty text are each stored as a separate bulletin.
    hear("W3XYZ", std::string("BLN\x01\x7f\xff   :noise one"));
    hear("W3XYZ", "BLN123456:no space at all");
    hear("W3XYZ", "BLN      :no identifier");
    hear("W3XYZ", "BLN1     :");
    ASSERT_EQ(tr().bulletinCount, 4);
    for (int i = 1; i <= tr().bulletinCount; ++i) {
        // Whatever was heard, entries stay exactly 80 characters long and in strictly rising
        // order, so no two are equal.
        EXPECT_EQ(tr().BulletinList[i].size(), 80u);
        if (i > 1) {
            EXPECT_LT(tr().BulletinList[i - 1], tr().BulletinList[i]);
        }
    }
    EXPECT_TRUE(tr().BulletinList[0].empty());
}

TEST_F(Bulletins, OwnBulletinIsListedWhenSent) {
    // Keys and text are queued first; the single keyboardStep then works through the whole
    // dialogue.
    t.key("S");
    t.type("BLN1");
    t.key("ENTER");
    t.type("Club meeting Friday");
    t.key("ENTER");
    keyboardStep(st());
    EXPECT_EQ(list(), std::vector<std::string>{"1ABC>BLN1:Club meeting Friday"});
}

}  // namespace
}  // namespace zolt
