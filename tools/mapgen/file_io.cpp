/*
 * Reads and replaces whole files in one call each, turning a failure to open or save into a
 * std::runtime_error that names the path.
 */
#include "mapgen/file_io.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/files.h"

namespace mapgen {

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + p.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::filesystem::path& p, const std::string& text) {
    // A bare file name has an empty parent path, so the current directory stands in.
    const std::filesystem::path dir = p.has_parent_path() ? p.parent_path() : ".";
    if (zolt::platform::Files(dir).replaceText(p.filename().string(), text) !=
        zolt::platform::kFileOk)
        throw std::runtime_error("cannot write " + p.string());
}

}  // namespace mapgen
