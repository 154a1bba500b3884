/*
 * Checks that each studio file is assigned to a sheet by its name and that the groups together
 * cover the game's table without gaps or repeats.
 */
#include "tools/assets/SheetGroups.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tools/assets/AssetTable.h"

namespace {

// Shared beginnings do not decide the group: "jiqi.csb" and "jiqi_title_animate.csb" go together,
// but "jiqi_animate_4_5_1.csb" goes elsewhere.
TEST(SheetGroups, FilesGoToTheSubsystemThatShowsThem) {
    const std::pair<const char*, const char*> cases[] = {
        {"kc.csb", "front-screens"},
        {"kefu/kefu_shu.csb", "front-screens"},
        {"jiqi.csb", "machine-stations"},
        {"jiqi_title_animate.csb", "machine-stations"},
        {"jiqi_animate_4_5_1.csb", "transitions"},
        {"jiqi_hemian_niunai_2_animate.csb", "transitions"},
        {"jiqi_zhuangshi_cailiao_2_animate.csb", "transitions"},
        {"chi_xiao_animate.csd.csb", "packaging-and-show"},
        {"chi.csb", "packaging-and-show"},
        {"jiesuo_animate_12.csb", "achievements"},
        {"yinsizhengce/yinsizhengce_shuping.csb", "privacy"},
        {"moregames/moregames_btn.csb", "promotion"},
        {"printscreen/printscreen.csb", "misc"},
    };
    for (const auto& [file, group] : cases)
        EXPECT_EQ(assets::sheetGroupOf(file), group) << file;
}

TEST(SheetGroups, EveryStudioFileOfTheGameIsOnExactlyOneSheet) {
    std::set<std::string> seen;
    size_t cells = 0;
    for (const assets::SheetGroup& group : assets::sheetGroups(assets::gameAssetTable())) {
        EXPECT_FALSE(group.files.empty()) << group.name;
        for (const assets::StudioNeed* need : group.files) {
            seen.insert(need->file);
            ++cells;
        }
    }
    // Both counts are needed: with one file listed twice and another left out, the cells would
    // still match the table, but `seen` would be one short.
    EXPECT_EQ(cells, assets::gameAssetTable().studioFiles.size());
    EXPECT_EQ(seen.size(), cells);
}

}  // namespace
