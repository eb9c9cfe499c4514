/*
 * Checks how the station's folder is chosen and made ready at start, and how the shipped data is
 * found, on real files in a throwaway directory per test. prepareDataFolder makes the folder and
 * its subfolders, copies in shipped data and clears left-over temporaries; it reports through its
 * bool result, the why text and an optional FolderRepairs. The other functions work out paths from
 * an argument, the environment or the program's place. Environment variables are shared by the
 * whole process, so the test that changes HOME has to put it back.
 */
#include "platform/station_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "platform/files.h"

namespace zolt::platform {
namespace {

namespace fs = std::filesystem;

struct Folder {
    Folder() {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char tmpl[] = "/tmp/zolt-folder-XXXXXX";
        if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp");
        root = tmpl;
    }
    // remove_all deletes symbolic links themselves and doesn't follow them, so links made by a
    // test can't lead it out of root.
    ~Folder() { fs::remove_all(root); }
    void write(const fs::path& rel, const std::string& text = "x") {
        fs::create_directories((root / rel).parent_path());
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the code under test looks at it. An existing file is overwritten.
        std::ofstream(root / rel) << text;
    }
    fs::path root;
};

TEST(StationFolder, FirstStartMakesEverySubfolder) {
    Folder f;
    std::string why;
    // Missing shipped data is no failure: the call still succeeds and the subfolders are made.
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
    // The comparison covers the order of the names as well. Maps and LOGS were there already, so
    // they are not reported as made.
    EXPECT_EQ(r.madeFolders, (std::vector<std::string>{"BAKS", "HSTS", "README"}));
    EXPECT_FALSE(fs::exists(f.root / "MAPS"));  // "Maps" is that folder
    Files files(f.root);
    // A save through Files, with a backslash in the name, shows that the new folder can really be
    // written to.
    EXPECT_EQ(files.replaceText("BAKS\\BACKUP.BK", "l,N0ABC\r\n"), kFileOk);

    // A second start finds nothing to mend, so repairs are reported once and not at each start.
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
    // Each of these misses the pattern in one way: no digits after ".tmp", six digits where five
    // are the most seen above, a letter after the digits, or no ".tmp" at all. The one in captures
    // has a matching name but lies outside the folders that are cleared.
    for (const char* name : kept) f.write(name);
    FolderRepairs r;
    std::string why;
    ASSERT_TRUE(prepareDataFolder(f.root, f.root / "none", why, &r)) << why;
    EXPECT_EQ(r.staleTemporaries, 4);
    for (const char* name : kept) EXPECT_TRUE(fs::exists(f.root / name)) << name;
    EXPECT_FALSE(fs::exists(f.root / "CFIG59d.ZLT.tmp12345"));
    EXPECT_FALSE(fs::exists(f.root / "BAKS/BACKUP.BK.tmp7"));
}

// Links left under temporary names, dangling ones too, go at start; what they point to stays.
TEST(StationFolder, PlantedTemporaryLinksAreRemovedAtStart) {
    Folder f;
    f.write("elsewhere/target", "keep");
    f.write("BAKS/BACKUP.BK", "l,N0ABC");
    fs::create_symlink(f.root / "elsewhere" / "target", f.root / "BAKS" / "BACKUP.BK.tmp4711");
    fs::create_symlink(f.root / "elsewhere" / "gone", f.root / "CFIG59d.ZLT.tmp31337");
    // The second form of temporary name has a hyphen and eight letters or digits after ".tmp".
    // This link lies in the station folder itself, beside LOGS and not in it.
    fs::create_symlink(f.root / "elsewhere" / "gone", f.root / "LOGS.tmp-Qx7Rt2Zp");
    f.write("HSTS/TK201200.HST.tmp-a1B2c3D4");
    FolderRepairs r;
    std::string why;
    ASSERT_TRUE(prepareDataFolder(f.root, f.root / "none", why, &r)) << why;
    EXPECT_EQ(r.staleTemporaries, 4);
    // symlink_status looks at the link itself. Plain exists(path) follows it, so a dangling link
    // would seem gone even if it were still there.
    for (const char* name : {"BAKS/BACKUP.BK.tmp4711", "CFIG59d.ZLT.tmp31337", "LOGS.tmp-Qx7Rt2Zp",
                             "HSTS/TK201200.HST.tmp-a1B2c3D4"})
        EXPECT_FALSE(fs::exists(fs::symlink_status(f.root / name))) << name;
    EXPECT_TRUE(fs::is_regular_file(f.root / "elsewhere" / "target"));
    EXPECT_TRUE(fs::is_regular_file(f.root / "BAKS" / "BACKUP.BK"));
}

TEST(StationFolder, ShippedDataIsFoundBesideTheProgram) {
    Folder f;
    const fs::path& root = f.root;
    // Installed: PREFIX/bin/zolt and PREFIX/share/zolt, wherever the prefix lies.
    fs::create_directories(root / "usr/bin");
    fs::create_directories(root / "usr/share/zolt");
    // Both sides are canonical paths, so the comparison also holds where the temporary directory
    // is reached through a link.
    EXPECT_EQ(shippedDataBeside(root / "usr/bin"), fs::canonical(root / "usr/share/zolt"));

    // A build tree: its programs beside the link to the source data.
    fs::create_directories(root / "src/data");
    fs::create_directories(root / "build");
    fs::create_directory_symlink(root / "src/data", root / "build/shipped-data");
    // The result is the folder the link points to, not the path of the link.
    EXPECT_EQ(shippedDataBeside(root / "build"), fs::canonical(root / "src/data"));

    // The installed data wins over a stray link.
    fs::create_directory_symlink(root / "src/data", root / "usr/bin/shipped-data");
    EXPECT_EQ(shippedDataBeside(root / "usr/bin"), fs::canonical(root / "usr/share/zolt"));

    fs::create_directories(root / "elsewhere/bin");
    EXPECT_TRUE(shippedDataBeside(root / "elsewhere/bin").empty());
    // An empty program folder gives an empty result, the same answer as when no data is found.
    EXPECT_TRUE(shippedDataBeside({}).empty());
    // A file of that name is no data folder.
    fs::create_directories(root / "odd/bin");
    f.write("odd/share/zolt", "not a folder");
    EXPECT_TRUE(shippedDataBeside(root / "odd/bin").empty());
}

TEST(StationFolder, VariablesChooseTheFolders) {
    Folder f;
    EXPECT_EQ(programFolder(), fs::canonical("/proc/self/exe").parent_path());
    setenv("ZOLT_SHARE", f.root.c_str(), 1);
    // The variable's value comes back as it was given, ahead of any search beside the program.
    EXPECT_EQ(shippedDataFolder(), f.root);
    unsetenv("ZOLT_SHARE");

    // The station folder: --data, else $ZOLT_HOME, else ~/.local/share/zolt.
    const char* home = std::getenv("HOME");
    // The text is copied because the setenv below may make the pointer from getenv invalid. After
    // that, home is tested for null only.
    const std::string savedHome = home ? home : "";
    setenv("HOME", "/home/n0abc", 1);
    setenv("ZOLT_HOME", "/srv/portable", 1);
    // The argument wins although ZOLT_HOME is set at this point.
    EXPECT_EQ(chooseDataFolder("st", "ZOLT_HOME", ".local/share/zolt"), fs::path("st"));
    EXPECT_EQ(chooseDataFolder("", "ZOLT_HOME", ".local/share/zolt"), fs::path("/srv/portable"));
    // A variable set to nothing counts as not set, so the choice falls through to HOME.
    setenv("ZOLT_HOME", "", 1);
    EXPECT_EQ(chooseDataFolder("", "ZOLT_HOME", ".local/share/zolt"),
              fs::path("/home/n0abc/.local/share/zolt"));
    unsetenv("ZOLT_HOME");
    // A HOME that was missing before is removed again, since an empty one is not the same as none.
    if (home)
        setenv("HOME", savedHome.c_str(), 1);
    else
        unsetenv("HOME");
}

TEST(StationFolder, NewFolderIsFilledOnceAndAnOldOneKeptAsItIs) {
    Folder f;
    f.write("shipped/MAPLIST.ZLT", "list");
    f.write("shipped/MAPS/WORLD.MAP", "map");
    std::string why;
    // None of the parent folders exist yet, so the call has to make the whole chain.
    const fs::path station = f.root / "home/.local/share/zolt";
    ASSERT_TRUE(prepareDataFolder(station, f.root / "shipped", why)) << why;
    EXPECT_TRUE(fs::is_regular_file(station / "MAPS/WORLD.MAP"));

    // The operator's own files stay; nothing is copied over them again.
    std::ofstream(station / "MAPLIST.ZLT") << "mine";
    // With MAPLIST.ZLT still in place the folder counts as filled, so a start doesn't bring the
    // deleted map back.
    fs::remove(station / "MAPS/WORLD.MAP");
    ASSERT_TRUE(prepareDataFolder(station, f.root / "shipped", why)) << why;
    std::ifstream in(station / "MAPLIST.ZLT");
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "mine");
    EXPECT_FALSE(fs::exists(station / "MAPS/WORLD.MAP"));

    // Where the folder should be, a file: said, not overwritten.
    f.write("file");
    // The call fails and gives its reason in why, which is the text the operator needs to find the
    // file in the way.
    EXPECT_FALSE(prepareDataFolder(f.root / "file", f.root / "shipped", why));
    EXPECT_NE(why.find("not a folder"), std::string::npos) << why;
}

}  // namespace
}  // namespace zolt::platform
