/*
 * Turns DOS-style names into paths under root_ and does the file work there: bounded reads, line
 * splitting, appends, deletes, replacements and pattern listings. Names become paths in resolve,
 * and a name it refuses ends the call before any file is touched. Reads come down to
 * readRegularFile, and lines are cut from the bytes it returned. Writes share writeAll, and
 * beforeChange, when set, gets the resolved path before the disk is changed. A replacement is
 * built beside its target under a random name, which isReplaceTemporary knows again so that
 * leftovers can be removed.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>

namespace zolt::platform {

namespace fs = std::filesystem;

namespace {
char upper(char c) {
    // ASCII letters only, whatever the locale: 'a' (97) becomes 'A' (65), and bytes above 127 stay
    // as they are.
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

bool sameNoCase(std::string_view a, std::string_view b) {
    // The sizes must be compared first, because std::equal reads as many characters from b as a
    // has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return upper(x) == upper(y); });
}

bool badComponent(std::string_view part) {
    // Either would let a name step outside the folder walk, ".." even above root_.
    if (part == "." || part == "..") return true;
    return std::any_of(part.begin(), part.end(), [](char c) {
        // Without the cast a byte such as 0xE9 is negative where char is signed, and would be
        // refused as a control character.
        return static_cast<unsigned char>(c) < 32 || c == '/' || c == '<' || c == '>' || c == '|' ||
               c == '"';
    });
}

// Finds an entry of `dir` named `part` without regard to case; the name as given otherwise.
fs::path matchEntry(const fs::path& dir, std::string_view part) {
    std::error_code ec;
    fs::path exact = dir / std::string(part);
    // The exact spelling wins, so two entries that differ only in case can both be reached.
    // Otherwise the first match in directory order is taken, and that order is unspecified.
    if (fs::exists(exact, ec)) return exact;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (sameNoCase(it->path().filename().string(), part)) return it->path();
    }
    return exact;
}

int writeAll(int fd, std::string_view data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        // A signal may interrupt the call before anything was written; the same rest is tried
        // again. Short writes are carried on from `done`.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return errno == ENOSPC ? kFileDiskFull : kFileDeviceIo;
        done += static_cast<size_t>(n);
    }
    return kFileOk;
}
}  // namespace

// Walks the name part by part, matching each against the disk: "C:\MAPS\a.txt" gives
// root_/Maps/A.TXT if the entries are spelled so. The last part need not exist, which lets callers
// create files. `out` is set only on success, `status` in either case.
bool Files::resolve(std::string_view dosName, fs::path& out, int& status) const {
    std::string_view name = dosName;
    // Trailing blanks and the drive of the station are not part of the name.
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    if (name.size() >= 2 && name[1] == ':') name.remove_prefix(2);
    // Tested after the trimming, since "C:" or a name of blanks is empty only by now.
    if (name.empty()) {
        status = kFileBadName;
        return false;
    }
    std::vector<std::string_view> parts;
    size_t start = 0;
    // Runs one past the end so that the last part is closed too. Empty parts are dropped: "\A\\B\"
    // gives A and B.
    for (size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == '\\' || name[i] == '/') {
            if (i > start) parts.push_back(name.substr(start, i - start));
            start = i + 1;
        }
    }
    if (parts.empty()) {
        status = kFileBadName;
        return false;
    }
    fs::path p = root_;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (badComponent(parts[i])) {
            status = kFileBadName;
            return false;
        }
        p = matchEntry(p, parts[i]);
        if (i + 1 < parts.size()) {
            std::error_code ec;
            if (!fs::is_directory(p, ec)) {
                status = kFilePathNotFound;
                return false;
            }
        }
    }
    out = p;
    status = kFileOk;
    return true;
}

bool Files::exists(std::string_view dosName) const {
    fs::path p;
    int st;
    std::error_code ec;
    return resolve(dosName, p, st) && fs::is_regular_file(p, ec);
}

bool Files::ownerOnly(std::string_view dosName) const {
    fs::path p;
    int st;
    std::error_code ec;
    if (!resolve(dosName, p, st)) return false;
    auto status = fs::status(p, ec);
    if (ec) return false;
    // One permission bit for group or others is enough to fail: 0600 passes, 0640 does not.
    return (status.permissions() & (fs::perms::group_all | fs::perms::others_all)) == fs::perms::none;
}

bool Files::isDirectory(std::string_view dosName) const {
    fs::path p;
    int st;
    std::error_code ec;
    return resolve(dosName, p, st) && fs::is_directory(p, ec);
}

// `why` is set only on failure. When a read fails midway, `content` still holds what came before
// the error.
bool readRegularFile(const fs::path& path, size_t maxBytes, std::string& content, bool& cut,
                     std::string& why) {
    content.clear();
    cut = false;
    // Not blocking: opening a FIFO would otherwise wait for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    struct stat st {};
    // Asks the open descriptor, not the path, so what is checked is what gets read even if the
    // name is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file";
        ::close(fd);
        return false;
    }
    char buf[65536];
    bool ok = true;
    for (;;) {
        // Asks for up to one byte over the limit, to tell a full file from a longer one. With
        // maxBytes 10, a file of 10 bytes ends uncut, while one of 11 is trimmed to 10 and marked
        // cut.
        size_t want = std::min(sizeof buf, maxBytes + 1 - content.size());
        ssize_t n = ::read(fd, buf, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::strerror(errno);
            ok = false;
            break;
        }
        if (n == 0) break;
        content.append(buf, static_cast<size_t>(n));
        if (content.size() > maxBytes) {
            content.resize(maxBytes);
            cut = true;
            break;
        }
    }
    ::close(fd);
    return ok;
}

int Files::readBinary(std::string_view dosName, std::string& content, bool* cut,
                      size_t maxBytes) const {
    fs::path p;
    int st;
    content.clear();
    if (cut) *cut = false;
    if (!resolve(dosName, p, st)) return st;
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) return kFileNotFound;
    bool wasCut = false;
    std::string why;
    // The reason in `why` is dropped here: callers see each failed open or read as kFileNotFound.
    if (!readRegularFile(p, maxBytes, content, wasCut, why)) return kFileNotFound;
    if (cut) *cut = wasCut;
    return kFileOk;
}

int Files::readText(std::string_view dosName, std::string& content, bool* cut,
                    size_t maxBytes) const {
    return readBinary(dosName, content, cut, maxBytes);
}

int Files::readLines(std::string_view dosName, std::vector<std::string>& lines, bool* cut) const {
    std::string all;
    std::vector<std::string_view> views;
    lines.clear();
    if (int st = readLineViews(dosName, all, views, cut)) return st;
    // The views point into the local `all`, so the lines must be copied before it goes.
    lines.assign(views.begin(), views.end());
    return kFileOk;
}

// The lines are views into `content` and hold only while the caller keeps that string unchanged.
// `cut` is written only on success, and tells of either limit, bytes or lines.
int Files::readLineViews(std::string_view dosName, std::string& content,
                         std::vector<std::string_view>& lines, bool* cut) const {
    bool wasCut = false;
    lines.clear();
    if (int st = readBinary(dosName, content, &wasCut)) return st;
    // Room for every line at once: a map list or backup of hundreds of lines is not moved
    // again with each one added.
    lines.reserve(
        std::min<size_t>(std::count(content.begin(), content.end(), '\n') + 1, kMaxReadLines));
    std::string_view all(content);
    size_t start = 0;
    // A final newline adds no empty line: "a\r\n\r\nb\n" gives "a", "" and "b". The line limit is
    // tested only while text remains, so a file of exactly kMaxReadLines lines is not cut.
    while (start < all.size()) {
        if (lines.size() >= kMaxReadLines) {
            wasCut = true;
            break;
        }
        size_t nl = all.find('\n', start);
        size_t end = nl == std::string_view::npos ? all.size() : nl;
        size_t stop = end;
        // The first test keeps an empty line from looking at the byte before it, which at the
        // start of the text does not exist.
        if (stop > start && all[stop - 1] == '\r') --stop;
        lines.push_back(all.substr(start, stop - start));
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    if (cut) *cut = wasCut;
    return kFileOk;
}

namespace {
// isReplaceTemporary spells this shape out for itself, so a change here must be made there too.
constexpr char kTempMark[] = ".tmp-";
constexpr size_t kTempRandom = 8;

std::string randomSuffix() {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device rd;
    std::string out;
    // The -1 leaves out the terminating zero of the array.
    for (size_t i = 0; i < kTempRandom; ++i) out += kChars[rd() % (sizeof kChars - 1)];
    return out;
}
}  // namespace

// Writes a temporary in the target's own folder and renames it over the target. Readers find the
// old content or the new, never a half, and a failure before the rename leaves the old file as it
// was.
int Files::replaceText(std::string_view dosName, std::string_view content) const {
    fs::path p;
    int st;
    if (!resolve(dosName, p, st)) return st;
    if (beforeChange) beforeChange(p);
    fs::path tmp;
    int fd = -1;
    // O_EXCL refuses whatever already has the name, a link (even a dangling one) included.
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        tmp = p;
        tmp += kTempMark + randomSuffix();
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        // Only a name already taken is worth another random one; other errors would come back.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return errno == ENOSPC ? kFileDiskFull : kFilePathNotFound;
    int result = writeAll(fd, content);
    // The bytes must reach the disk before the rename, or a crash could leave the new name on
    // unfinished content.
    if (result == kFileOk && ::fsync(fd) != 0) result = kFileDeviceIo;
    if (::close(fd) != 0 && result == kFileOk) result = kFileDeviceIo;
    if (result == kFileOk && ::rename(tmp.c_str(), p.c_str()) != 0) result = kFileDeviceIo;
    if (result != kFileOk) ::unlink(tmp.c_str());
    return result;
}

// Accepts "A.TXT.tmp-" with eight letters or digits after it, and also ".tmp" followed by one to
// five digits. Something must stand before the mark, and a plain "A.tmp" is not taken.
bool isReplaceTemporary(const std::string& name) {
    size_t at = name.rfind(".tmp");
    if (at == std::string::npos || at == 0) return false;
    std::string_view tail = std::string_view(name).substr(at + 4);
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    auto alnum = [&](char c) {
        return digit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    };
    if (tail.size() == kTempRandom + 1 && tail[0] == '-')
        return std::all_of(tail.begin() + 1, tail.end(), alnum);
    return !tail.empty() && tail.size() <= 5 && std::all_of(tail.begin(), tail.end(), digit);
}

int removeReplaceTemporaries(const fs::path& dir) {
    std::error_code ec;
    // Collected first and removed afterwards, as it is unspecified whether an iterator notices
    // changes to its folder.
    std::vector<fs::path> stale;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code sec;
        // The entry itself, not what a link points to: a dangling link goes too.
        if (isReplaceTemporary(it->path().filename().string()) &&
            !fs::is_directory(it->symlink_status(sec)))
            stale.push_back(it->path());
    }
    int removed = 0;
    for (const auto& p : stale)
        if (fs::remove(p, ec)) ++removed;
    return removed;
}

int Files::removeTemporaries(std::string_view dosFolder) const {
    // An empty folder means root_ itself; resolve would refuse the empty name.
    if (dosFolder.empty()) return removeReplaceTemporaries(root_);
    fs::path dir;
    int st;
    if (!resolve(dosFolder, dir, st)) return 0;
    return removeReplaceTemporaries(dir);
}

int Files::appendBinary(std::string_view dosName, std::string_view bytes) const {
    fs::path p;
    int st;
    if (!resolve(dosName, p, st)) return st;
    if (beforeChange) beforeChange(p);
    // O_APPEND puts each write at the current end of the file. A failure midway leaves the part
    // already written.
    int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return kFilePathNotFound;
    int result = writeAll(fd, bytes);
    if (::close(fd) != 0 && result == kFileOk) result = kFileDeviceIo;
    return result;
}

int Files::appendText(std::string_view dosName, std::string_view content) const {
    return appendBinary(dosName, content);
}

int Files::remove(std::string_view dosName) const {
    fs::path p;
    int st;
    if (!resolve(dosName, p, st)) return st;
    if (beforeChange) beforeChange(p);
    std::error_code ec;
    if (!fs::remove(p, ec)) return kFileNotFound;
    return kFileOk;
}

// Matches without regard to case, going back to the latest star on a mismatch. "*.TXT" on
// "a.b.txt" first tries the dot after "a", fails at "b", and then succeeds with the star taking
// "a.b". A dot is an ordinary character, so "*.*" needs one in the name.
bool dosMatch(std::string_view pat, std::string_view name) {
    size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pat.size() && (pat[p] == '?' || upper(pat[p]) == upper(name[n]))) {
            ++p;
            ++n;
        } else if (p < pat.size() && pat[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            // Lets the star take one more character and tries the rest of the pattern again from
            // there.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pat.size() && pat[p] == '*') ++p;
    return p == pat.size();
}

// Returns bare names without their folder, regular files only; a folder that cannot be resolved
// gives an empty list.
std::vector<std::string> Files::list(std::string_view dosPattern) const {
    std::vector<std::string> names;
    std::string_view pattern = dosPattern;
    std::string_view folder;
    auto slash = pattern.find_last_of("\\/");
    if (slash != std::string_view::npos) {
        folder = pattern.substr(0, slash);
        pattern = pattern.substr(slash + 1);
    }
    fs::path dir = root_;
    if (!folder.empty()) {
        int st;
        // resolve demands a folder for all parts but the last, so a dummy last part makes it check
        // the whole of `folder`. parent_path then takes the dummy off again.
        std::string probe = std::string(folder) + "\\x";
        fs::path file;
        if (!resolve(probe, file, st)) return names;
        dir = file.parent_path();
    }
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string n = it->path().filename().string();
        if (it->is_regular_file(ec) && dosMatch(pattern, n)) names.push_back(n);
    }
    // Directory order is unspecified; sorting by bytes gives callers a steady one, capitals before
    // small letters.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace zolt::platform
