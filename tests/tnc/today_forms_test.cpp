// The readers of today's report forms: each information field and the older report text it
// becomes, and the broken variants they refuse.
#include "tnc/today_forms.h"

#include <gtest/gtest.h>

#include <string>

namespace zolt::today {
namespace {

// Only the day is taken from it for a stamp in hours, minutes and seconds: "123456h" becomes
// "201234z", with day 20 from here and the seconds dropped.
constexpr const char* kToday = "201500";  // the station's DDHHMM

// One information field with the destination it was sent to and the result expected. The
// destination matters for the forms that carry part of the position in it; the other rows give a
// plain "X" or a call that is not used for the place.
struct Case {
    const char* name;
    std::string info;
    const char* dest;
    Read read;
    Report::Kind kind;
    std::string text;  // the older text, when read
};

class TodayReport : public ::testing::TestWithParam<Case> {};

// Kind and text are compared only when the read succeeds. In the rows that are refused or are no
// form they merely tell the reader what was tried, and a change there would not make the test
// fail.
TEST_P(TodayReport, BecomesTheOlderText) {
    const Case& c = GetParam();
    Report r;
    EXPECT_EQ(readReport(c.info, c.dest, kToday, r), c.read);
    if (c.read == Read::Ok) {
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.text, c.text);
    }
}

// Blanks stand for digits left open and give the middle of the range: "4903.5 " becomes 4903.55,
// "4903.  " becomes 4903.50, "490 .  " becomes 4905.00 and "49  .  " becomes 4930.00. In weather,
// rain loses its last digit, so r021 becomes R02 and p110 becomes P11, while b10132 keeps its last
// three as B132. Most refused rows spoil one thing in a form that is accepted above, so a new rule
// needs a row on each side.
const Case kCases[] = {
    // Plain positions: "=" reads as "!"; an overlay is the alternate table.
    {"messaging", "=4903.50N/07201.75W-PHG5132 home", "XQZ001", Read::Ok, Report::Position,
     "!4903.50N/07201.75W-PHG5132 home"},
    {"overlay", "!3351.27S115112.64E#digi", "XQZ001", Read::Ok, Report::Position,
     "!3351.27S\\15112.64E#digi"},
    // Ambiguity: the middle of the area the blanks leave open; the longitude follows the
    // latitude's count of blanks, whatever digits it carries there.
    {"ambiguity1", "=4903.5 N/07201.75W-", "X", Read::Ok, Report::Position, "!4903.55N/07201.75W-"},
    {"ambiguity2", "=4903.  N/07201.  W-", "X", Read::Ok, Report::Position, "!4903.50N/07201.50W-"},
    {"ambiguity3", "=490 .  N/0720 .  W-", "X", Read::Ok, Report::Position, "!4905.00N/07205.00W-"},
    {"ambiguity4", "=49  .  N/072  .  W-", "X", Read::Ok, Report::Position, "!4930.00N/07230.00W-"},
    {"negative altitude", "=4903.50N/07201.75W-/A=-00012 pit", "X", Read::Ok, Report::Position,
     "!4903.50N/07201.75W-/A=-00012 pit"},
    // Time stamps: hours-minutes-seconds take the station's day.
    {"hms", "@123456h4903.50N/07201.75W>088/036", "X", Read::Ok, Report::Stamped,
     "@201234z4903.50N/07201.75W>088/036"},
    {"local", "/201159/4903.50N\\07201.75Wk", "X", Read::Ok, Report::Stamped,
     "@201159/4903.50N\\07201.75Wk"},
    // Compressed: course and speed, altitude, radio range, nothing more.
    {"compressed course", "!/5L!!<*e8>7P[", "X", Read::Ok, Report::Position,
     "!4930.00N/07245.00W>088/036"},
    {"compressed altitude", "=/_<NOthNNOM$Q", "X", Read::Ok, Report::Position,
     "!3315.00S/15130.00EO/A=002999"},
    {"compressed range", "!/5L!!<*e8-{?!net", "X", Read::Ok, Report::Position,
     "!4930.00N/07245.00W-RNG0020net"},
    {"compressed bare", "@201159z/5L!!<*e8-  !", "X", Read::Ok, Report::Stamped,
     "@201159z4930.00N/07245.00W-"},
    // Positions in the destination: the message bits become the status text.
    {"dest", "`(_f\x1e\x1eO>/text", "SS2UVT", Read::Ok, Report::Position,
     "!3325.64N/11207.74W>251/020 En Route text"},
    {"dest with ssid", "`{XN\x1c\x1c\x1cj/", "PX0QPP-3", Read::Ok, Report::Position,
     "!0801.00N/00500.50Wj000/000 En Route"},
    {"dest altitude", "'(_f\x1e\x1eO>/\"4T}", "SS2UVT", Read::Ok, Report::Position,
     "!3325.64N/11207.74W>251/020/A=000200 En Route"},
    // Weather: the older weather columns; fields without one stay readable after them.
    {"weather", "=4736.25N/12219.80W_220/004g005t-07r021p110P040h00b10132", "X", Read::Ok,
     Report::Position, "!4736.25N/12219.80W_220/004/T-07/B132/R02/P11 g005 P040 h00"},
    {"weather missing", "=4736.25N/12219.80W_.../...t...h55 shed", "X", Read::Ok, Report::Position,
     "!4736.25N/12219.80W_.../.../T... h55 shed"},
    {"weather alone", "_01041230c220s004t077r000", "X", Read::Ok, Report::Weather,
     "_220/004/T077/R00"},
    // Objects and items become the older object report.
    {"object", ";LEADER   *201150z4044.90N/07359.01WO090/012", "X", Read::Ok, Report::Object,
     "LEADER   *201150z4044.90N/07359.01WO090/012"},
    {"killed object", ";LEADER   _123456h4044.90N/07359.01WO", "X", Read::Ok, Report::Object,
     "LEADER   _201234z4044.90N/07359.01WO"},
    {"item", ")AID2!4100.00N\\07400.00Wa aid", "X", Read::Ok, Report::Object,
     "AID2     *******/4100.00N\\07400.00Wa aid"},
    {"status", ">201200zNet at eight", "X", Read::Ok, Report::Status, "Net at eight"},
    {"third party", "}Q0FAR>XQZ001,TCPIP,Q0GATE*:=4530.00N/07334.99W-", "X", Read::Ok,
     Report::ThirdParty, "Q0FAR>XQZ001,TCPIP,Q0GATE*:=4530.00N/07334.99W-"},
    {"not a form", "Just a beacon", "X", Read::NotForm, Report::None, ""},

    // Short, long, out of range and mixed.
    {"short plain", "!4903.50N/0720", "X", Read::Bad, Report::Position, ""},
    {"bare mark", "=", "X", Read::Bad, Report::Position, ""},
    {"minutes 60", "=4960.00N/07201.75W-", "X", Read::Bad, Report::Position, ""},
    {"latitude 91", "=9100.00N/07201.75W-", "X", Read::Bad, Report::Position, ""},
    {"longitude 181", "=4900.00N/18100.00W-", "X", Read::Bad, Report::Position, ""},
    {"hemisphere", "=4903.50X/07201.75W-", "X", Read::Bad, Report::Position, ""},
    {"blank inside", "=49 3.50N/07201.75W-", "X", Read::Bad, Report::Position, ""},
    {"longitude blanks alone", "=4903.50N/07201.  W-", "X", Read::Bad, Report::Position, ""},
    {"bad table", "!4903.50N*07201.75W-", "X", Read::Bad, Report::Position, ""},
    {"base91 below 33", "!/5L ! <*e8>7P[", "X", Read::Bad, Report::Position, ""},
    {"base91 above 123", "!/5L!!<*|8>7P[", "X", Read::Bad, Report::Position, ""},
    {"compressed short", "!/5L!!<*e8>", "X", Read::Bad, Report::Position, ""},
    {"compressed latitude past the pole", "!/{{{{<*e8>7P[", "X", Read::Bad, Report::Position, ""},
    {"day 32", "@321200z4903.50N/07201.75W-", "X", Read::Bad, Report::Stamped, ""},
    {"hour 24", "@241200h4903.50N/07201.75W-", "X", Read::Bad, Report::Stamped, ""},
    {"stamp only", "@201200z", "X", Read::Bad, Report::Stamped, ""},
    {"dest lower case", "`(_f\x1e\x1eO>/", "ss2uvt", Read::Bad, Report::Position, ""},
    {"dest short", "`(_f\x1e\x1eO>/", "SS2UV", Read::Bad, Report::Position, ""},
    {"dest 200 degrees", "`\x80_f\x1e\x1eO>/", "SS2UVT", Read::Bad, Report::Position, ""},
    {"dest course 400", "`(_f\x1e\x24O>/", "SS2UVT", Read::Bad, Report::Position, ""},
    {"dest info short", "`(_f\x1e\x1e", "SS2UVT", Read::Bad, Report::Position, ""},
    {"object short", ";LEADER   *201150z4044", "X", Read::Bad, Report::Object, ""},
    {"object no marker", ";LEADER   !201150z4044.90N/07359.01WO", "X", Read::Bad, Report::Object,
     ""},
    {"object blank name", ";         *201150z4044.90N/07359.01WO", "X", Read::Bad, Report::Object,
     ""},
    {"item name of 2", ")AB!4100.00N\\07400.00Wa", "X", Read::Bad, Report::Object, ""},
    {"item name of 10", ")ABCDEFGHIJ!4100.00N\\07400.00Wa", "X", Read::Bad, Report::Object, ""},
    {"weather alone short", "_01041230c220", "X", Read::Bad, Report::Weather, ""},
    {"nesting", "}Q0FAR>XQZ001:}Q0NEAR>XQZ001:=4530.00N/07334.99W-", "X", Read::Bad,
     Report::ThirdParty, ""},
    {"no inner header", "}Q0FAR=4530.00N/07334.99W-", "X", Read::Bad, Report::ThirdParty, ""},
    {"inner without info", "}Q0FAR>XQZ001:", "X", Read::Bad, Report::ThirdParty, ""},
};

// The names of the rows become test names, which may hold only letters, digits and underscores and
// must differ within the suite. "minutes 60" becomes "minutes_60", so two names that differ only
// in a blank or a sign would clash.
INSTANTIATE_TEST_SUITE_P(Forms, TodayReport, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n = info.param.name;
    // The cast matters because isalnum is undefined for a negative char.
    for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
});

// The table refuses a packet carried inside another; this checks that a deeper nest ends in the
// same refusal.
TEST(TodayReport, TenNestedCarriedPacketsAreRefused) {
    std::string info = "=4530.00N/07334.99W-";
    // Each pass puts one more header in front of the whole. The innermost report is the one that
    // the "third party" row accepts inside a single header, so the depth is what is refused here.
    for (int i = 0; i < 10; ++i) info = "}Q0FAR>XQZ001:" + info;
    Report r;
    EXPECT_EQ(readReport(info, "X", kToday, r), Read::Bad);
}

// The defaults let a refused row give only its text and result, as the remaining fields are not
// compared for it.
struct MessageCase {
    std::string info;
    Read read;
    Message::Kind kind = Message::Text;
    const char* addressee = "";
    const char* text = "";
    const char* id = "";
    // The identifier of an earlier message that this one answers along with its own text:
    // "reply{MM}AA" has the identifier MM and answers AA.
    const char* ackOf = "";
};

TEST(TodayMessage, AddresseeTextIdentifierAndAcks) {
    // The addressee fills nine characters between two colons, and its trailing blanks are dropped:
    // "Q1AAA" needs four. ":Q1AAA:hi" is refused because the second colon comes too early, and
    // nine blanks because they name nobody. After "{" an empty identifier and one of six
    // characters are refused, as are an ack without an identifier and one with seven characters. A
    // blank after "rej3" does no harm.
    const MessageCase cases[] = {
        {":Q1AAA    :hello{12", Read::Ok, Message::Text, "Q1AAA", "hello", "12", ""},
        {":Q1AAA    :no number", Read::Ok, Message::Text, "Q1AAA", "no number", "", ""},
        {":BLN1     :Net tonight", Read::Ok, Message::Text, "BLN1", "Net tonight", "", ""},
        {":Q1AAA    :reply{MM}AA", Read::Ok, Message::Text, "Q1AAA", "reply", "MM", "AA"},
        {":Q1AAA    :ack12", Read::Ok, Message::Ack, "Q1AAA", "", "12", ""},
        {":Q1AAA    :rej3 ", Read::Ok, Message::Rej, "Q1AAA", "", "3", ""},
        {":Q1AAA    :ack", Read::Bad},
        {":Q1AAA    :ack1234567", Read::Bad},
        {":Q1AAA    :hi{", Read::Bad},
        {":Q1AAA    :hi{ABCDEF", Read::Bad},
        {":Q1AAA    :" + std::string(68, 'x'), Read::Bad},
        {":Q1AAA:hi", Read::Bad},
        {":         :hi", Read::Bad},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.info);
        // A new message for each row, so a field that the reader leaves unset cannot pass with the
        // value of the row before.
        Message m;
        // Stops the test when the result is wrong, since the fields of a message that was not read
        // mean nothing. The trace above names the row.
        ASSERT_EQ(readMessage(c.info, m), c.read);
        if (c.read != Read::Ok) continue;
        EXPECT_EQ(m.kind, c.kind);
        EXPECT_EQ(m.addressee, c.addressee);
        EXPECT_EQ(m.text, c.text);
        EXPECT_EQ(m.id, c.id);
        EXPECT_EQ(m.ackOf, c.ackOf);
    }
    Message m;
    // The limit is 67 characters of text, and "{1" is not counted in it; the table refuses 68.
    EXPECT_EQ(readMessage(":Q1AAA    :" + std::string(67, 'x') + "{1", m), Read::Ok);
}

TEST(TodayPosition, TextRoundsToTheHundredthOfAMinute) {
    // The fraction 0.0583333 is 3.499998 minutes, which rounds to 3.50 and is not cut to 3.49.
    EXPECT_EQ(latitudeText(49.0583333), "4903.50N");
    // The degrees are zero, so the S must come from the sign of the whole value. 0.0099999 degrees
    // is 0.599994 minutes, rounded to 0.60.
    EXPECT_EQ(latitudeText(-0.0099999), "0000.60S");
    // Longitude has three digits of degrees, so 72 is written as 072.
    EXPECT_EQ(longitudeText(-72.0291667), "07201.75W");
    // Rounding up reaches 180 degrees exactly, and the result stays E without turning over to the
    // west.
    EXPECT_EQ(longitudeText(179.9999999), "18000.00E");
    // 59.995 minutes carries into the next degree, not into a 60th minute.
    EXPECT_EQ(latitudeText(12 + 59.9951 / 60), "1300.00N");
}

}  // namespace
}  // namespace zolt::today
