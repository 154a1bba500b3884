// The asset folder is checked before the game starts: one message for a folder without the
// game's files.
#include <gtest/gtest.h>

#include <string>

#include "app/donut/AssetCheck.h"
#include "tests/support/TempFolder.h"

namespace {

// The error text is streamed into the assertion, so a failure shows what the check complained
// about.
TEST(AssetCheck, TheGeneratedPackPasses) {
    std::string error;
    EXPECT_TRUE(donut::checkGameAssets(DONUT_ASSETS, &error)) << error;
}

// One file lies at its full path from the root, while kc.csb and xz.csb lie in two different
// subfolders. One letter of content is enough for the check to pass.
TEST(AssetCheck, FilesAreFoundInTheRootOrItsSearchFolders) {
    testsupport::TempFolder dir;
    dir.write("yinsizhengce_res/yinsi_view_shu.csb", "x");
    dir.write("common/logo.png", "x");
    dir.write("particle/kc.csb", "x");
    dir.write("sound/xz.csb", "x");
    std::string error;
    EXPECT_TRUE(donut::checkGameAssets(dir.path(), &error)) << error;
}

TEST(AssetCheck, AFolderWithoutTheGamesFilesGivesOneClearError) {
    testsupport::TempFolder dir;
    dir.write("common/logo.png", "x");
    dir.write("other/kc.csb", "x");   // not a search folder
    dir.write("xz.csb/inside", "x");  // a folder, not the file
    const std::string file = dir.write("plain.txt", "x");
    struct Case {
        std::string root;
        std::string error;
    };
    // The cases are an existing folder with files lacking, a path where nothing was created, and a
    // plain file given as the folder.
    const Case cases[] = {
        {dir.path(), "the asset folder \"" + dir.path() +
                         "\" lacks the game's files (\"yinsizhengce_res/yinsi_view_shu.csb\", "
                         "\"kc.csb\", \"xz.csb\"); give --assets the folder the build generates, "
                         "build/<preset>/assets"},
        {dir.file("none"), "the asset folder \"" + dir.file("none") + "\" does not exist"},
        {file, "the asset folder \"" + file + "\" is not a folder"},
    };
    for (const Case& c : cases) {
        // The string is new for each case, so a message left from the previous one cannot satisfy
        // the comparison.
        std::string error;
        EXPECT_FALSE(donut::checkGameAssets(c.root, &error));
        // The whole message is compared, so a change to its wording must be made here as well.
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
