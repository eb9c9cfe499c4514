#include "bkconvert/dialogue.h"

#include <istream>
#include <ostream>
#include <vector>

#include "bkconvert/old_backup.h"

namespace zolt::bkconvert {

namespace {
std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

std::string errorName(int status) {
    switch (status) {
        case platform::kFileNotFound:
            return "File not found";
        case platform::kFileBadName:
            return "Bad file name";
        case platform::kFilePathNotFound:
            return "Path not found";
        case platform::kFileDiskFull:
            return "Disk full";
        case platform::kFileDeviceIo:
            return "Device I/O error";
        default:
            return "File error";
    }
}

std::string joinPath(const std::string& dir, const std::string& name) {
    return dir.empty() ? name : dir + "\\" + name;
}

const char* const kIntro[] = {
    "This program converts from the old BACKUP.BK file format to the new one",
    "that is much easier to cut and past on a text editor.  In the new format",
    "all lines are preceeded with a single character indicating what ZOLT list",
    "the data line belongs to.  For example: l = LATEST, p = POSITS, a = ALL",
    "                                        r = READ,   s = SEND,   T = TRAFFIC",
    "                                        c = CENTER  h = HEARD",
    "The new file will have the same name as the old, but with the .NEW extension",
    "When the conversion is successful, rename these files to .BK inorder for them",
    "to be recognized by the new format.  The following files are on disk:",
    "",
    "Enter directory path for backup files (\\ZOLT\\BAKS)",
};
const std::string kFilePrompt = "Enter file to convert from old to new format ";
}  // namespace

std::string stationPath(const std::string& dosPath) {
    std::string p = dosPath;
    if (p.size() >= 2 && p[1] == ':') p.erase(0, 2);
    while (!p.empty() && (p[0] == '\\' || p[0] == '/')) p.erase(0, 1);
    size_t sep = p.find_first_of("\\/");
    if (upper(p.substr(0, sep)) == "ZOLT") p = sep == std::string::npos ? "" : p.substr(sep + 1);
    while (!p.empty() && (p.back() == '\\' || p.back() == '/')) p.pop_back();
    return p;
}

int runConverter(const platform::Files& files, std::istream& in, std::ostream& out, bool terminal) {
    if (terminal) out << "\x1b[H\x1b[2J";
    for (const char* line : kIntro) out << line << "\n";
    out.flush();
    std::string path;
    std::getline(in, path);
    path = trim(path);
    if (path.empty()) path = "\\zolt\\baks";
    const std::string dir = stationPath(path);
    if (!dir.empty() && !files.isDirectory(dir)) {
        out << path << ": " << errorName(platform::kFilePathNotFound) << " (error "
            << platform::kFilePathNotFound << ")\n";
        return 1;
    }
    std::vector<std::string> names = files.list(joinPath(dir, "*.BK"));
    if (names.empty()) out << "No .BK files in " << path << "\n";
    for (size_t i = 0; i < names.size(); ++i) {
        bool rowEnd = i % 5 == 4 || i + 1 == names.size();
        std::string cell = names[i];
        if (!rowEnd && cell.size() < 16) cell.append(16 - cell.size(), ' ');
        out << cell << (rowEnd ? "\n" : "");
    }
    out << "\n";

    while (true) {
        out << kFilePrompt << std::flush;
        std::string name;
        if (!std::getline(in, name)) name.clear();
        name = trim(name);
        if (name.empty()) {
            if (!terminal) out << "\n";
            return 0;
        }
        std::string base = path + "\\" + upper(name);
        if (base.size() >= 3 && base.compare(base.size() - 3, 3, ".BK") == 0)
            base.erase(base.size() - 3);
        const std::string oldName = stationPath(base) + ".BK";
        const std::string newName = stationPath(base) + ".NEW";
        std::string content;
        int status = files.readBinary(oldName, content);
        if (status) {
            out << (terminal ? "" : "\n") << base << ".BK: " << errorName(status) << " (error "
                << status << ")\n";
            return 1;
        }
        std::string converted, refusal;
        if (!convertOldBackup(content, base + ".BK", converted, refusal)) {
            out << (terminal ? "" : "\n") << refusal << "; no .NEW file was written\n";
            continue;
        }
        status = files.replaceText(newName, converted);
        if (status) {
            out << (terminal ? "" : "\n") << base << ".NEW: " << errorName(status) << " (error "
                << status << ")\n";
            return 1;
        }
        if (terminal)
            out << "\x1b[A\x1b[70G"
                << "Done!...\n";
        else
            out << std::string(69 - kFilePrompt.size(), ' ') << "Done!...\n";
        out.flush();
    }
}

}  // namespace zolt::bkconvert
