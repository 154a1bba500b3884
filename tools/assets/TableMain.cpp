// donut-assets-table OUT.json: writes the game's asset table as JSON for the pack generator, with
// the place in the generated pack of every entry.
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tools/assets/AssetTable.h"

namespace {

using nlohmann::json;

// Turns one plain list of the table into a JSON array. The kind is passed in because packPath
// needs it along with the name.
json files(const std::vector<assets::FileNeed>& needs, assets::FileKind kind) {
    // Starts as an explicit array so that an empty list is written as [] and not as null.
    json out = json::array();
    for (const auto& need : needs) {
        out.push_back({{"name", need.name},
                       {"packPath", assets::packPath(need.name, kind)},
                       {"role", need.role}});
    }
    return out;
}

// Studio files are built here by hand because they carry nodes and tracks; the other lists share
// files().
json tableAsJson(const assets::AssetTable& table) {
    json studio = json::array();
    for (const auto& need : table.studioFiles) {
        json nodes = json::array();
        for (const auto& node : need.nodes) {
            nodes.push_back({{"path", node.path},
                             {"type", assets::nodeTypeName(node.type)},
                             {"minChildren", node.minChildren},
                             {"role", node.role}});
        }
        json tracks = json::array();
        for (const auto& track : need.tracks) {
            tracks.push_back({{"path", track.path}, {"property", track.property}});
        }
        studio.push_back({{"name", need.file},
                          {"packPath", assets::packPath(need.file, assets::FileKind::Studio)},
                          {"use", need.use},
                          {"timeline", need.timeline},
                          {"tracks", tracks},
                          {"nodes", nodes}});
    }
    // Each inner pair begins with a string, so the JSON library makes this an object keyed by
    // those strings.
    return {{"searchFolders", assets::searchFolders()},
            {"studioFiles", studio},
            {"pictures", files(table.pictures, assets::FileKind::Picture)},
            {"particles", files(table.particles, assets::FileKind::Particle)},
            {"fonts", files(table.fonts, assets::FileKind::Font)},
            {"languages", files(table.languages, assets::FileKind::Language)},
            {"sounds", files(table.sounds, assets::FileKind::Sound)}};
}

}  // namespace

int main(int argc, char** argv) {
    // The count is tested first, so argv[1] is read only when it exists. A leading dash is
    // refused, which keeps a mistyped option from becoming a file name.
    if (argc != 2 || std::string(argv[1]).empty() || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: donut-assets-table OUT.json\n");
        return 2;
    }
    // The whole text is built before the file is touched, since it is needed for the comparison
    // below.
    const std::string text = tableAsJson(assets::gameAssetTable()).dump(1) + "\n";
    // Rewrite only on change, so that the pack is not regenerated for nothing.
    {
        // Binary mode here and in the write below keeps the bytes comparable. The block closes
        // this stream before the same path is opened for writing.
        std::ifstream in(argv[1], std::ios::binary);
        std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // When the file could not be opened, the stream is in a failed state and the program goes
        // on to write it.
        if (in && old == text) {
            return 0;
        }
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << text;
    // Catches a failed open as well: the stream is then already in error and the write leaves it
    // so.
    if (!out) {
        std::fprintf(stderr, "donut-assets-table: cannot write \"%s\"\n", argv[1]);
        return 1;
    }
    return 0;
}
