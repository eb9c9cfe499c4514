#include "station/posit_numbers.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "forms/number_form.h"
#include "forms/text.h"
#include "station/tables.h"

namespace zolt {

namespace {
// PositNumbers::source holds 41 characters, 51 - 11 + 1; a wider stretch here needs a larger
// array, or the copy in readPositNumbers runs past its end.
constexpr int kFirst = 11, kLast = 51;  // the columns the numbers come from

bool hasMotionMark(char c) {
    return c == '/' || c == '@' || c == '1';
}

// The value of a fixed field, read in place when it is plain digits (with one point), as
// nearly every field of a stored line is; the same as valueOf, which reads anything else.
double fixedValue(std::string_view t) {
    uint64_t whole = 0;
    int decimals = -1;
    for (char c : t) {
        if (c >= '0' && c <= '9') {
            whole = whole * 10 + static_cast<uint64_t>(c - '0');
            if (decimals >= 0) ++decimals;
        } else if (c == '.' && decimals < 0) {
            decimals = 0;
        } else {
            return valueOf(t);
        }
    }
    static constexpr double kTens[8] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};
    // Eight characters with a point leave at most 7 decimals, the last index of kTens; a longer
    // text may also have wrapped `whole`, so its sum is dropped here. "58.50" gives 5850 with 2
    // decimals, so 58.5.
    if (t.empty() || t.size() > 8 || t == ".") return valueOf(t);
    return static_cast<double>(whole) / kTens[decimals < 0 ? 0 : decimals];
}

// The value of columns first..last of a line that reaches past them, read straight from
// the bytes when they are two-digit groups around at most one point, as in a stored line;
// fixedValue of the same columns in every case.
double columnValue(std::string_view line, int first, int last) {
    const char* p = line.data() + first - 1;
    const int n = last - first + 1;
    uint64_t whole = 0;
    int point = -1;
    for (int i = 0; i < n; ++i) {
        auto d = static_cast<unsigned>(p[i] - '0');
        if (d <= 9) {
            whole = whole * 10 + d;
        } else if (p[i] == '.' && point < 0 && n > 1) {
            point = i;
        } else {
            return fixedValue(std::string_view(p, static_cast<size_t>(n)));
        }
    }
    static constexpr double kTens[8] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};
    return static_cast<double>(whole) / kTens[point < 0 ? 0 : n - 1 - point];
}

double fieldValue(std::string_view text) {
    // A field with a '%' in it is a placeholder, not a number.
    if (text.find('%') != std::string_view::npos) return 0;
    return fixedValue(text);
}
}  // namespace

bool PositNumbers::readFrom(std::string_view line) const {
    std::string_view from = cols(line, kFirst, kLast);
    return from.size() == sourceLength && std::memcmp(from.data(), source.data(), from.size()) == 0;
}

double stampHours(std::string_view t) {
    // "021530" gives 2 x 24 + 15 + 30 / 60 = 63.5.
    return fixedValue(cols(t, 1, 2)) * 24 + fixedValue(cols(t, 3, 4)) +
           fixedValue(cols(t, 5, 6)) / 60;
}

namespace {
// The value of two digits, -1 when they are not both digits.
int twoDigits(const char* p) {
    auto a = static_cast<unsigned>(p[0] - '0'), b = static_cast<unsigned>(p[1] - '0');
    return a <= 9 && b <= 9 ? static_cast<int>(a * 10 + b) : -1;
}

int threeDigits(const char* p) {
    int v = twoDigits(p);
    auto c = static_cast<unsigned>(p[2] - '0');
    return v >= 0 && c <= 9 ? v * 10 + static_cast<int>(c) : -1;
}

// A line that holds every column the numbers come from. Each field is read at once when it
// holds the digits a stored line has there (the same value columnValue gives), and by
// columnValue when it holds anything else.
PositNumbers readWholeLine(std::string_view line) {
    PositNumbers f;
    const char* l = line.data();
    auto at = [l](int col) { return l[col - 1]; };
    auto two = [&](int col) {
        int v = twoDigits(l + col - 1);
        return v >= 0 ? static_cast<double>(v) : columnValue(line, col, col + 1);
    };
    auto three = [&](int col) {
        int v = threeDigits(l + col - 1);
        return v >= 0 ? static_cast<double>(v) : columnValue(line, col, col + 2);
    };
    // MM.mm in hundredths, -1 when the columns hold anything else.
    auto hundredths = [&](int col) {
        int whole = twoDigits(l + col - 1), part = twoDigits(l + col + 2);
        return whole >= 0 && part >= 0 && at(col + 2) == '.' ? whole * 100 + part : -1;
    };
    auto minutes = [&](int col) {
        int h = hundredths(col);
        return h >= 0 ? static_cast<double>(h) / 100 : columnValue(line, col, col + 4);
    };
    auto hours = [&](int col) { return two(col) * 24 + two(col + 2) + two(col + 4) / 60; };
    auto motion = [&](int first) {
        std::string_view text(l + first - 1, 3);
        return text.find('%') != std::string_view::npos ? 0 : three(first);
    };
    f.type = at(18);
    f.symbol = at(44);
    f.lat = two(26) + minutes(28) / 60;
    if (at(33) == 'S') f.lat = -f.lat;
    f.lon = three(35) + minutes(38) / 60;
    if (at(43) == 'E') f.lon = -f.lon;
    char mark = at(48);
    if (hasMotionMark(mark)) {
        f.hasMotion = true;
        f.course = motion(45);
        f.speed = motion(49);
        if (mark == '1') f.speed += 1000;
    }
    f.recvedHours = hours(11);
    f.enteredHours = hours(19);
    f.zoneMark = at(25);
    // DDMM.mm as one whole number of hundredths, as valueOf reads it.
    int degrees = twoDigits(l + 25), latMinutes = hundredths(28);
    f.latText = degrees >= 0 && latMinutes >= 0 ? static_cast<double>(degrees * 10000 + latMinutes) / 100
                                                 : valueOf(cols(line, 26, 32));
    int lonDegrees = threeDigits(l + 34), lonMinutes = hundredths(38);
    f.lonText = lonDegrees >= 0 && lonMinutes >= 0
                    ? static_cast<double>(lonDegrees * 10000 + lonMinutes) / 100
                    : valueOf(cols(line, 35, 42));
    std::memcpy(f.source.data(), l + kFirst - 1, f.source.size());
    f.sourceLength = static_cast<uint8_t>(f.source.size());
    return f;
}
// The columns a stored line holds digits in, and its two points: when they all do, as nearly
// every stored line does, the numbers are worked out from the digits at once, just as the
// field-by-field reading works them out.
// The ENTERED stamp (19-24) holds digits, or "******" in a report without a time of its own.
constexpr int kDigitColumns[] = {11, 12, 13, 14, 15, 16, 26, 27, 28, 29, 31, 32,
                                 35, 36, 37, 38, 39, 41, 42, 45, 46, 47, 49, 50, 51};
constexpr int kEnteredColumns[] = {19, 20, 21, 22, 23, 24};

// The top bit of each byte of the eight columns from `first` that must hold a digit.
template <size_t N>
constexpr uint64_t digitMask(const int (&columns)[N], int first) {
    uint64_t m = 0;
    for (int c : columns)
        if (c >= first && c < first + 8) m |= uint64_t{0x80} << (8 * (c - first));
    return m;
}
constexpr uint64_t digitMask(int first) {
    return digitMask(kDigitColumns, first);
}

// Whether the eight columns from `first` hold digits wherever `mask` asks, tested a word at a
// time: the top bit of a byte ends set just when the byte lies between '0' and '9'.
bool digitsAt(const char* l, int first, uint64_t mask) {
    constexpr uint64_t kOnes = ~uint64_t{0} / 255, kLow7 = kOnes * 127;
    uint64_t x;
    std::memcpy(&x, l + first - 1, 8);
    const uint64_t low = x & kLow7;
    const uint64_t between =
        (kOnes * (127 + '9' + 1) - low) & ~x & (low + kOnes * (127 - ('0' - 1))) & (kOnes * 128);
    return (between & mask) == mask;
}

bool readStoredDigits(const char* l, PositNumbers& f) {
    static_assert(std::endian::native == std::endian::little, "columns are read a word at a time");
    // Columns 11..42 and 44..51, five words.
    if (!digitsAt(l, 11, digitMask(11)) || !digitsAt(l, 19, digitMask(19)) ||
        !digitsAt(l, 27, digitMask(27)) || !digitsAt(l, 35, digitMask(35)) ||
        !digitsAt(l, 44, digitMask(44)) || l[29] != '.' || l[39] != '.')
        return false;
    const bool entered = digitsAt(l, 19, digitMask(kEnteredColumns, 19));
    if (!entered && std::memcmp(l + 18, "******", 6) != 0) return false;
    auto d = [l](int col) { return l[col - 1] - '0'; };
    auto two = [&](int col) { return d(col) * 10 + d(col + 1); };
    auto three = [&](int col) { return d(col) * 100 + two(col + 1); };
    auto hours = [&](int col) {
        return static_cast<double>(two(col)) * 24 + static_cast<double>(two(col + 2)) +
               static_cast<double>(two(col + 4)) / 60;
    };
    const int latHundredths = two(28) * 100 + two(31), lonHundredths = two(38) * 100 + two(41);
    f.type = l[17];
    f.symbol = l[43];
    f.lat = static_cast<double>(two(26)) + static_cast<double>(latHundredths) / 100 / 60;
    if (l[32] == 'S') f.lat = -f.lat;
    f.lon = static_cast<double>(three(35)) + static_cast<double>(lonHundredths) / 100 / 60;
    if (l[42] == 'E') f.lon = -f.lon;
    char mark = l[47];
    if (hasMotionMark(mark)) {
        f.hasMotion = true;
        f.course = three(45);
        f.speed = three(49);
        if (mark == '1') f.speed += 1000;
    }
    f.recvedHours = hours(11);
    f.enteredHours = entered ? hours(19) : 0;  // "**" reads as 0
    f.zoneMark = l[24];
    f.latText = static_cast<double>(two(26) * 10000 + latHundredths) / 100;
    f.lonText = static_cast<double>(three(35) * 10000 + lonHundredths) / 100;
    std::memcpy(f.source.data(), l + kFirst - 1, f.source.size());
    f.sourceLength = static_cast<uint8_t>(f.source.size());
    return true;
}
}  // namespace

PositNumbers readPositNumbers(std::string_view line) {
    if (line.size() >= kLast) {
        PositNumbers f;
        if (readStoredDigits(line.data(), f)) return f;
        return readWholeLine(line);
    }
    PositNumbers f;
    auto at = [&](int col) {
        auto c = cols(line, col, col);
        return c.empty() ? ' ' : c[0];
    };
    f.type = at(18);
    f.symbol = at(44);
    f.lat = fixedValue(cols(line, 26, 27)) + fixedValue(cols(line, 28, 32)) / 60;
    if (at(33) == 'S') f.lat = -f.lat;
    f.lon = fixedValue(cols(line, 35, 37)) + fixedValue(cols(line, 38, 42)) / 60;
    if (at(43) == 'E') f.lon = -f.lon;
    char mark = at(48);
    if (hasMotionMark(mark)) {
        f.hasMotion = true;
        f.course = fieldValue(cols(line, 45, 47));
        f.speed = fieldValue(cols(line, 49, 51));
        if (mark == '1') f.speed += 1000;
    }
    f.recvedHours = stampHours(cols(line, 11, 16));
    f.enteredHours = stampHours(cols(line, 19, 24));
    f.zoneMark = at(25);
    f.latText = valueOf(cols(line, 26, 32));
    f.lonText = valueOf(cols(line, 35, 42));
    std::string_view from = cols(line, kFirst, kLast);
    std::copy(from.begin(), from.end(), f.source.begin());
    f.sourceLength = static_cast<uint8_t>(from.size());
    return f;
}

const PositNumbers& positNumbers(Tables& t, int index) {
    index = std::clamp(index, 0, static_cast<int>(t.PositList.size()) - 1);
    PositNumbers& n = t.positNumberSlots[t.positSlot[static_cast<size_t>(index)]];
    const std::string& line = t.PositList.line(static_cast<size_t>(index));
    if (!n.readFrom(line)) n = readPositNumbers(line);
    return n;
}

const PositNumbers& blankPositNumbers() {
    static const PositNumbers blank = readPositNumbers(std::string(kPositLen, ' '));
    return blank;
}

void notePositLine(Tables& t, int index) {
    if (index < 0 || index >= static_cast<int>(t.PositList.size())) return;
    t.positNumberSlots[t.positSlot[static_cast<size_t>(index)]] =
        readPositNumbers(t.PositList.line(static_cast<size_t>(index)));
}

const PositNumbers& keptPositNumbers(const Tables& t, int index) {
    index = std::clamp(index, 0, static_cast<int>(t.positSlot.size()) - 1);
    return t.positNumberSlots[t.positSlot[static_cast<size_t>(index)]];
}

}  // namespace zolt
