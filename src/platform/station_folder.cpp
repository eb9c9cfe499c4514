#include "platform/station_folder.h"

#include <cstdlib>
#include <system_error>

namespace zolt::platform {

namespace fs = std::filesystem;

fs::path chooseDataFolder(const std::string& given, const char* envName,
                          const std::string& fallback) {
    if (!given.empty()) return fs::path(given);
    if (const char* env = std::getenv(envName); env && *env) return fs::path(env);
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : ".") / fallback;
}

fs::path shippedDataFolder() {
    if (const char* env = std::getenv("ZOLT_SHARE"); env && *env) return fs::path(env);
#ifdef ZOLT_DATA_DIR
    return fs::path(ZOLT_DATA_DIR);
#else
    return fs::path("data");
#endif
}

bool prepareDataFolder(const fs::path& folder, const fs::path& shipped, std::string& why) {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return true;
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
    for (const char* sub : {"MAPS", "BAKS", "HSTS", "LOGS", "README"})
        fs::create_directories(folder / sub, ec);
    return true;
}

}  // namespace zolt::platform
