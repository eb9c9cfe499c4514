#pragma once
// The node's small text and number helpers: 1-based text slices, the hexadecimal fields of
// the station record, the number text, print formats, and quoted-list lines.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zolt::kelvo {

// Characters pos..pos+len-1 (1-based); what lies past the end reads as nothing.
std::string mid(std::string_view s, int pos, int len);
std::string upper(std::string_view s);
std::string trimBlanks(std::string_view s);

// A hexadecimal field read from its first character as far as it has hex digits; 0 when it
// does not begin with one.
int hexValue(std::string_view field);

// Halves go to the even integer.
long roundEven(double v);

// Shortest decimal form without the "0" before the point: 0.5 -> ".5", -0.25 -> "-.25".
std::string shortText(double v);
// The number text: a blank (or "-"), the digits, one trailing blank.
std::string numText(double v);
// "###": right-aligned in three positions; too wide gives "%" and the whole number.
std::string fmt3(long n);
// "##.##": two decimals right-aligned in five positions.
std::string fmt52(double v);

// The number at the start of a text (sign, digits, point, digits), 0 when there is none.
double valueOf(std::string_view s);
// A whole answer that is a number (blank means 0), rounded to a 16-bit integer.
bool parseInteger(std::string_view s, int& out);

// Quoted-list lines: texts in double quotes, integers as plain digits, comma separated.
using ListValue = std::variant<std::string, long>;
std::string quotedLine(const std::vector<ListValue>& values);  // without the line end
// The values of one line, quotes removed; blanks around unquoted values are dropped.
std::vector<std::string> splitQuoted(std::string_view line);

}  // namespace zolt::kelvo
