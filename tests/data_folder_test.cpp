#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/dataFolder.h"
#include "show/assets.h"
#include "testSupport.h"

namespace fs = std::filesystem;

// --data and MORLET4_DATA are taken as they are; the other places only when they hold a
// picture, the first such one winning.
TEST(DataFolder, TheFirstPlaceThatIsNamedOrHoldsPicturesWins) {
    TempFolder dir;
    for (const char* folder : {"full", "picture", "empty"}) fs::create_directory(dir / folder);
    for (const PictureAsset& picture : pictureAssets) std::ofstream(dir / "full/" + picture.file) << "x";
    std::ofstream(dir / "picture/" + pictureAssets[7].file) << "x";  // one picture is enough
    std::ofstream(dir / "empty/" + std::string(musicFile)) << "x";  // the music alone is not
    const std::string full = dir / "full", picture = dir / "picture", empty = dir / "empty",
                      missing = dir / "missing";
    struct Case {
        const char* name;
        DataPlaces places;
        std::string folder;
        bool holdsPictures;
        std::vector<std::string> looked;
    };
    const Case cases[] = {
        {"--data first, even empty", {empty, full, full, full, full}, empty, false, {empty}},
        {"then MORLET4_DATA", {"", missing, full, full, full}, missing, false, {missing}},
        {"the installed folder", {"", "", picture, full, full}, picture, true, {picture}},
        {"past an empty install to the build's", {"", "", empty, full, picture}, full, true, {empty, full}},
        {"outside its build tree", {"", "", missing, "", picture}, picture, true, {missing, picture}},
        {"nothing anywhere", {"", "", missing, empty, empty}, empty, false, {missing, empty, empty}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DataChoice choice = chooseDataFolder(c.places);
        EXPECT_EQ(choice.folder, c.folder);
        EXPECT_EQ(choice.holdsPictures, c.holdsPictures);
        EXPECT_EQ(choice.looked, c.looked);
    }
}

// The program as a user starts it, from anywhere: a folder that is not the source tree
// gives the same frames; --data beats MORLET4_DATA, which beats every other place; a folder
// without pictures is one line, not a warning per picture, and --help names the folder.
TEST(DataFolder, TheProgramFindsItsDataFromAnywhere) {
    TempFolder dir;
    fs::create_directory(dir / "empty");
    const std::string record = std::string(MORLET4_BINARY) + " --record " + dir / "run.frames" + " --fps 10 --max-frames 40";
    ASSERT_EQ(shell(record).status, 0);
    const std::string fromSource = readFile(dir / "run.frames");
    const std::string data = MORLET4_SOURCE_DIR "/data";

    struct Case {
        const char* name;
        std::string command;
        std::string says;  // the one line on stderr, "" for none
        bool sameFrames;
    };
    const std::string elsewhere = "cd " + dir.path + " && ";
    const std::string emptyEnvironment = "MORLET4_DATA=" + dir / "empty" + " ";
    const Case cases[] = {
#ifdef MORLET4_BUILD_DATA
        {"from another folder", elsewhere + record, "", true},
#endif
        {"MORLET4_DATA", elsewhere + emptyEnvironment + record,
         "morlet4: warning: none of the show's pictures is in " + dir / "empty" + " (from MORLET4_DATA)", false},
        {"--data beats MORLET4_DATA", elsewhere + emptyEnvironment + record + " --data " + data, "", true},
        {"--data without pictures", record + " --data " + dir / "missing",
         "morlet4: warning: none of the show's pictures is in " + dir / "missing" + " (given with --data)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandResult r = shell(c.command);
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(r.out, c.says.empty() ? "" : c.says + "; they stay blank\n");
        EXPECT_EQ(readFile(dir / "run.frames") == fromSource, c.sameFrames);
    }

    const CommandResult help = shell(emptyEnvironment + MORLET4_BINARY + " --help");
    EXPECT_NE(help.out.find("\nIn use: " + dir / "empty" + " (from MORLET4_DATA), which holds none of them\n"),
              std::string::npos) << help.out;
}
