/*
 * Sorts studio files into contact sheets by how their names begin. sheetGroups asks sheetGroupOf
 * about each table entry for every name in kGroupOrder, so the tests in one decide membership and
 * the list decides the order of the sheets. The first matching test wins, which makes the order of
 * the tests part of the result. sheetPlacedOrigin works apart from this, by exact file name.
 */
#include "tools/assets/SheetGroups.h"

#include <string_view>

namespace assets {

namespace {

bool startsWith(std::string_view text, std::string_view prefix) {
    // substr stops at the end of the text, so a name shorter than the prefix just compares
    // unequal.
    return text.substr(0, prefix.size()) == prefix;
}
bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// Must hold every name sheetGroupOf can return; files of a group absent here would land on no
// sheet.
const char* const kGroupOrder[] = {
    "front-screens", "machine-stations", "transitions", "packaging-and-show",
    "achievements",  "privacy",          "promotion",   "misc"};

}  // namespace

std::string sheetGroupOf(const std::string& file) {
    // Moving pieces, pouring and topping animations first: they share the station prefixes.
    if (startsWith(file, "jiqi_animate_") ||
        (startsWith(file, "jiqi_hemian_") && contains(file, "_animate.csb")) ||
        startsWith(file, "jiqi_zhuangshi_cailiao_"))
        return "transitions";
    // Takes the jiqi names the test above leaves; placed first, it would claim the transitions
    // too.
    if (startsWith(file, "jiqi"))
        return "machine-stations";
    if (startsWith(file, "kc") || startsWith(file, "xz") || startsWith(file, "rateus/") ||
        startsWith(file, "pingfen_res/") || startsWith(file, "kefu/"))
        return "front-screens";
    if (startsWith(file, "baozhuang") || startsWith(file, "chi_") || file == "chi.csb")
        return "packaging-and-show";
    if (startsWith(file, "chengjiu") || startsWith(file, "jiesuo_"))
        return "achievements";
    if (startsWith(file, "yinsi"))
        return "privacy";
    if (startsWith(file, "apps/") || startsWith(file, "moregames/"))
        return "promotion";
    return "misc";
}

// Leaves x and y untouched when it returns false; both must be valid pointers when a name matches.
bool sheetPlacedOrigin(const std::string& file, float* x, float* y) {
    struct Placed {
        const char* file;
        float x;
        float y;
    };
    // A list page hangs below its origin from the left edge; the others are centred on it.
    static const Placed kPlaced[] = {{"pingfen_res/PingFen_node.csb", 340, 512},
                                     {"chengjiu_paopao.csb", 340, 512},
                                     {"apps/apps_1ceng_shu.csb", 0, 640},
                                     {"apps/add_more_anim_node.csb", 340, 512},
                                     {"moregames/moregames_btn.csb", 340, 512}};
    for (const Placed& placed : kPlaced) {
        if (file == placed.file) {
            *x = placed.x;
            *y = placed.y;
            return true;
        }
    }
    return false;
}

// The groups hold pointers into table.studioFiles, so the table must outlive them and that list
// must not change meanwhile.
std::vector<SheetGroup> sheetGroups(const AssetTable& table) {
    std::vector<SheetGroup> groups;
    for (const char* name : kGroupOrder) {
        SheetGroup group;
        group.name = name;
        for (const StudioNeed& need : table.studioFiles) {
            if (sheetGroupOf(need.file) == group.name)
                group.files.push_back(&need);
        }
        if (!group.files.empty())
            groups.push_back(std::move(group));
    }
    return groups;
}

}  // namespace assets
