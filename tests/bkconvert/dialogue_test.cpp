/*
 * Runs the converter's whole dialogue against real files: a test writes .BK files into a temporary
 * folder, passes the operator's typed answers as one string, then checks the exit status, the
 * captured screen text and the .NEW files on disk. Each run replaces the captured text, so checks
 * on it must come before the next run. The last test needs no files and checks only how a DOS
 * folder name maps to a path relative to the station folder.
 */
#include "bkconvert/dialogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace zolt::bkconvert {
namespace {

namespace fs = std::filesystem;

class Dialogue : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device rd;
        root = fs::temp_directory_path() / ("trasko-test-" + std::to_string(rd()));
        // The default folder must exist even for tests that write nothing into it, so that a
        // missing file is reported as such.
        fs::create_directories(root / "BAKS");
    }
    void TearDown() override { fs::remove_all(root); }
    void write(const fs::path& rel, const std::string& content) {
        fs::create_directories((root / rel).parent_path());
        // Binary mode keeps "\r\n" byte for byte. The temporary stream closes at the end of the
        // statement, so the content is on disk before the converter reads it.
        std::ofstream(root / rel, std::ios::binary) << content;
    }
    // A file that can't be opened reads as an empty string, so the comparison in the test is what
    // fails.
    std::string read(const fs::path& rel) {
        std::ifstream in(root / rel, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // The first line of the answers is the folder, where an empty line takes the default; the
    // following lines are file names. An empty name or the end of the input finishes the run with
    // status 0.
    int run(const std::string& answers) {
        std::istringstream in(answers);
        std::ostringstream out;
        platform::Files files(root);
        int status = runConverter(files, in, out, false);
        shown = out.str();
        return status;
    }
    fs::path root;
    std::string shown;
};

TEST_F(Dialogue, ConvertsInTheDefaultFolderByEitherName) {
    write("BAKS/FREQ1234.BK", "0,0,0,1\r\n1,2,4\r\n7\r\n0,0,0\r\n");
    write("BAKS/HF7.BK", "0,0,0,0\r\n");
    EXPECT_EQ(run("\nfreq1234\nFREQ1234.BK\n\n"), 0);
    EXPECT_EQ(shown.find("This program converts from the old BACKUP.BK file format"), 0u);
    EXPECT_NE(shown.find("Enter directory path for backup files (\\ZOLT\\BAKS)\n"),
              std::string::npos);
    // Names stand in 16-column cells: 11 characters and 5 spaces here.
    EXPECT_NE(shown.find("FREQ1234.BK     HF7.BK\n"), std::string::npos) << shown;
    std::string converted = read("BAKS/FREQ1234.NEW");
    // The row "1,2,4" becomes the "c" record, and the next record has to begin right after its
    // line end.
    EXPECT_EQ(converted.substr(0, 16), "c, 1 , 2 , 4 \r\nr");
    EXPECT_NE(converted.find("h,TIME      , 7 , 999\r\n"), std::string::npos);
    // "Done!..." stands at column 70 of the prompt's row, twice.
    std::string doneRow =
        "Enter file to convert from old to new format " + std::string(24, ' ') + "Done!...\n";
    // The prompt is 45 characters and the padding 24, so "Done!..." starts in column 70. Searching
    // again from first + 1 demands a second such row, one for each name typed.
    size_t first = shown.find(doneRow);
    ASSERT_NE(first, std::string::npos) << shown;
    EXPECT_NE(shown.find(doneRow, first + 1), std::string::npos);
}

TEST_F(Dialogue, RefusedFileLeavesNoNewFile) {
    // 81 is one above the limit, and the file holds no further lines, so the count in the header
    // alone causes the refusal.
    write("OLD/BIG.BK", "81,0,0,0\r\n");
    write("OLD/OK.BK", "0,0,0,0\r\n");
    EXPECT_EQ(run("OLD\nbig\nok\n"), 0);
    EXPECT_NE(shown.find("OLD\\BIG.BK has 81 LATEST lines; at most 80 can be converted"),
              std::string::npos)
        << shown;
    EXPECT_FALSE(fs::exists(root / "OLD/BIG.NEW"));
    EXPECT_TRUE(fs::exists(root / "OLD/OK.NEW"));  // the run went on
}

TEST_F(Dialogue, ErrorsEndTheProgramNamingThem) {
    EXPECT_EQ(run("\nmissing\n"), 1);
    EXPECT_NE(shown.find("\\zolt\\baks\\MISSING.BK: File not found (error 53)"), std::string::npos)
        << shown;
    // A bad folder ends the run at once, so no file name is queued.
    EXPECT_EQ(run("\\NOWHERE\n"), 1);
    EXPECT_NE(shown.find("\\NOWHERE: Path not found"), std::string::npos);
    EXPECT_EQ(run("\n..\\x\n"), 1);  // a name that leaves the folder is a bad name
    EXPECT_NE(shown.find("Bad file name"), std::string::npos) << shown;
}

// A folder named by an absolute path of this system is taken as it is.
TEST_F(Dialogue, AnAbsolutePathIsTakenAsItIs) {
    write("elsewhere/old-backups/FREQ1.BK", "0,0,0,0\r\n");
    std::string folder = (root / "elsewhere" / "old-backups").string();
    EXPECT_EQ(run(folder + "\nfreq1\n\n"), 0) << shown;
    EXPECT_NE(shown.find("FREQ1.BK\n"), std::string::npos) << shown;
    EXPECT_TRUE(fs::exists(root / "elsewhere/old-backups/FREQ1.NEW"));
    // The trailing slash typed here must not be doubled in the message, which also keeps the
    // system's own separator instead of a backslash.
    EXPECT_EQ(run(folder + "/\nmissing\n"), 1);
    EXPECT_NE(shown.find(folder + "/MISSING.BK: File not found"), std::string::npos) << shown;
    // A DOS path keeps meaning the station folder, with either slash.
    write("OLD/A.BK", "0,0,0,0\r\n");
    EXPECT_EQ(run("/OLD\na\n\n"), 0) << shown;
    EXPECT_TRUE(fs::exists(root / "OLD/A.NEW"));
}

// Names in the folder reach the terminal as text: no escape sequence of a name can drive it,
// and a long name never runs into the next.
TEST_F(Dialogue, FileNamesAreShownAsText) {
    write("BAKS/\x1b[2J\x1b]0;owned\x07.BK", "");
    write("BAKS/A_VERY_LONG_NAME_INDEED.BK", "");
    write("BAKS/B.BK", "");
    // The bytes c3 a9 are valid UTF-8 and stay as they are; the lone 9b is not, and is shown as
    // \x9B.
    write("BAKS/caf\xc3\xa9\x9b.BK", "");
    EXPECT_EQ(run("\n\n"), 0);
    EXPECT_EQ(shown.find('\x1b'), std::string::npos);
    EXPECT_EQ(shown.find('\x07'), std::string::npos);
    EXPECT_NE(shown.find("^[[2J^[]0;owned^G.BK"), std::string::npos) << shown;
    // A 26-character name takes two cells, so the next one starts after 32 columns.
    EXPECT_NE(shown.find("A_VERY_LONG_NAME_INDEED.BK      B.BK"), std::string::npos) << shown;
    EXPECT_NE(shown.find("caf\xc3\xa9\\x9B.BK"), std::string::npos) << shown;
}

// What the operator types is echoed as text too: a folder or file name holding escape
// sequences cannot drive the terminal through an error message.
TEST_F(Dialogue, TypedNamesAreEchoedAsText) {
    // In upper case the last answer below matches this existing file, yet it is still refused as a
    // bad name.
    write("BAKS/\x1b[2J.BK", "");
    struct Case {
        std::string answers;
        const char* shows;
    } cases[] = {
        {"\\NO\x1b]0;owned\x07WHERE\n", "\\NO^[]0;owned^GWHERE: Path not found"},
        {"/nowhere/\x1b[2J\n", "/nowhere/^[[2J: Path not found"},
        {"\nmis\x1b[31msing\n", "\\zolt\\baks\\MIS^[[31MSING.BK: Bad file name"},
        {"\n\x1b[2j\n", "\\zolt\\baks\\^[[2J.BK: Bad file name"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.answers), 1) << shown;
        EXPECT_NE(shown.find(c.shows), std::string::npos) << shown;
        // Only the text after the "following files" row is checked for control bytes. Without that
        // row, substr throws and the case fails.
        std::string afterListing = shown.substr(shown.find("following files"));
        afterListing = afterListing.substr(afterListing.find('\n') + 1);
        EXPECT_EQ(afterListing.find_first_of("\x1b\x07"), std::string::npos) << shown;
    }
}

// A drive letter, the leading backslash, a first component "zolt" in either case and a trailing
// backslash are dropped; the rest keeps its case. Only the whole component counts, so "\zoltx\a"
// loses just its backslash.
TEST(StationPath, TheStationFolderStandsForZolt) {
    EXPECT_EQ(stationPath("\\zolt\\baks"), "baks");
    EXPECT_EQ(stationPath("C:\\ZOLT\\BAKS\\"), "BAKS");
    EXPECT_EQ(stationPath("\\zolt"), "");
    EXPECT_EQ(stationPath("OLD\\SET"), "OLD\\SET");
    EXPECT_EQ(stationPath("\\zoltx\\a"), "zoltx\\a");
}

}  // namespace
}  // namespace zolt::bkconvert
