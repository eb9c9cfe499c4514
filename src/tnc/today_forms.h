#pragma once
// Today's report forms: pure readers that turn an information field (and, for positions
// packed into the destination address, the destination) into the older report text the
// station's own decoders already read. Nothing here touches the station.
#include <string>
#include <string_view>

namespace zolt::today {

// What a reader made of its text: not its form at all (the older paths keep it), a broken
// report of its form (refused), or a report.
enum class Read { NotForm, Bad, Ok };

// A position as read, before it is written as text.
struct Fix {
    double lat = 0, lon = 0;  // degrees, north and EAST positive
    char table = '/';         // "/" or "\" (an overlay becomes "\")
    char symbol = '/';
    std::string extension;  // seven characters: "CCC/SSS", "PHGphgd", "RNGrrrr", "DFSshgd"
    std::string comment;
    bool hasAltitude = false;
    long altitudeFeet = 0;
};

// "DDMM.mmN" and "DDDMM.mmW", rounded to the hundredth of a minute.
std::string latitudeText(double lat);
std::string longitudeText(double lon);

// Latitude (8), table, longitude (9), symbol: 19 characters; blanks in place of the last
// digits of the latitude widen the position (the middle of the area they leave open), and
// the longitude takes the latitude's ambiguity.
Read readPlainPosition(std::string_view text, Fix& fix);
// 13 bytes: table, 4 + 4 base-91 characters, symbol, c, s, T; then the comment.
Read readCompressed(std::string_view text, Fix& fix);
// A plain (with its optional extension) or compressed position and its comment.
Read readPosition(std::string_view text, Fix& fix);
// Information field "`" or "'" with the position packed into the destination (callsign
// without its SSID). `status` gets the message-bit text ("En Route", ...).
Read readDestPosition(std::string_view dest, std::string_view info, Fix& fix, std::string& status);
// The seven-character time stamp "DDHHMMz", "DDHHMM/" or "HHMMSSh" as the older "DDHHMM" and
// zone mark; `today` is the station's DDHHMM (the day of an HHMMSSh stamp).
Read readTimeStamp(std::string_view text, std::string_view today, std::string& stamp);

// Weather fields after wind direction and speed, written as the older weather columns from
// the wind on ("DDD/SSS/TTTT..."); the fields without an older column and the comment follow.
std::string weatherColumns(std::string_view direction, std::string_view speed,
                           std::string_view fields);

// The older report text of a fix: latitude, table, longitude, symbol, extension, comment
// (the altitude written as "/A=" feet into the comment); a weather symbol's wind extension
// and fields become the older weather columns.
std::string positionText(const Fix& fix);

struct Message {
    enum Kind { Text, Ack, Rej } kind = Text;
    std::string addressee;  // without trailing blanks
    std::string text;       // without its identifier
    std::string id;         // "" when none; the identifier acknowledged for an ack or reject
    std::string ackOf;      // a reply-ack's identifier of the message it acknowledges
};
Read readMessage(std::string_view info, Message& m);

struct Object {
    std::string name;  // 9 characters, padded
    bool alive = true;
    std::string stamp;  // "DDHHMMz" or "DDHHMM/"; "******/" for an item
    Fix fix;
};
// ";" objects and ")" items.
Read readObject(std::string_view info, std::string_view today, Object& o);
Read readItem(std::string_view info, Object& o);
// "}" + a whole packet: the inner line "SRC>DEST,PATH:INFO" (not nesting another).
Read readThirdParty(std::string_view info, std::string& inner);

// One information field in any of today's forms, turned into the older text.
struct Report {
    enum Kind { None, Position, Stamped, Object, Message, Weather, Status, ThirdParty } kind = None;
    std::string text;  // the older information field (Position, Stamped, Object, Weather
                       // from column 44 on, Status), or the inner line (ThirdParty)
    Fix fix;
    today::Message message;
    bool emergency = false;
};
// `dest` is the destination callsign (SSID included), `today` the station's DDHHMM.
Read readReport(std::string_view info, std::string_view dest, std::string_view today, Report& r);

}  // namespace zolt::today
