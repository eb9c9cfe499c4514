// A station folder that exists but lacks the shipped data gets it, without losing a file of
// its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/station_folder.h"

namespace zolt::platform {
namespace {

namespace fs = std::filesystem;

struct Shipped {
    Shipped() {
        char tmpl[] = "/tmp/zolt-fill-XXXXXX";
        if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp");
        root = tmpl;
        for (const char* name :
             {"MAPLIST.ZLT", "RESTORE.TNC", "MAPS/WORLD.MAP", "MAPS/BAY.MAP", "README/README.TNC"})
            write("shipped/" + std::string(name), std::string("shipped ") + name);
        fs::create_directory(station());
    }
    ~Shipped() { fs::remove_all(root); }
    void write(const fs::path& rel, const std::string& text) const {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << text;
    }
    std::string read(const fs::path& rel) const {
        std::ifstream in(root / rel);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path shipped() const { return root / "shipped"; }
    fs::path station() const { return root / "station"; }
    fs::path root;
};

TEST(ShippedFill, AnEmptyFolderIsFilledAsANewOneIs) {
    for (ShippedFill fill : {ShippedFill::IfNoMapList, ShippedFill::EveryMissingFile}) {
        Shipped f;
        FolderRepairs r;
        std::string why;
        ASSERT_TRUE(prepareDataFolder(f.station(), f.shipped(), why, &r, fill)) << why;
        EXPECT_EQ(r.shippedFiles, 5);
        EXPECT_EQ(f.read("station/MAPLIST.ZLT"), "shipped MAPLIST.ZLT");
        EXPECT_EQ(f.read("station/MAPS/BAY.MAP"), "shipped MAPS/BAY.MAP");
        EXPECT_EQ(f.read("station/README/README.TNC"), "shipped README/README.TNC");
        for (const char* sub : kStationSubfolders) EXPECT_TRUE(fs::is_directory(f.station() / sub));
        // A first start, not a mended folder.
        EXPECT_TRUE(r.madeFolders.empty());
        EXPECT_FALSE(r.noShippedData);

        // Filled once: a start leaves it alone, and so does a second fill.
        FolderRepairs again;
        ASSERT_TRUE(prepareDataFolder(f.station(), f.shipped(), why, &again, fill)) << why;
        EXPECT_EQ(again.shippedFiles, 0);
        EXPECT_TRUE(again.madeFolders.empty());
    }
}

// The operator's files, in whatever case, and links stay as they are; only what is lacking is
// added, into the folders the station already has.
TEST(ShippedFill, NothingTheFolderHasIsReplaced) {
    Shipped f;
    f.write("station/maps/world.map", "mine");
    f.write("station/restore.tnc", "my settings");
    f.write("station/README", "a file, not the folder");
    f.write("elsewhere/target", "outside");
    fs::create_symlink(f.root / "elsewhere/target", f.station() / "MAPLIST.ZLT");
    fs::create_symlink(f.root / "elsewhere/missing", f.station() / "maps/BAY.MAP");
    FolderRepairs r;
    std::string why;
    ASSERT_TRUE(prepareDataFolder(f.station(), f.shipped(), why, &r, ShippedFill::EveryMissingFile))
        << why;
    EXPECT_EQ(r.shippedFiles, 0);
    EXPECT_EQ(f.read("station/maps/world.map"), "mine");
    EXPECT_EQ(f.read("station/restore.tnc"), "my settings");
    EXPECT_EQ(f.read("station/README"), "a file, not the folder");
    EXPECT_EQ(f.read("elsewhere/target"), "outside");
    EXPECT_FALSE(fs::exists(f.root / "elsewhere/missing"));
    EXPECT_TRUE(fs::is_symlink(f.station() / "maps/BAY.MAP"));
    EXPECT_FALSE(fs::exists(f.station() / "MAPS"));

    // A file deleted from a filled folder comes back on asking for it, not at a start.
    fs::remove(f.station() / "restore.tnc");
    ASSERT_TRUE(prepareDataFolder(f.station(), f.shipped(), why, &r)) << why;
    EXPECT_FALSE(fs::exists(f.station() / "RESTORE.TNC"));
    ASSERT_TRUE(prepareDataFolder(f.station(), f.shipped(), why, &r, ShippedFill::EveryMissingFile))
        << why;
    EXPECT_EQ(r.shippedFiles, 1);
    EXPECT_EQ(f.read("station/RESTORE.TNC"), "shipped RESTORE.TNC");
}

TEST(ShippedFill, AFolderLeftUnfilledIsSaid) {
    Shipped f;
    FolderRepairs r;
    std::string why;
    ASSERT_TRUE(prepareDataFolder(f.station(), f.root / "none", why, &r)) << why;
    EXPECT_TRUE(r.noShippedData);
    EXPECT_EQ(r.shippedFiles, 0);
    // The subfolders are made all the same, so the station can save.
    for (const char* sub : kStationSubfolders) EXPECT_TRUE(fs::is_directory(f.station() / sub));
}

}  // namespace
}  // namespace zolt::platform
