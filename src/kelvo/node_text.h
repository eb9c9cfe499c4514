#pragma once
// The node's own text forms: the hexadecimal fields of the station record, integer answers
// and quoted-list lines. The columns, number texts, formats and the field reader are the
// shared forms.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "forms/fields.h"
#include "forms/number_form.h"
#include "forms/text.h"

namespace zolt::kelvo {

// A hexadecimal field read from its first character as far as it has hex digits; 0 when it
// does not begin with one.
int hexValue(std::string_view field);

// A whole answer that is a number (blank means 0), rounded to a 16-bit integer.
bool parseInteger(std::string_view s, int& out);

// Text for the TNC in converse mode, which goes on the air or to the connected user: control
// characters (a Ctrl-C would drop the TNC into command mode) become spaces. Every line the
// node sends passes here, but the node's own Ctrl-C.
std::string tncText(std::string_view text);

// Quoted-list lines: texts in double quotes, integers as plain digits, comma separated. They
// are read back with splitFields.
using ListValue = std::variant<std::string, long>;
std::string quotedLine(const std::vector<ListValue>& values);  // without the line end

}  // namespace zolt::kelvo
