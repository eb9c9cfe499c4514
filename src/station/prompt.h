#pragma once
// Waiting for the operator: keys, one-line menus on row 25, typed answers on row 23.
// While any of these waits nothing else of the station runs; the window stays alive and the
// serial input waits in its buffer.
#include <string>
#include <string_view>

namespace zolt {

struct Station;

// The next key, waiting up to `timeout` seconds of the station clock; "" on timeout.
std::string waitKey(Station& s, double timeout);
// A rectangle outline around a text row, in one of the 16 colours.
void frameRow(Station& s, int row, int colour);
// Row 25, framed in light red: the file `name` was longer than a read takes, and only its
// first part is used.
void showFileCut(Station& s, const std::string& name);
// The one-line menu of the bottom row: returns the key in upper case, "" for ENTER or after
// 20 s without a key; the key is also left in lastKey.
std::string menuPrompt(Station& s, std::string_view text);
// Clears row 23, frames it in colour 11 and puts the cursor at row 23 column 2.
void promptRow(Station& s);
// Clears row 23 and its frame again once a question is answered.
void closePromptRow(Station& s);
// Reads a typed line at the cursor: echoes, BKSP deletes, ESC clears, ENTER ends. At most
// `maxLen` characters are taken, and no more than fit on the row unless `pastRowEnd` (the
// row then shows the last part of a longer line); `answerCut` tells that some were lost.
// The line is also left in `answer`.
std::string readLine(Station& s, int maxLen = 76, bool pastRowEnd = false);
// promptRow, the question, then readLine.
std::string askLine(Station& s, std::string_view question, int maxLen = 76,
                    bool pastRowEnd = false);

}  // namespace zolt
