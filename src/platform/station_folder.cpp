#include "platform/station_folder.h"

#include <cstdlib>
#include <system_error>
#include <utility>

namespace zolt::platform {

namespace fs = std::filesystem;

fs::path chooseDataFolder(const std::string& given, const char* envName,
                          const std::string& fallback) {
    if (!given.empty()) return fs::path(given);
    if (const char* env = std::getenv(envName); env && *env) return fs::path(env);
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : ".") / fallback;
}

fs::path programFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

fs::path shippedDataBeside(const fs::path& programDir) {
    if (programDir.empty()) return {};
    // Relative, so that an installed tree can be moved or unpacked anywhere; shipped-data is
    // the link a build tree keeps beside its programs.
    for (const fs::path& rel : {fs::path(ZOLT_SHARE_FROM_BIN), fs::path("shipped-data")}) {
        std::error_code ec;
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
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (upperName(e.path()) == name && e.is_directory(ec)) return e.path();
    return {};
}

void removeTemporaries(const fs::path& dir, FolderRepairs& r) {
    r.staleTemporaries += removeReplaceTemporaries(dir);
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
                       FolderRepairs* repairs) {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) {
        FolderRepairs r;
        repairFolder(folder, r);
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
    if (fs::is_directory(shipped, ec)) {
        fs::copy(shipped, folder, fs::copy_options::recursive | fs::copy_options::skip_existing,
                 ec);
        if (ec) {
            why = "cannot fill " + folder.string() + " from " + shipped.string() + ": " +
                  ec.message();
            return false;
        }
    }
    for (const char* sub : kStationSubfolders)
        if (findSubfolder(folder, sub).empty()) fs::create_directories(folder / sub, ec);
    return true;
}

}  // namespace zolt::platform
