// The asset table: every studio file, picture, particle, font, language file and sound that the
// game names, with the node paths and tags it looks up in each studio file. The generator of the
// placeholder pack draws exactly these entries, and donut-assets-check holds any pack against them,
// so this file is also the list to work from when real art replaces the placeholders.
#pragma once

#include <string>
#include <vector>

namespace assets {

// The node types of the studio format (docs/studio-format.md); Any accepts every type.
enum class NodeType { Any, Node, Sprite, Label, BmFont, LoadingBar, Particle };

// Spelling of a node type in studio files ("sprite", ...); "any" for NodeType::Any.
const char* nodeTypeName(NodeType type);

// One node the game finds in a studio file.
struct NodeNeed {
    std::string path;               // studio node path, "zhuangshi/jiang#3"
    NodeType type = NodeType::Any;  // the type the game relies on
    int minChildren = 0;            // children the game expects under it (markers, bite targets)
    std::string role;               // what the game does with it
};

// One timeline track the game relies on: the node at path must be animated in property.
struct TrackNeed {
    std::string path;
    std::string property = "position";
};

// One studio file and what the game needs from it.
struct StudioNeed {
    std::string file;               // the name the game loads, "jiqi.csb"
    std::string use;                // who loads it and how it is placed
    bool timeline = false;          // the game plays its timeline (needs at least one track)
    std::vector<TrackNeed> tracks;  // tracks that must exist and change their value
    std::vector<NodeNeed> nodes;
};

// A picture, particle, font, language file or sound the game names, with its role.
struct FileNeed {
    std::string name;  // the name the game uses, looked up through the search folders
    std::string role;
};

struct AssetTable {
    std::vector<StudioNeed> studioFiles;
    std::vector<FileNeed> pictures;   // ".png"
    std::vector<FileNeed> particles;  // ".plist", particle-designer gravity mode
    std::vector<FileNeed> fonts;      // ".fnt", BMFont text format
    std::vector<FileNeed> languages;  // "language/language_<name>.xml"
    std::vector<FileNeed> sounds;     // ".mp3"
};

// The table of the game.
const AssetTable& gameAssetTable();

// The folders a name is looked up in, in order: the pack's root, then the search folders the game
// adds at start ("common/", "sound/", "particle/").
const std::vector<std::string>& searchFolders();

// Where the generated pack stores a name of the given kind: names with a folder as they stand;
// bare sounds in "sound/", bare particles in "particle/", every other bare name in "common/".
enum class FileKind { Studio, Picture, Particle, Font, Language, Sound };
std::string packPath(const std::string& name, FileKind kind);

}  // namespace assets
