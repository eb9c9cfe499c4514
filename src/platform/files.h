#pragma once
// DOS-style file names over the station folder. "BAKS\BACKUP.BK" is the file BACKUP.BK in the
// folder BAKS, "\CFIG59d.ZLT" a file at the root of the station folder; names match existing
// files and folders without regard to case. A name that would leave the station folder
// (an absolute path, "..", a drive other than the station's) is a bad file name.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_memo.h"

namespace zolt::platform {

// Results use the program's error numbers so callers can hand them to the error trap.
enum FileStatus : int {
    kFileOk = 0,
    kFileBadNumber = 52,
    kFileNotFound = 53,
    kFileDeviceIo = 57,
    kFileBadName = 64,
    kFileDiskFull = 61,
    kFilePathNotFound = 76,
};

class Files {
  public:
    explicit Files(std::filesystem::path root) : root_(std::move(root)) {}
    const std::filesystem::path& root() const { return root_; }

    // The real path for a DOS name; false with `status` set when the name is bad or its folder
    // is missing. The file itself need not exist.
    bool resolve(std::string_view dosName, std::filesystem::path& out, int& status) const;

    bool exists(std::string_view dosName) const;
    bool isDirectory(std::string_view dosName) const;
    // True when neither the group nor others may read, write or run the file (a secret's file).
    bool ownerOnly(std::string_view dosName) const;

    // Whole-file reads; CR LF and LF both end lines. Only regular files are read (a FIFO or a
    // device is not found, so nothing waits on it), and at most `maxBytes` of one: a damaged
    // file of gigabytes costs no more than that. `cut`, when given, tells whether the file
    // went on beyond the limit; readLines also stops after kMaxReadLines lines.
    int readText(std::string_view dosName, std::string& content, bool* cut = nullptr,
                 size_t maxBytes = kMaxReadBytes) const;
    int readLines(std::string_view dosName, std::vector<std::string>& lines,
                  bool* cut = nullptr) const;
    int readBinary(std::string_view dosName, std::string& content, bool* cut = nullptr,
                   size_t maxBytes = kMaxReadBytes) const;
    // readLines without a copy of each line: the lines are views into `content`.
    int readLineViews(std::string_view dosName, std::string& content,
                      std::vector<std::string_view>& lines, bool* cut = nullptr) const;
    static constexpr size_t kMaxReadBytes = 1 << 20;
    static constexpr size_t kMaxReadLines = 20000;

    // Replaces a file: the new content is written in full to a new file, flushed, and renamed
    // over the old one, so a failure at any point leaves the old file as it was. The new file
    // gets an unpredictable name and is created only where nothing stands, so a link or file
    // planted under a temporary name is never written through.
    int replaceText(std::string_view dosName, std::string_view content) const;
    // Removes what unfinished saves left in a folder of the station ("" is its root): files and
    // links, dangling ones too, under a temporary name. The number removed.
    int removeTemporaries(std::string_view dosFolder) const;
    int appendText(std::string_view dosName, std::string_view content) const;
    int appendBinary(std::string_view dosName, std::string_view bytes) const;
    int remove(std::string_view dosName) const;

    // File names (as stored, without folder) matching a DOS pattern such as "BAKS\*.BK" or
    // "LOGS\BL??????.LOG", sorted.
    std::vector<std::string> list(std::string_view dosPattern) const;

    // Told the real path of each file about to be replaced, appended to or removed, so a
    // test can put the folder back afterwards; empty normally.
    std::function<void(const std::filesystem::path&)> beforeChange;

    // What readers made of the files' bytes, for the next read of the same bytes; shared by the
    // copies of this Files, so a station reset in place keeps it.
    FileMemo& memo() const { return *memo_; }

  private:
    std::filesystem::path root_;
    std::shared_ptr<FileMemo> memo_ = std::make_shared<FileMemo>();
};

// DOS wildcard match ('*' and '?'), without regard to case.
bool dosMatch(std::string_view pattern, std::string_view name);

// A temporary of a replacing write: "NAME.tmp-" and eight letters or digits, or "NAME.tmp" and
// up to five digits as older versions named them.
bool isReplaceTemporary(const std::string& fileName);
// Removes the entries of `dir` (not its subfolders) that are temporaries, whatever they are
// but folders; the number removed.
int removeReplaceTemporaries(const std::filesystem::path& dir);

// Reads at most `maxBytes` of a regular file, without waiting on a FIFO or a device. False with
// `why` set ("it is a folder", "it is not a regular file" or the system's reason) when it is
// not a readable regular file.
bool readRegularFile(const std::filesystem::path& path, size_t maxBytes, std::string& content,
                     bool& cut, std::string& why);

}  // namespace zolt::platform
