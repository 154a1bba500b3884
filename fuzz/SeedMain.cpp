// donut-fuzz-seeds OUTDIR ASSETS SCRIPTS: writes the seed corpus of every fuzz program into
// OUTDIR/<name>/: the local web service's answers (fetched from its routes on a loopback port of
// this process, as the game's tests run them, with and without its fault switches), files of the
// generated asset pack in ASSETS, the settings file as the settings store writes it, and the
// program's scripts in SCRIPTS. OUTDIR is emptied first.
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/settings/SettingsStore.h"
#include "tests/tools/service/RunningService.h"

namespace fs = std::filesystem;

namespace {

bool gFailed = false;

void write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) {
        std::fprintf(stderr, "donut-fuzz-seeds: cannot write %s\n", file.c_str());
        gFailed = true;
    }
}

// Copies the files under `from` whose names end in `suffix` (at most `limit` of them, of at most
// `maxBytes` each, in name order) into `to`.
void copyAssets(const fs::path& from, const std::string& suffix, const fs::path& to,
                size_t limit = 1000, uintmax_t maxBytes = 1u << 20) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0 &&
            entry.file_size() <= maxBytes)
            found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    if (found.size() > limit)
        found.resize(limit);
    if (found.empty()) {
        std::fprintf(stderr, "donut-fuzz-seeds: no %s file under %s\n", suffix.c_str(),
                     from.c_str());
        gFailed = true;
    }
    fs::create_directories(to);
    for (const fs::path& file : found) {
        std::string name = fs::relative(file, from).string();
        std::replace(name.begin(), name.end(), '/', '_');
        fs::copy_file(file, to / name, fs::copy_options::overwrite_existing);
    }
}

// The body of a GET to the service (empty, and the run failed, when no answer came).
std::string get(service::RunningService& running, const std::string& path) {
    httplib::Result result = running.get(path);
    if (!result) {
        std::fprintf(stderr, "donut-fuzz-seeds: GET %s failed\n", path.c_str());
        gFailed = true;
        return "";
    }
    return result->body;
}

void serviceAnswers(const fs::path& out) {
    const char* lists[] = {"/port/api/appList?type=1", "/port/api/appList?type=2",
                           "/port/api/appList?type=5"};
    const char* policy = "/port/api/protocal?p_type=1";
    {
        service::RunningService plain;
        int n = 1;
        for (const char* list : lists) {
            const std::string body = get(plain, list);
            write(out / "app_list" / ("list" + std::to_string(n) + ".json"), body);
            // What arrives of an answer cut off halfway.
            write(out / "app_list" / ("list" + std::to_string(n) + "-half.json"),
                  body.substr(0, body.size() / 2));
            ++n;
        }
        const std::string answer = get(plain, policy);
        write(out / "policy_answer" / "policy.json", answer);
        write(out / "policy_answer" / "policy-half.json", answer.substr(0, answer.size() / 2));
        write(out / "png" / "icon.png", get(plain, "/port/images/app_1.png"));
        write(out / "png" / "banner.png", get(plain, "/port/images/app_2_ac1.png"));
        write(out / "app_list" / "not-found.json", get(plain, "/port/api/appList?type=3"));
    }
    {
        service::ServiceOptions options;
        options.malformed = true;
        service::RunningService malformed(options);
        write(out / "app_list" / "malformed.json", get(malformed, lists[2]));
        write(out / "policy_answer" / "malformed.json", get(malformed, policy));
    }
    {
        service::ServiceOptions options;
        options.emptyLists = {5};
        options.policyWords = 150;
        options.nameLength = 200;
        service::RunningService content(options);
        write(out / "app_list" / "empty.json", get(content, lists[2]));
        write(out / "app_list" / "long-names.json", get(content, lists[0]));
        write(out / "policy_answer" / "long.json", get(content, policy));
    }
}

// The policy's HTML, as the policy answers carry it.
void policyTexts(const fs::path& out) {
    int n = 0;
    for (const char* answer : {"policy.json", "long.json"}) {
        std::ifstream in(out / "policy_answer" / answer, std::ios::binary);
        const std::string json((std::istreambuf_iterator<char>(in)), {});
        const nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
        if (parsed.is_discarded() || !parsed["data"]["p_content"].is_string()) {
            std::fprintf(stderr, "donut-fuzz-seeds: %s holds no policy\n", answer);
            gFailed = true;
            continue;
        }
        write(out / "policy_text" / ("policy" + std::to_string(++n) + ".html"),
              parsed["data"]["p_content"].get<std::string>());
    }
}

void settingsFiles(const fs::path& out) {
    const fs::path folder = out / "settings_file";
    fs::create_directories(folder);
    engine::SettingsStore store;
    store.open(folder.string());
    store.setBoolForKey("yinsi_agree", true);
    store.setBoolForKey("has_pingfen", false);
    store.setIntegerForKey("achievementNum", 37);
    store.setIntegerForKey("language", 2);
    store.close();
    write(folder / "empty.json", "{}");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: donut-fuzz-seeds OUTDIR ASSETS SCRIPTS\n");
        return 2;
    }
    const fs::path out = argv[1], assets = argv[2], scripts = argv[3];
    std::error_code ec;
    fs::remove_all(out, ec);
    fs::create_directories(out);

    serviceAnswers(out);
    policyTexts(out);
    settingsFiles(out);
    copyAssets(assets, ".plist", out / "property_list");
    copyAssets(assets, ".xml", out / "property_list");
    copyAssets(assets, ".csb", out / "studio_file");
    copyAssets(assets, ".fnt", out / "bitmap_font");
    copyAssets(assets, ".png", out / "png", 24, 4096);
    copyAssets(scripts, ".script", out / "script");
    return gFailed ? 1 : 0;
}
