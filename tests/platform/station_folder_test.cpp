#include "platform/station_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "platform/files.h"

namespace zolt::platform {
namespace {

namespace fs = std::filesystem;

struct Folder {
    Folder() {
        char tmpl[] = "/tmp/zolt-folder-XXXXXX";
        if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp");
        root = tmpl;
    }
    ~Folder() { fs::remove_all(root); }
    void write(const fs::path& rel, const std::string& text = "x") {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << text;
    }
    fs::path root;
};

TEST(StationFolder, FirstStartMakesEverySubfolder) {
    Folder f;
    std::string why;
    ASSERT_TRUE(prepareDataFolder(f.root / "station", f.root / "no-shipped-data", why)) << why;
    for (const char* sub : kStationSubfolders)
        EXPECT_TRUE(fs::is_directory(f.root / "station" / sub));
}

// A folder whose subfolders were deleted can save again; one kept in another case is used.
TEST(StationFolder, MissingSubfoldersAreMadeAgain) {
    Folder f;
    fs::create_directory(f.root / "Maps");
    fs::create_directory(f.root / "LOGS");
    FolderRepairs r;
    std::string why;
    ASSERT_TRUE(prepareDataFolder(f.root, f.root / "none", why, &r)) << why;
    EXPECT_EQ(r.madeFolders, (std::vector<std::string>{"BAKS", "HSTS", "README"}));
    EXPECT_FALSE(fs::exists(f.root / "MAPS"));  // "Maps" is that folder
    Files files(f.root);
    EXPECT_EQ(files.replaceText("BAKS\\BACKUP.BK", "l,N0ABC\r\n"), kFileOk);

    FolderRepairs again;
    ASSERT_TRUE(prepareDataFolder(f.root, f.root / "none", why, &again));
    EXPECT_TRUE(again.madeFolders.empty());
}

TEST(StationFolder, TemporariesOfAnUnfinishedSaveAreRemoved) {
    Folder f;
    for (const char* name : {"CFIG59d.ZLT.tmp12345", "BAKS/BACKUP.BK.tmp7",
                             "LOGS/BL201200.LOG.tmp0", "HSTS/TK201200.HST.tmp99999"})
        f.write(name);
    // Files that only look alike stay.
    const char* kept[] = {"CFIG59d.ZLT",   "BAKS/NOTES.tmp", "BAKS/A.tmp123456",
                          "BAKS/A.tmp12x", "MAPS/WORLD.MAP", "captures/x.cap.tmp1"};
    for (const char* name : kept) f.write(name);
    FolderRepairs r;
    std::string why;
    ASSERT_TRUE(prepareDataFolder(f.root, f.root / "none", why, &r)) << why;
    EXPECT_EQ(r.staleTemporaries, 4);
    for (const char* name : kept) EXPECT_TRUE(fs::exists(f.root / name)) << name;
    EXPECT_FALSE(fs::exists(f.root / "CFIG59d.ZLT.tmp12345"));
    EXPECT_FALSE(fs::exists(f.root / "BAKS/BACKUP.BK.tmp7"));
}

}  // namespace
}  // namespace zolt::platform
