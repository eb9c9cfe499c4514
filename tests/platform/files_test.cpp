#include "platform/files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace zolt::platform {
namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/zolt-files-XXXXXX";
        ASSERT_TRUE(mkdtemp(tmpl));
        root = tmpl;
        fs::create_directory(root / "Baks");
        fs::create_directory(root / "MAPS");
        std::ofstream(root / "Baks" / "backup.bk") << "old\r\n";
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
    for (const auto& c : cases) {
        fs::path out;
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
    for (auto& e : fs::directory_iterator(root / "Baks"))
        EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << e.path();
}

TEST_F(FilesTest, AppendsAndLists) {
    Files f(root);
    EXPECT_EQ(f.appendText("BAKS\\LOG.TXT", "a"), kFileOk);
    EXPECT_EQ(f.appendBinary("BAKS\\LOG.TXT", std::string("\0b", 2)), kFileOk);
    std::string content;
    f.readBinary("BAKS\\LOG.TXT", content);
    EXPECT_EQ(content, std::string("a\0b", 3));
    EXPECT_EQ(f.list("BAKS\\*.BK"), (std::vector<std::string>{"backup.bk"}));
    EXPECT_EQ(f.list("BAKS\\*.*").size(), 2u);
    EXPECT_TRUE(f.list("NONE\\*.*").empty());
    EXPECT_EQ(f.remove("BAKS\\LOG.TXT"), kFileOk);
    EXPECT_EQ(f.remove("BAKS\\LOG.TXT"), kFileNotFound);
}

TEST(DosMatch, Wildcards) {
    EXPECT_TRUE(dosMatch("*.BK", "backup.bk"));
    EXPECT_TRUE(dosMatch("BL??????.LOG", "BL201230.LOG"));
    EXPECT_FALSE(dosMatch("BL??????.LOG", "BL2012.LOG"));
    EXPECT_TRUE(dosMatch("*", ""));
    EXPECT_FALSE(dosMatch("*.BK", "BACKUP.BAK"));
    EXPECT_TRUE(dosMatch("T*K*.H?T", "TRACK1.HST"));
}

}  // namespace
}  // namespace zolt::platform
