#pragma once
// Backup, beacon log and track history bookkeeping. The track memory and the beacon-log mark
// live with the tables (lists/tables.h: trackCount, logMark).
#include <string>

namespace zolt {

struct FilesState {
    // Set when the ALL list is about to drop a line no log holds yet; the periodic job clears
    // it and writes the beacon log.
    bool logFlushRequested = false;
    // The next log write happens even with logging off; each write that takes place clears it.
    bool forceLogs = false;
    // The name last loaded that begins "FREQ" or "HF": the default of the next FILE Save.
    std::string reloadName;
    // What the start-up mended in the station folder (missing subfolders made again), shown
    // once the station is up; empty when nothing was wrong.
    std::string folderNotice;
};

}  // namespace zolt
