#include "platform/station_folder.h"

#include <cstdlib>
#include <map>
#include <system_error>
#include <utility>

namespace zolt::platform {

namespace fs = std::filesystem;

fs::path chooseDataFolder(const std::string& given, const char* envName,
                          const std::string& fallback) {
    if (!given.empty()) return fs::path(given);
    if (const char* env = std::getenv(envName); env && *env) return fs::path(env);
    const char* home = std::getenv("HOME");
    // An unset or empty HOME leads to the current directory, so the path becomes ./ followed by
    // fallback.
    return fs::path(home && *home ? home : ".") / fallback;
}

fs::path programFolder() {
    std::error_code ec;
    // The kernel's link to the running executable; when it cannot be read, the empty result makes
    // shippedDataBeside return empty as well.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

fs::path shippedDataBeside(const fs::path& programDir) {
    if (programDir.empty()) return {};
    // Relative, so that an installed tree can be moved or unpacked anywhere; shipped-data is
    // the link a build tree keeps beside its programs.
    for (const fs::path& rel : {fs::path(ZOLT_SHARE_FROM_BIN), fs::path("shipped-data")}) {
        std::error_code ec;
        // Resolves links and any .. steps without needing the whole path to exist, so is_directory
        // makes the decision.
        fs::path p = fs::weakly_canonical(programDir / rel, ec);
        if (!ec && fs::is_directory(p, ec)) return p;
    }
    return {};
}

fs::path shippedDataFolder() {
    if (const char* env = std::getenv("ZOLT_SHARE"); env && *env) return fs::path(env);
    return shippedDataBeside(programFolder());
}

namespace {

std::string upperName(const fs::path& p) {
    std::string s = p.filename().string();
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// The subfolder by its DOS name, whatever case it was given on disk; empty when missing.
fs::path findSubfolder(const fs::path& folder, const std::string& name) {
    // The name must be given in capitals, since only the name on disk is folded. An unreadable
    // folder yields no entries, so the subfolder counts as missing.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (upperName(e.path()) == name && e.is_directory(ec)) return e.path();
    return {};
}

void removeTemporaries(const fs::path& dir, FolderRepairs& r) {
    r.staleTemporaries += removeReplaceTemporaries(dir);
}

// Copies into `to` every file and folder of `from` that it lacks, names matched without
// regard to case; what `to` has (a link too) stays as it is. Shallow as the shipped tree is,
// the depth is bounded so that a looping link there cannot run away.
bool addMissing(const fs::path& from, const fs::path& to, int depth, int& added, std::string& why) {
    std::error_code ec;
    std::map<std::string, fs::path> have;
    const fs::directory_iterator end;
    for (auto it = fs::directory_iterator(to, ec); !ec && it != end; it.increment(ec))
        have[upperName(it->path())] = it->path();
    std::error_code op;
    for (auto it = fs::directory_iterator(from, ec); !ec && !op && it != end; it.increment(ec)) {
        const fs::path name = it->path().filename();
        auto found = have.find(upperName(it->path()));
        std::error_code kind;
        if (it->is_directory(kind)) {
            fs::path sub = found == have.end() ? to / name : found->second;
            if (found == have.end()) fs::create_directory(sub, op);
            if (!op && depth < 8 && fs::is_directory(sub, kind) &&
                !addMissing(it->path(), sub, depth + 1, added, why))
                return false;
        } else if (it->is_regular_file(kind) && found == have.end()) {
            // Without overwrite: a file made meanwhile under that name stays too.
            if (fs::copy_file(it->path(), to / name, fs::copy_options::none, op))
                ++added;
            else if (op == std::errc::file_exists)
                op.clear();
        }
    }
    if (ec || op) {
        why = "cannot fill " + to.string() + " from " + from.string() + ": " +
              (ec ? ec : op).message();
        return false;
    }
    return true;
}

bool hasMapList(const fs::path& folder) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (upperName(e.path()) == "MAPLIST.ZLT") return true;
    return false;
}

void repairFolder(const fs::path& folder, FolderRepairs& r) {
    std::error_code ec;
    removeTemporaries(folder, r);
    for (const char* sub : kStationSubfolders) {
        fs::path found = findSubfolder(folder, sub);
        if (found.empty()) {
            if (fs::create_directory(folder / sub, ec)) r.madeFolders.push_back(sub);
        } else {
            removeTemporaries(found, r);
        }
    }
}

}  // namespace

bool prepareDataFolder(const fs::path& folder, const fs::path& shipped, std::string& why,
                       FolderRepairs* repairs, ShippedFill fill) {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) {
        FolderRepairs r;
        const bool unfilled = !hasMapList(folder);
        if (fill == ShippedFill::EveryMissingFile || unfilled) {
            if (!fs::is_directory(shipped, ec))
                r.noShippedData = true;
            else if (!addMissing(shipped, folder, 0, r.shippedFiles, why))
                return false;
        }
        repairFolder(folder, r);
        // A folder filled for the first time is a new one; its subfolders were not missed.
        if (unfilled && r.shippedFiles > 0) r.madeFolders.clear();
        if (repairs) *repairs = std::move(r);
        return true;
    }
    if (fs::exists(folder, ec)) {
        why = folder.string() + " exists and is not a folder";
        return false;
    }
    fs::create_directories(folder, ec);
    if (ec) {
        why = "cannot create " + folder.string() + ": " + ec.message();
        return false;
    }
    int added = 0;
    if (fs::is_directory(shipped, ec) && !addMissing(shipped, folder, 0, added, why)) return false;
    for (const char* sub : kStationSubfolders)
        if (findSubfolder(folder, sub).empty()) fs::create_directories(folder / sub, ec);
    return true;
}

}  // namespace zolt::platform
