#pragma once
// The converter's dialogue: it asks for a folder and for file after file to convert, reading
// the answers line by line so that it works on a terminal and from a pipe.
#include <iosfwd>
#include <string>

#include "platform/files.h"

namespace zolt::bkconvert {

// "\ZOLT\BAKS" and "C:\ZOLT\BAKS" name the station folder's BAKS: the station folder stands
// for \ZOLT. Other paths are taken inside the station folder.
std::string stationPath(const std::string& dosPath);

// Runs the dialogue until an empty file name or the end of the input; the exit status.
// `terminal` says the output is a terminal, so the screen can be cleared and the cursor moved.
int runConverter(const platform::Files& files, std::istream& in, std::ostream& out, bool terminal);

}  // namespace zolt::bkconvert
