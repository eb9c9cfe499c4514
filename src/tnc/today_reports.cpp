// Messages, objects, items, status and third-party packets of today's forms, and the reader
// that tells every form of an information field apart.
#include "tnc/today_forms.h"

namespace zolt::today {

namespace {
// Plain ASCII ranges, so the answer doesn't depend on the locale and bytes above 127 are refused.
bool alnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// One to five letters or digits. Message identifiers, the identifiers of acks and rejects and
// those of reply-acks all pass through here.
bool identifier(std::string_view t) {
    if (t.empty() || t.size() > 5) return false;
    for (char c : t)
        if (!alnum(c)) return false;
    return true;
}

// Empty text is no number, so a field that was cut short fails too.
bool digits(std::string_view t) {
    if (t.empty()) return false;
    for (char c : t)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string rtrimmed(std::string_view t) {
    size_t end = t.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(t.substr(0, end + 1));
}

// Counted after the identifier and its brace are cut off, so these don't use up room.
constexpr size_t kMessageText = 67;
}  // namespace

// The addressee fills nine columns between two colons, so the text starts at index 11: ":ABC
// :Hello{12" gives addressee "ABC", text "Hello" and identifier "12".
Read readMessage(std::string_view info, Message& m) {
    if (info.empty() || info[0] != ':') return Read::NotForm;
    if (info.size() < 11 || info[10] != ':') return Read::Bad;
    m = Message{};
    m.addressee = rtrimmed(info.substr(1, 9));
    if (m.addressee.empty() || m.addressee.find(':') != std::string::npos) return Read::Bad;
    std::string_view text = info.substr(11);
    std::string_view head = text.substr(0, 3);
    // Lower case only: "ACK1" stays ordinary text. Once the prefix matches, a missing or overlong
    // identifier makes the message Bad; it does not fall back to text.
    if (head == "ack" || head == "rej") {
        // An ack's identifier may be followed by blanks, never by more text.
        std::string id = rtrimmed(text.substr(3));
        if (!identifier(id)) return Read::Bad;
        m.kind = head == "ack" ? Message::Ack : Message::Rej;
        m.id = id;
        return Read::Ok;
    }
    // The last brace starts the identifier. An earlier one stays in the text and is refused below,
    // so "a{b{1" is Bad.
    size_t brace = text.rfind('{');
    if (brace != std::string_view::npos) {
        std::string_view id = text.substr(brace + 1);
        size_t close = id.find('}');
        if (close != std::string_view::npos) {
            // A reply-ack: the message's own identifier, then the one it acknowledges.
            std::string_view ackOf = id.substr(close + 1);
            id = id.substr(0, close);
            // "Hi{12}34" has identifier "12" and acknowledges "34". "Hi{12}" is accepted too and
            // acknowledges nothing.
            if (!ackOf.empty() && !identifier(ackOf)) return Read::Bad;
            m.ackOf.assign(ackOf);
        }
        if (!identifier(id)) return Read::Bad;
        m.id.assign(id);
        text = text.substr(0, brace);
    }
    if (text.size() > kMessageText || text.find('{') != std::string_view::npos) return Read::Bad;
    m.text.assign(text);
    return Read::Ok;
}

Read readObject(std::string_view info, std::string_view day, Object& o) {
    if (info.empty() || info[0] != ';') return Read::NotForm;
    // Mark, name, marker and stamp take 1 + 9 + 1 + 7 = 18 characters; 13 is the compressed
    // position, the shorter of the two position forms.
    if (info.size() < 18 + 13) return Read::Bad;
    o = Object{};
    o.name.assign(info.substr(1, 9));
    if (rtrimmed(o.name).empty()) return Read::Bad;
    char marker = info[10];
    if (marker != '*' && marker != '_') return Read::Bad;
    o.alive = marker == '*';
    if (readTimeStamp(info.substr(11, 7), day, o.stamp) != Read::Ok) return Read::Bad;
    // The leading mark has already settled the form, so a position reader's NotForm becomes Bad
    // here.
    return readPosition(info.substr(18), o.fix) == Read::Ok ? Read::Ok : Read::Bad;
}

Read readItem(std::string_view info, Object& o) {
    if (info.empty() || info[0] != ')') return Read::NotForm;
    // The first "!" or "_" ends the name, so a name can hold neither. In ")AID!" the mark is at
    // index 4, the lowest allowed.
    size_t mark = info.find_first_of("!_", 1);
    // A name of 3 to 9 characters.
    if (mark == std::string_view::npos || mark < 4 || mark > 10) return Read::Bad;
    o = Object{};
    std::string name(info.substr(1, mark - 1));
    if (rtrimmed(name).empty()) return Read::Bad;
    name.resize(9, ' ');
    o.name = name;
    o.alive = info[mark] == '!';
    // As wide as a real stamp, so the position starts in the same column of the report text for
    // items and objects.
    o.stamp = "******/";
    return readPosition(info.substr(mark + 1), o.fix) == Read::Ok ? Read::Ok : Read::Bad;
}

Read readThirdParty(std::string_view info, std::string& inner) {
    if (info.empty() || info[0] != '}') return Read::NotForm;
    std::string_view packet = info.substr(1);
    size_t gt = packet.find('>');
    size_t colon = packet.find(':');
    // The source has 1 to 9 characters, at least one character stands between ">" and ":", and
    // something follows the colon. The caller in today_dispatch.cpp inserts at the first colon
    // without checking that there is one, so this must hold for each accepted packet.
    if (gt == std::string_view::npos || gt < 1 || gt > 9 || colon == std::string_view::npos ||
        colon < gt + 2 || colon + 1 >= packet.size())
        return Read::Bad;
    // Only the header is restricted; the carried information field may hold any bytes.
    for (size_t i = 0; i < colon; ++i) {
        char c = packet[i];
        if (!alnum(c) && c != '-' && c != '>' && c != ',' && c != '*') return Read::Bad;
    }
    // One level only: a carried packet that carries another is refused.
    if (packet[colon + 1] == '}') return Read::Bad;
    inner.assign(packet);
    return Read::Ok;
}

// The first character picks the reader. After Bad, `kind` still names the form that failed and
// `text` is empty; after NotForm, `kind` is None.
Read readReport(std::string_view info, std::string_view dest, std::string_view day, Report& r) {
    r = Report{};
    if (info.empty()) return Read::NotForm;
    Read got = Read::NotForm;
    switch (info[0]) {
        case '!':
        case '=':
            got = readPosition(info.substr(1), r.fix);
            r.kind = Report::Position;
            if (got == Read::Ok) r.text = "!" + positionText(r.fix);
            break;
        case '/':
        case '@': {
            std::string stamp;
            got = readTimeStamp(info.substr(1, 7), day, stamp);
            // A valid stamp with nothing after it is a broken report, not another form.
            if (got == Read::Ok)
                got = info.size() > 8 ? readPosition(info.substr(8), r.fix) : Read::Bad;
            r.kind = Report::Stamped;
            if (got == Read::Ok) r.text = "@" + stamp + positionText(r.fix);
            break;
        }
        case ';':
        case ')': {
            Object o;
            got = info[0] == ';' ? readObject(info, day, o) : readItem(info, o);
            r.kind = Report::Object;
            if (got == Read::Ok) {
                r.fix = o.fix;
                // Name, marker and stamp fill 9 + 1 + 7 characters; objectReport cuts the name off
                // again by these columns.
                r.text = o.name + (o.alive ? "*" : "_") + o.stamp + positionText(o.fix);
            }
            break;
        }
        case ':':
            got = readMessage(info, r.message);
            r.kind = Report::Message;
            break;
        case '`':
        case '\'': {
            std::string status;
            got = readDestPosition(dest, info, r.fix, status);
            r.kind = Report::Position;
            if (got == Read::Ok) {
                r.text = "!" + positionText(r.fix);
                // The status text is used for this test only and is then dropped.
                r.emergency = status == "Emergency";
            }
            break;
        }
        case '_':
            // Weather without a position: "_MMDDHHMM", "cDDD", "sSSS" and the fields.
            r.kind = Report::Weather;
            got = Read::Bad;
            // The shortest report has 1 + 8 + 4 + 4 = 17 characters. "_06151200c090s005t071"
            // passes on "090", "005" and "t071"; the date digits are checked but not kept.
            // Direction and speed are not checked for digits here.
            if (info.size() >= 17 && digits(info.substr(1, 8)) && info[9] == 'c' &&
                info[13] == 's') {
                got = Read::Ok;
                r.text =
                    "_" + weatherColumns(info.substr(10, 3), info.substr(14, 3), info.substr(17));
            }
            break;
        case '>': {
            r.kind = Report::Status;
            std::string_view text = info.substr(1);
            // Only six digits and "z" count as a stamp: "151200zHi" becomes "Hi". Other openings
            // stay in the text, and an empty status is still Ok.
            if (text.size() >= 7 && digits(text.substr(0, 6)) && text[6] == 'z')
                text.remove_prefix(7);
            r.text.assign(text);
            got = Read::Ok;
            break;
        }
        case '}':
            got = readThirdParty(info, r.text);
            r.kind = Report::ThirdParty;
            break;
        default:
            break;
    }
    if (got == Read::NotForm) r.kind = Report::None;
    return got;
}

}  // namespace zolt::today
