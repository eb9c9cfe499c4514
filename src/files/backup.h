#pragma once
// The line-tagged backup file: every list of the station, one record a line, so that a set
// of lists can be kept per event or frequency and cut and pasted in an editor.
#include <string>
#include <string_view>
#include <vector>

namespace zolt {
struct Station;

// The name placed in a sub-folder: unchanged when it has a drive ("A:...") or starts with
// "\" or ".", otherwise dir + "\" + name.
std::string inDirectory(std::string_view name, std::string_view dir);

// FILE Save: proposes reloadName, else "BK" + dayHourMin + ".BK", then saveLists.
void saveBackup(Station& s);
// Asks for the final name, writes the backup, and the track history and beacon log unless
// the name ends in "BACKUP.BK". Answering NONE saves nothing.
void saveLists(Station& s, const std::string& name);
// Quitting: the lists go to BACKUP.BK.
inline void quitSaveLists(Station& s) {
    saveLists(s, "BACKUP.BK");
}
// The save prompt; the name to use, already placed in "BAKS".
std::string askSaveName(Station& s, const std::string& name);
// All records in order, each line ended by CR LF.
std::string writeBackup(const Station& s);

// FILE Load (append false) and FILE Append (append true).
void loadBackup(Station& s, bool append);
inline void fileLoad(Station& s) {
    loadBackup(s, false);
}
inline void fileAppend(Station& s) {
    loadBackup(s, true);
}
inline void fileSave(Station& s) {
    saveBackup(s);
}
// The reload prompt; the file name to open, "" when the operator gave none.
std::string askReloadName(Station& s);
// Reads the records of a backup file into the lists.
void readBackup(Station& s, const std::vector<std::string>& lines, bool append);

}  // namespace zolt
