// The contact sheets of the placeholder pack: the studio files of the asset table grouped by the
// part of the game that shows them, one sheet a group.
#pragma once

#include <string>
#include <vector>

#include "tools/assets/AssetTable.h"

namespace assets {

struct SheetGroup {
    std::string name;                      // file name of its sheet without ".png": "transitions"
    std::vector<const StudioNeed*> files;  // in the order of the table
};

// Every group with at least one file, in a fixed order (front screens, machine stations,
// transitions, packaging and show, achievements, privacy, promotion, misc); each studio file of
// `table` is in exactly one of them.
std::vector<SheetGroup> sheetGroups(const AssetTable& table);

// The name of the group that shows `file` ("misc" for a file no other group claims).
std::string sheetGroupOf(const std::string& file);

// For the files the game places by their origin rather than as a canvas (a prompt put at the
// centre, a bubble, one page of a list, buttons beside others): true, with the point of the
// 680 × 1024 canvas where their cells show the origin, in design units from the bottom left.
bool sheetPlacedOrigin(const std::string& file, float* x, float* y);

}  // namespace assets
