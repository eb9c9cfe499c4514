/*
 * Checks file access by DOS names on a real temporary folder, along with the wildcard match and
 * the memo of file contents already read. A name is first resolved to an entry below the station
 * folder, whatever its case, and reading, saving, appending, listing and removing build on that.
 * Saving goes through a temporary name that is then renamed over the target, so several tests look
 * at what such names may touch and what they leave behind. Links, FIFOs and folders stand in the
 * way on purpose, which is why the tests use the real file system.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace zolt::platform {
namespace {

namespace fs = std::filesystem;

// Each test gets its own folder, removed with everything in it afterwards. The names on disk
// differ in case from the DOS names the tests use: Baks for BAKS, backup.bk for BACKUP.BK.
class FilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // An array and not a pointer to a literal, because mkdtemp writes the name it chose over
        // the X's.
        char tmpl[] = "/tmp/zolt-files-XXXXXX";
        ASSERT_TRUE(mkdtemp(tmpl));
        root = tmpl;
        fs::create_directory(root / "Baks");
        fs::create_directory(root / "MAPS");
        std::ofstream(root / "Baks" / "backup.bk") << "old\r\n";
        // One line ended by CR LF, one by LF and one not ended at all, for the line readers.
        std::ofstream(root / "MAPS" / "WORLD.MAP") << "a\r\nb\nc";
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

TEST_F(FilesTest, DosNamesMapIntoTheStationFolderWithoutRegardToCase) {
    Files f(root);
    struct Case {
        const char* dos;
        int status;
        fs::path expect;
    } cases[] = {
        {"BAKS\\BACKUP.BK", kFileOk, root / "Baks" / "backup.bk"},
        {"baks/Backup.Bk", kFileOk, root / "Baks" / "backup.bk"},
        {"\\CFIG59d.ZLT", kFileOk, root / "CFIG59d.ZLT"},
        {"C:\\MAPS\\world.map", kFileOk, root / "MAPS" / "WORLD.MAP"},
        {"HSTS\\TK201230.HST", kFilePathNotFound, {}},
        {"..\\etc\\passwd", kFileBadName, {}},
        {"MAPS\\..\\..\\x", kFileBadName, {}},
        {"", kFileBadName, {}},
        {"MAPS\\a\x01.MAP", kFileBadName, {}},
    };
    // A missing file in an existing folder still resolves, under the name as given, so that it can
    // be created; a missing folder does not. A drive letter or a leading backslash means the
    // station folder itself. Names with "..", control characters or nothing in them are refused
    // before any path is given out.
    for (const auto& c : cases) {
        fs::path out;
        // No status has this value, so a resolve that forgot to set one would show up.
        int status = -1;
        bool ok = f.resolve(c.dos, out, status);
        EXPECT_EQ(status, c.status) << c.dos;
        EXPECT_EQ(ok, c.status == kFileOk) << c.dos;
        if (ok) {
            EXPECT_EQ(out, c.expect) << c.dos;
        }
    }
}

TEST_F(FilesTest, ReadsLinesEndedByCrLfOrLf) {
    Files f(root);
    std::vector<std::string> lines;
    EXPECT_EQ(f.readLines("MAPS\\WORLD.MAP", lines), kFileOk);
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c"}));
    // The same lines as views into the text read.
    std::string text;
    std::vector<std::string_view> views;
    EXPECT_EQ(f.readLineViews("MAPS\\WORLD.MAP", text, views), kFileOk);
    EXPECT_EQ(std::vector<std::string>(views.begin(), views.end()), lines);
    EXPECT_EQ(text, "a\r\nb\nc");
    // The second line starts at byte 3, after "a\r\n". The views point into text and hold no copy,
    // so text must outlive them and stay unchanged while they are in use.
    EXPECT_EQ(views[1].data(), text.data() + 3);
    EXPECT_EQ(f.readLines("MAPS\\NONE.MAP", lines), kFileNotFound);
    EXPECT_EQ(f.readLines("NOPE\\NONE.MAP", lines), kFilePathNotFound);
}

TEST_F(FilesTest, ReplacingLeavesTheOldFileWhenTheWriteCannotHappen) {
    Files f(root);
    EXPECT_EQ(f.replaceText("BAKS\\BACKUP.BK", "new\r\n"), kFileOk);
    std::string content;
    f.readText("BAKS\\BACKUP.BK", content);
    EXPECT_EQ(content, "new\r\n");
    // A folder standing where the file should be: the rename fails, nothing else changes.
    fs::create_directory(root / "Baks" / "BLOCK.BK");
    std::ofstream(root / "Baks" / "BLOCK.BK" / "x") << "x";
    EXPECT_NE(f.replaceText("BAKS\\BLOCK.BK", "data"), kFileOk);
    EXPECT_TRUE(fs::is_directory(root / "Baks" / "BLOCK.BK"));
    // The failed save must also clean up after itself and leave no temporary file in the folder.
    for (auto& e : fs::directory_iterator(root / "Baks"))
        EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << e.path();
}

TEST_F(FilesTest, AppendsAndLists) {
    Files f(root);
    // The file does not exist yet; the first append creates it.
    EXPECT_EQ(f.appendText("BAKS\\LOG.TXT", "a"), kFileOk);
    // The length is given because a string made from the literal alone would end at the zero byte.
    EXPECT_EQ(f.appendBinary("BAKS\\LOG.TXT", std::string("\0b", 2)), kFileOk);
    std::string content;
    f.readBinary("BAKS\\LOG.TXT", content);
    EXPECT_EQ(content, std::string("a\0b", 3));
    // The pattern matches without regard to case, but the name comes back as it is spelled on
    // disk.
    EXPECT_EQ(f.list("BAKS\\*.BK"), (std::vector<std::string>{"backup.bk"}));
    EXPECT_EQ(f.list("BAKS\\*.*").size(), 2u);
    EXPECT_TRUE(f.list("NONE\\*.*").empty());
    EXPECT_EQ(f.remove("BAKS\\LOG.TXT"), kFileOk);
    EXPECT_EQ(f.remove("BAKS\\LOG.TXT"), kFileNotFound);
}

// A link planted under a temporary name must not be written through: once every name the
// save could choose stood as a link, the save created the file it pointed to.
TEST_F(FilesTest, SavingNeverWritesThroughAPlantedLink) {
    Files f(root);
    fs::path outside = root / "outside";
    fs::create_directory(outside);
    std::ofstream(outside / "victim") << "keep";
    const fs::path baks = root / "Baks";
    // Takes every number from 0 to 99999 as a temporary name. Odd ones point to an existing file,
    // which a write would change, and even ones to a file that does not exist, which a write would
    // create.
    for (int n = 0; n < 100000; ++n) {
        fs::path target = outside / (n % 2 ? "victim" : "made" + std::to_string(n));
        fs::create_symlink(target, baks / ("backup.bk.tmp" + std::to_string(n)));
    }
    // The save has to succeed all the same, under a name that none of the links occupies.
    ASSERT_EQ(f.replaceText("BAKS\\BACKUP.BK", "l,N0ABC\r\n"), kFileOk);
    EXPECT_EQ(fs::directory_iterator(outside)->path().filename(), "victim");
    // The count catches a file created through one of the even links; the content check below
    // catches a write through an odd one.
    EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1);
    std::ifstream victim(outside / "victim");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), {}), "keep");
    EXPECT_FALSE(fs::is_symlink(baks / "backup.bk"));
    std::string content;
    ASSERT_EQ(f.readText("BAKS\\BACKUP.BK", content), kFileOk);
    EXPECT_EQ(content, "l,N0ABC\r\n");

    // A link standing as the file itself is replaced, not followed.
    fs::create_symlink(outside / "victim", root / "CFIG59d.ZLT");
    // Renaming replaces the link as a directory entry, so the file it points to is left alone.
    ASSERT_EQ(f.replaceText("CFIG59d.ZLT", "cfg\r\n"), kFileOk);
    EXPECT_FALSE(fs::is_symlink(root / "CFIG59d.ZLT"));
    std::ifstream again(outside / "victim");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), "keep");
}

TEST_F(FilesTest, TemporaryNamesOfEveryFormAreKnownAndRemoved) {
    struct Case {
        const char* name;
        bool temporary;
    } cases[] = {
        {"BACKUP.BK.tmp7", true},         {"BACKUP.BK.tmp99999", true},
        {"BACKUP.BK.tmp-aZ09bY18", true}, {"BACKUP.BK.tmp-aZ09bY1", false},
        {"BACKUP.BK.tmp-aZ09bY18x", false}, {"BACKUP.BK.tmp-aZ09.Y18", false},
        {"BACKUP.BK.tmp123456", false},   {"NOTES.tmp", false},
        {".tmp12", false},                {"A.tmp12x", false},
    };
    // Two forms count: .tmp with one to five digits, or .tmp- with exactly eight letters or
    // digits. Something must stand before .tmp and nothing may follow, so .tmp12 and A.tmp12x are
    // ordinary names.
    for (const auto& c : cases) EXPECT_EQ(isReplaceTemporary(c.name), c.temporary) << c.name;

    Files f(root);
    fs::path baks = root / "Baks";
    std::ofstream(baks / "BACKUP.BK.tmp-Abcd1234") << "x";
    fs::create_symlink(root / "nowhere", baks / "BACKUP.BK.tmp42");       // dangling
    fs::create_symlink(root / "MAPS", baks / "BACKUP.BK.tmp-Link0000");  // to a folder
    fs::create_directory(baks / "KEEP.tmp-Folder00");
    ASSERT_EQ(mkfifo((baks / "X.tmp1").c_str(), 0600), 0);
    // The four are the plain file, the two links and the FIFO. The folder has a matching name but
    // stays, and of the link to MAPS only the link itself goes.
    EXPECT_EQ(f.removeTemporaries("BAKS"), 4);
    std::vector<std::string> left;
    for (auto& e : fs::directory_iterator(baks)) left.push_back(e.path().filename().string());
    // A folder is read in no particular order, so the names are sorted first; capitals come before
    // small letters.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"KEEP.tmp-Folder00", "backup.bk"}));
    EXPECT_TRUE(fs::is_directory(root / "MAPS"));
}

// Readers take at most their limit of a file, and never wait on a FIFO or read a folder.
TEST_F(FilesTest, ReadsAreBoundedAndOnlyOfRegularFiles) {
    Files f(root);
    // A damaged file of gigabytes, sparse so that it costs no disk.
    fs::path big = root / "MAPS" / "BIG.MAP";
    { std::ofstream(big) << "1\n2\n"; }
    fs::resize_file(big, 2ull << 30);
    std::string content;
    bool cut = false;
    ASSERT_EQ(f.readText("MAPS\\BIG.MAP", content, &cut), kFileOk);
    EXPECT_TRUE(cut);
    EXPECT_EQ(content.size(), Files::kMaxReadBytes);
    EXPECT_EQ(content.substr(0, 4), "1\n2\n");
    // A limit given by the caller takes the place of the default one.
    ASSERT_EQ(f.readBinary("MAPS\\BIG.MAP", content, &cut, 10), kFileOk);
    EXPECT_EQ(content.size(), 10u);

    std::vector<std::string> lines;
    // Each newline makes an empty line, so the file has five lines more than the limit while being
    // small in bytes.
    std::ofstream(root / "MAPS" / "LINES.TXT") << std::string(Files::kMaxReadLines + 5, '\n');
    ASSERT_EQ(f.readLines("MAPS\\LINES.TXT", lines, &cut), kFileOk);
    EXPECT_TRUE(cut);
    EXPECT_EQ(lines.size(), Files::kMaxReadLines);
    // cut is still true from the read before; a complete read has to set it back to false.
    ASSERT_EQ(f.readLines("MAPS\\WORLD.MAP", lines, &cut), kFileOk);
    EXPECT_FALSE(cut);

    ASSERT_EQ(mkfifo((root / "MAPS" / "FIFO.MAP").c_str(), 0600), 0);
    // Opening a FIFO for reading normally waits for a writer, and there is none here, so a reader
    // that did not check the kind of file would hang the test.
    EXPECT_EQ(f.readText("MAPS\\FIFO.MAP", content), kFileNotFound);
    EXPECT_EQ(f.readText("MAPS", content), kFileNotFound);
    std::string why;
    EXPECT_FALSE(readRegularFile(root / "MAPS" / "FIFO.MAP", 100, content, cut, why));
    EXPECT_NE(why.find("is not a regular file"), std::string::npos) << why;
    EXPECT_FALSE(readRegularFile(root / "MAPS", 100, content, cut, why));
    EXPECT_NE(why.find("is a folder"), std::string::npos) << why;
}

// Case does not matter, '*' may stand for nothing, and each '?' needs exactly one character: six
// of them match 201230 but not 2012. In the last pattern the first '*' takes RAC and the second
// takes 1.
TEST(DosMatch, Wildcards) {
    EXPECT_TRUE(dosMatch("*.BK", "backup.bk"));
    EXPECT_TRUE(dosMatch("BL??????.LOG", "BL201230.LOG"));
    EXPECT_FALSE(dosMatch("BL??????.LOG", "BL2012.LOG"));
    EXPECT_TRUE(dosMatch("*", ""));
    EXPECT_FALSE(dosMatch("*.BK", "BACKUP.BAK"));
    EXPECT_TRUE(dosMatch("T*K*.H?T", "TRACK1.HST"));
}

// An entry is found by its kind and its exact bytes together, so the same text can hold 12 as a
// map and 7 as a list. A pointer to the kept value comes back, or null when there is none.
TEST(FileMemo, FindsOnlyTheSameBytesOfTheSameKindAndForgetsTheOldest) {
    FileMemo memo;
    memo.keep("map", "1,2\n", 12);
    memo.keep("list", "1,2\n", 7);
    ASSERT_NE(memo.find<int>("map", "1,2\n"), nullptr);
    EXPECT_EQ(*memo.find<int>("map", "1,2\n"), 12);
    EXPECT_EQ(*memo.find<int>("list", "1,2\n"), 7);
    EXPECT_EQ(memo.find<int>("map", "1,3\n"), nullptr);
    EXPECT_EQ(memo.find<int>("map", "1,2"), nullptr);
    // Kept again, the newer stands in place of the older.
    memo.keep("map", "1,2\n", 13);
    EXPECT_EQ(*memo.find<int>("map", "1,2\n"), 13);
    EXPECT_EQ(memo.size(), 2u);
    // Fills the memo with kKept new texts, which pushes out both older entries. "0" is the oldest
    // of the new ones and must still be there, so no more is dropped than necessary.
    for (size_t i = 0; i < FileMemo::kKept; ++i) memo.keep("map", std::to_string(i), 0);
    EXPECT_EQ(memo.size(), FileMemo::kKept);
    EXPECT_EQ(memo.find<int>("map", "1,2\n"), nullptr);
    EXPECT_NE(memo.find<int>("map", "0"), nullptr);
}

TEST(FileMemo, KeepsNoMoreBytesThanItsBudgetBesidesTheNewest) {
    FileMemo memo;
    // One letter is added to each text below, which makes it a third of the budget: three fit and
    // a fourth pushes out the oldest. Of b to g, the last three remain.
    const std::string big(FileMemo::kKeptBytes / 3 - 1, 'a');
    // Goes over a std::string, since a bare literal would add its closing zero byte as a seventh
    // letter.
    for (char c : std::string("bcdefg")) {
        memo.keep("map", big + c, 0);
        EXPECT_LE(memo.bytes(), FileMemo::kKeptBytes);
    }
    EXPECT_EQ(memo.size(), 3u);
    EXPECT_NE(memo.find<int>("map", big + 'g'), nullptr);
    EXPECT_EQ(memo.find<int>("map", big + 'd'), nullptr);
    // One file larger than the whole budget is still what was read last.
    const std::string huge(FileMemo::kKeptBytes + 1, 'z');
    // The newest entry stays even when it alone is over the budget, and the three before it have
    // to go.
    memo.keep("map", huge, 5);
    EXPECT_EQ(memo.size(), 1u);
    EXPECT_EQ(*memo.find<int>("map", huge), 5);
}

}  // namespace
}  // namespace zolt::platform
