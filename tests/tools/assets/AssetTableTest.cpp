/*
 * Checks the table of files the game needs for mistakes that would otherwise appear only when a
 * file is looked up. It tests that names are unique and node paths parse, that pictures whose
 * names are built from numbers are present over their whole range, and that certain studio files
 * list the expected tracks and nodes. Two small lookups search the table by name for the other
 * tests. The last test covers how a name is turned into its path in the pack.
 */
#include "tools/assets/AssetTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "tools/assets/NodePath.h"

namespace {

using assets::gameAssetTable;

bool hasPicture(const std::string& name) {
    const auto& pictures = gameAssetTable().pictures;
    return std::any_of(pictures.begin(), pictures.end(),
                       [&](const assets::FileNeed& need) { return need.name == name; });
}

// Gives null when the file is not listed. The pointer goes into the table's own list, so it relies
// on that table outliving the call.
const assets::StudioNeed* studio(const std::string& file) {
    for (const auto& need : gameAssetTable().studioFiles) {
        if (need.file == file) {
            return &need;
        }
    }
    return nullptr;
}

TEST(AssetTable, EveryNameIsListedOnceAndEveryNodePathParses) {
    const auto& table = gameAssetTable();
    // One set serves the studio files and the five other lists, so a name used in two different
    // kinds fails as well.
    std::set<std::string> names;
    for (const auto& need : table.studioFiles) {
        // insert reports false in second when the name was already there, which makes it both the
        // check and the record.
        EXPECT_TRUE(names.insert(need.file).second) << need.file;
        // Begun afresh for each file: two files may use the same node path, but one file may not
        // list it twice.
        std::set<std::string> paths;
        for (const auto& node : need.nodes) {
            std::vector<assets::NodePath::Step> steps;
            EXPECT_TRUE(assets::NodePath::parse(node.path, &steps))
                << need.file << " " << node.path;
            EXPECT_TRUE(paths.insert(node.path).second) << need.file << " " << node.path;
        }
    }
    for (const auto* list :
         {&table.pictures, &table.particles, &table.fonts, &table.languages, &table.sounds}) {
        for (const auto& need : *list) {
            EXPECT_TRUE(names.insert(need.name).second) << need.name;
        }
    }
}

TEST(AssetTable, ComputedPicturesCoverEveryValue) {
    // Each of the 4 shapes needs 8 glaze pictures and 5 looks, 52 names in all. Shape 3 with glaze
    // 5, for example, gives "dount/JQ/ZScaozuo/3/2/jiang_5.png".
    for (int shape = 1; shape <= 4; ++shape) {
        for (int glaze = 1; glaze <= 8; ++glaze) {
            EXPECT_TRUE(hasPicture("dount/JQ/ZScaozuo/" + std::to_string(shape) + "/2/jiang_" +
                                   std::to_string(glaze) + ".png"));
        }
        for (int look = 1; look <= 5; ++look) {
            EXPECT_TRUE(hasPicture("dount/JQ/YZcaozuo/youzhacao/pingfangyouzha" +
                                   std::to_string(shape) + "_" + std::to_string(look) + ".png"));
        }
    }
    // Closed lids are padded to two digits; the other box pictures never are.
    EXPECT_TRUE(hasPicture("dount/BZ/hezi/gaizi_01.png"));
    EXPECT_TRUE(hasPicture("dount/BZ/hezi/gaizi_09.png"));
    EXPECT_TRUE(hasPicture("dount/BZ/hezi/gaizi_10.png"));
    // The unpadded form must be absent, so that a name built without the leading zero is not
    // hidden by a second entry.
    EXPECT_FALSE(hasPicture("dount/BZ/hezi/gaizi_1.png"));
    EXPECT_TRUE(hasPicture("dount/BZ/hezi/hezi_1.png"));
    EXPECT_TRUE(hasPicture("dount/JQ/ZScaozuo/zhuangshicailiao_6.png"));
    // Checking one past the end pins the range: 6 is the last picture of this kind.
    EXPECT_FALSE(hasPicture("dount/JQ/ZScaozuo/zhuangshicailiao_7.png"));
    EXPECT_TRUE(hasPicture("moregames/7.png"));
}

TEST(AssetTable, TransitionsMoveTheirRingAndDecorationPotsAreTaggedOneToEight) {
    for (const char* file : {"jiqi_animate_1_2.csb", "jiqi_animate_2_3.csb", "jiqi_animate_3_4.csb",
                             "jiqi_animate_4_5_1.csb", "jiqi_animate_4_5_2.csb"}) {
        const auto* need = studio(file);
        ASSERT_NE(need, nullptr) << file;
        // This has to stop the test on failure, because the next line reads the first track.
        ASSERT_EQ(need->tracks.size(), 1u) << file;
        EXPECT_EQ(need->tracks[0].path, "tiantianquan");
    }
    const auto* station = studio("jiqi_zhuangshi.csb");
    ASSERT_NE(station, nullptr);
    int pots = 0;
    for (const auto& node : station->nodes) {
        // Counts the nodes whose path begins with this prefix, whatever follows the "#".
        pots += node.path.rfind("jiang/jiang#", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(pots, 8);
    for (int id = 1; id <= 12; ++id) {
        EXPECT_NE(studio("jiesuo_animate_" + std::to_string(id) + ".csb"), nullptr);
    }
}

TEST(AssetTable, BareNamesGoToTheSearchFolderOfTheirKind) {
    // A name without a folder gets the one of its kind, so the same call gives "sound/" or
    // "particle/" depending on the kind. A name that already has a folder, like the last one here,
    // is left as it is.
    EXPECT_EQ(assets::packPath("click_btn.mp3", assets::FileKind::Sound), "sound/click_btn.mp3");
    EXPECT_EQ(assets::packPath("qi.plist", assets::FileKind::Particle), "particle/qi.plist");
    EXPECT_EQ(assets::packPath("kc.csb", assets::FileKind::Studio), "common/kc.csb");
    EXPECT_EQ(assets::packPath("apps/apps_shu.csb", assets::FileKind::Studio), "apps/apps_shu.csb");
}

}  // namespace
