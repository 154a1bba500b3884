// The asset pack is held against the game's asset table before the game starts: a pack that lacks
// a node, a studio file or a readable studio document ends the start with status 2 and a short
// list naming the file and what is missing, and the intact pack starts.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/donut/AssetCheck.h"
#include "tests/support/TempFolder.h"
#include "tools/assets/AssetTable.h"

namespace {

namespace fs = std::filesystem;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeAll(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The program started headless on the pack in `assets`, quitting at once; its exit status, its
// standard error in `err`.
int startOn(const testsupport::TempFolder& dir, const std::string& assets, std::string* err) {
    writeAll(dir.file("quit.script"), "quit\n");
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" +
                                std::string(DONUT_PROGRAM) + "' --headless --log-level error" +
                                " --assets '" + assets + "' --data-dir '" + dir.file("data") +
                                "' --script '" + dir.file("quit.script") + "' 2>'" +
                                dir.file("stderr.txt") + "' </dev/null >/dev/null";
    const int raw = std::system(command.c_str());
    *err = readAll(dir.file("stderr.txt"));
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// The error text is streamed into the assertion, so a failure shows what the check complained
// about.
TEST(AssetCheck, TheGeneratedPackPasses) {
    std::string error;
    EXPECT_TRUE(donut::checkGameAssets(DONUT_ASSETS, &error)) << error;
}

TEST(AssetCheck, WhatIsNoPackGivesOneBoundedMessage) {
    testsupport::TempFolder dir;
    dir.write("empty/readme.txt", "no assets here");
    const std::string file = dir.write("plain.txt", "x");
    std::string error;
    EXPECT_FALSE(donut::checkGameAssets(dir.file("none"), &error));
    EXPECT_EQ(error, "the asset folder \"" + dir.file("none") + "\" does not exist");
    EXPECT_FALSE(donut::checkGameAssets(file, &error));
    EXPECT_EQ(error, "the asset folder \"" + file + "\" is not a folder");

    // A folder without any of the game's files: every name of the table is missing, but the
    // message shows a few of them and counts the rest.
    const assets::AssetTable& table = assets::gameAssetTable();
    const size_t names = table.studioFiles.size() + table.pictures.size() + table.particles.size() +
                         table.fonts.size() + table.languages.size() + table.sounds.size();
    EXPECT_FALSE(donut::checkGameAssets(dir.file("empty"), &error));
    const std::vector<std::string> lines = linesOf(error);
    ASSERT_EQ(lines.size(), 9u) << error;
    EXPECT_EQ(lines[0], "the asset folder \"" + dir.file("empty") +
                            "\" lacks what the game needs (" + std::to_string(names) +
                            " problems in " + std::to_string(names) + " files):");
    EXPECT_EQ(lines[1], "  " + table.studioFiles[0].file + ": missing studio file");
    EXPECT_EQ(lines[7], "  ... and " + std::to_string(names - 6) + " more");
    EXPECT_EQ(lines[8], "donut-assets-check \"" + dir.file("empty") +
                            "\" lists every problem of the pack; the build generates a "
                            "complete one in build/<preset>/assets");
}

// One way of damaging a copy of the generated pack, and the line the start must print.
struct DamageCase {
    const char* fault;
    std::string file;                                // the studio file damaged
    std::function<std::string(std::string)> damage;  // its new text from the old one
    bool remove = false;                             // or the file is deleted
    std::string line;                                // the line of the report
};

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

TEST(AssetCheck, ADamagedPackEndsTheStartNamingTheFileAndNode) {
    testsupport::TempFolder dir;
    const std::string pack = dir.file("pack");
    fs::copy(DONUT_ASSETS, pack, fs::copy_options::recursive);
    const DamageCase cases[] = {
        {"a node the fryer turns is gone", "jiqi_youzha.csb",
         [](std::string text) {
             return replaced(text, "\"name\": \"kaiguan\"", "\"name\": \"kaiguan_old\"");
         },
         false, "  jiqi_youzha.csb: missing node \"kaiguan\""},
        {"a progress bar that is no loading bar", "jiqi_youzha.csb",
         [](std::string text) {
             return replaced(text, "\"type\": \"loadingbar\"", "\"type\": \"sprite\"");
         },
         false,
         "  jiqi_youzha.csb: node \"jindutiao/loading3\" is a \"sprite\", the game needs a "
         "\"loadingbar\""},
        {"an empty file", "jiqi_xingzhuang.csb", [](std::string) { return std::string(); }, false,
         "  jiqi_xingzhuang.csb: not a JSON studio document"},
        {"a file cut short", "jiqi_zhuangshi.csb",
         [](std::string text) { return text.substr(0, text.size() / 2); }, false,
         "  jiqi_zhuangshi.csb: not a JSON studio document"},
        {"an array instead of an object", "jiqi_duibi.csb",
         [](std::string text) { return "[" + text + "]"; }, false,
         "  jiqi_duibi.csb: not a JSON studio document"},
        {"a station file deleted", "jiqi_hemian.csb", nullptr, true,
         "  jiqi_hemian.csb: missing studio file"},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.fault);
        const std::string path = pack + "/" + assets::packPath(c.file, assets::FileKind::Studio);
        const std::string intact = readAll(path);
        ASSERT_FALSE(intact.empty()) << path;
        if (c.remove)
            fs::remove(path);
        else
            writeAll(path, c.damage(intact));
        std::string err;
        EXPECT_EQ(startOn(dir, pack, &err), 2) << err;
        const std::vector<std::string> lines = linesOf(err);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], "donut: the asset folder \"" + pack +
                                "\" lacks what the game needs (1 problem in 1 file):")
            << err;
        EXPECT_EQ(lines.size() > 1 ? lines[1] : "", c.line) << err;
        EXPECT_FALSE(fs::exists(dir.file("data"))) << "the game started far enough to keep data";
        writeAll(path, intact);
    }
    // Mended, the same copy starts.
    std::string err;
    EXPECT_EQ(startOn(dir, pack, &err), 0) << err;
}

}  // namespace
