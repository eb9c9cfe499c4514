/*
 * Runs the dialogue that turns old .BK files into .NEW files: it asks for a folder, lists the .BK
 * files there, then converts one named file after another until an empty line or the end of input.
 * The typed path becomes a folder of the host system or one in the station folder, and file access
 * goes through the matching Files object. Names and typed paths are made printable before they are
 * shown, while the raw forms open the files. It returns 1 after a folder, read or write error; a
 * refused conversion only leads back to the prompt.
 */
#include "bkconvert/dialogue.h"

#include <filesystem>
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

// The carriage return is trimmed too, so input with CRLF line ends gives the same names.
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

// The folder offered in the last line has to match the default that runConverter() takes for an
// empty answer.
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
// Its 45 characters count in the layout: runConverter() pads from here to column 70, so the text
// must not grow beyond 69.
const std::string kFilePrompt = "Enter file to convert from old to new format ";

// A file name from the folder as text: control bytes and bytes that are no UTF-8 (which a
// terminal could take as commands) shown as ^X or \xNN.
std::string visibleName(const std::string& name) {
    std::string out;
    auto hex = [&](unsigned char b) {
        const char* digits = "0123456789ABCDEF";
        out += "\\x";
        out += digits[b >> 4];
        out += digits[b & 15];
    };
    for (size_t i = 0; i < name.size();) {
        auto b = static_cast<unsigned char>(name[i]);
        // Adding 64 gives the usual caret letter: ESC, 27, becomes ^[ (91). DEL has no such sum
        // and is shown as ^?.
        if (b < 32 || b == 127) {
            out += '^';
            out += static_cast<char>(b == 127 ? '?' : b + 64);
            ++i;
            continue;
        }
        if (b < 128) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        // A whole UTF-8 sequence, unless it encodes a C1 control (U+0080-U+009F).
        size_t len = b >= 0xF0 && b < 0xF5 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
        bool whole = len > 0 && i + len <= name.size();
        for (size_t k = 1; whole && k < len; ++k)
            whole = (static_cast<unsigned char>(name[i + k]) & 0xC0) == 0x80;
        // U+009B arrives as C2 9B, a well-formed pair that is still a control. Its first byte is
        // written as \xC2, and the next round finds 9B alone and writes \x9B.
        if (whole && !(b == 0xC2 && static_cast<unsigned char>(name[i + 1]) < 0xA0)) {
            out.append(name, i, len);
            i += len;
        } else {
            hex(b);
            ++i;
        }
    }
    return out;
}

// The listing: names in columns of 16, a long name taking as many columns as it needs and
// always at least one blank before the next, rows no wider than the screen.
void listNames(std::ostream& out, const std::vector<std::string>& names) {
    size_t used = 0, next = 0;  // where the row's text ends, and where the next cell starts
    for (const auto& raw : names) {
        std::string cell = visibleName(raw);
        if (used > 0 && next + cell.size() > 80) {
            out << "\n";
            used = next = 0;
        }
        out << std::string(next - used, ' ') << cell;
        used = next + cell.size();
        // Rounds up to the next column with at least one blank left: 5 characters take 16, but 16
        // characters take (16 / 16 + 1) x 16 = 32. So next is always beyond used, and the
        // subtraction above cannot wrap.
        next += (cell.size() / 16 + 1) * 16;
    }
    if (used > 0) out << "\n";
}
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
    // An absolute path of this system is taken as it is; DOS paths are in the station folder.
    const platform::Files hostFiles{std::filesystem::path("/")};
    // hostFiles is rooted at /, so leading slashes are cut, and / alone leaves an empty name that
    // counts as the root. A path with a leading slash that is no host folder falls through to
    // stationPath(), so /zolt/baks can still mean baks in the station folder.
    size_t from = path.find_first_not_of('/');
    std::string hostDir = from == std::string::npos ? "" : path.substr(from);
    while (!hostDir.empty() && hostDir.back() == '/') hostDir.pop_back();
    const bool host = path[0] == '/' && (hostDir.empty() || hostFiles.isDirectory(hostDir));
    const platform::Files& folder = host ? hostFiles : files;
    const std::string dir = host ? hostDir : stationPath(path);
    const std::string separator = host ? "/" : "\\";
    if (!dir.empty() && !folder.isDirectory(dir)) {
        out << visibleName(path) << ": " << errorName(platform::kFilePathNotFound) << " (error "
            << platform::kFilePathNotFound << ")\n";
        return 1;
    }
    std::vector<std::string> names = folder.list(joinPath(dir, "*.BK"));
    if (names.empty()) out << "No .BK files in " << visibleName(path) << "\n";
    listNames(out, names);
    out << "\n";

    while (true) {
        out << kFilePrompt << std::flush;
        std::string name;
        // The end of input counts as an empty answer and ends the loop normally.
        if (!std::getline(in, name)) name.clear();
        name = trim(name);
        if (name.empty()) {
            if (!terminal) out << "\n";
            return 0;
        }
        std::string file = upper(name);
        // A typed extension is optional: all.bk and ALL both lead to ALL.BK and ALL.NEW.
        if (file.size() >= 3 && file.compare(file.size() - 3, 3, ".BK") == 0)
            file.erase(file.size() - 3);
        // Used for messages only and built from the path as typed; the files are opened through
        // dir. The check avoids a doubled separator.
        const std::string base = (path.back() == separator[0] ? path : path + separator) + file;
        const std::string shownBase = visibleName(base);  // typed text, echoed only as text
        const std::string oldName = joinPath(dir, file) + ".BK";
        const std::string newName = joinPath(dir, file) + ".NEW";
        std::string content;
        int status = folder.readBinary(oldName, content);
        if (status) {
            // On a terminal the user's Enter has already ended the prompt line; otherwise the line
            // break has to be written here.
            out << (terminal ? "" : "\n") << shownBase << ".BK: " << errorName(status) << " (error "
                << status << ")\n";
            return 1;
        }
        std::string converted, refusal;
        if (!convertOldBackup(content, shownBase + ".BK", converted, refusal)) {
            out << (terminal ? "" : "\n") << refusal << "; no .NEW file was written\n";
            continue;
        }
        status = folder.replaceText(newName, converted);
        if (status) {
            out << (terminal ? "" : "\n") << shownBase << ".NEW: " << errorName(status) << " (error "
                << status << ")\n";
            return 1;
        }
        // Enter has moved the cursor down, so it goes up one line and to column 70 of the prompt
        // line. Without a terminal the cursor is still behind the prompt, and 69 - 45 = 24 blanks
        // reach the same column.
        if (terminal)
            out << "\x1b[A\x1b[70G"
                << "Done!...\n";
        else
            out << std::string(69 - kFilePrompt.size(), ' ') << "Done!...\n";
        out.flush();
    }
}

}  // namespace zolt::bkconvert
