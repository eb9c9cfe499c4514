#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"

namespace zolt::platform {

// The folder a program keeps its files in: `given`, else $<envName>, else `fallback` under
// the home folder.
std::filesystem::path chooseDataFolder(const std::string& given, const char* envName,
                                       const std::string& fallback);

// What preparing a folder that already existed had to mend.
struct FolderRepairs {
    std::vector<std::string> madeFolders;  // subfolders that were missing, made again
    int staleTemporaries = 0;              // files left by a save that never finished
    int shippedFiles = 0;                  // shipped files it lacked, copied in
    bool noShippedData = false;            // it lacked them, and none were found
};

// When a folder that exists gets the shipped files it lacks: only while it has no map
// catalogue MAPLIST.ZLT (it was never filled: made by hand, or emptied), or always
// (--init-folder). A file or folder it has, in whatever case, is never replaced.
enum class ShippedFill { IfNoMapList, EveryMissingFile };

// Creates the folder on first use and fills it from the shipped data. A folder that exists
// is used as it is, except that it is filled as `fill` says, missing subfolders are made
// again and temporary files of an interrupted save are removed (told in `repairs`). False
// with `why` set on failure.
bool prepareDataFolder(const std::filesystem::path& folder, const std::filesystem::path& shipped,
                       std::string& why, FolderRepairs* repairs = nullptr,
                       ShippedFill fill = ShippedFill::IfNoMapList);
// Where the shipped data of the programs lives: $ZOLT_SHARE, else the installed share/zolt
// beside the program's bin/, else (a program run from its build tree) the build's link to
// the source data. Empty when there is none.
std::filesystem::path shippedDataFolder();
// The same for a program in `programDir`, without the environment.
std::filesystem::path shippedDataBeside(const std::filesystem::path& programDir);
// The folder of the running program.
std::filesystem::path programFolder();

// The subfolders every station folder has.
inline constexpr const char* kStationSubfolders[] = {"MAPS", "BAKS", "HSTS", "LOGS", "README"};

}  // namespace zolt::platform
