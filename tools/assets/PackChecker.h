// Checks an asset pack against an asset table: every studio file exists, is a studio document and
// holds the node paths, tags, types and timeline tracks the game needs; every picture, particle,
// font, language file and sound exists and looks like what it claims to be; every file a studio
// file, particle or font names exists too.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "tools/assets/AssetTable.h"

namespace assets {

class PackChecker {
  public:
    // One fault: the file it is about (as the game names it) and what is wrong.
    struct Problem {
        std::string file;
        std::string what;
    };

    PackChecker(std::filesystem::path root, const AssetTable& table);
    PackChecker(const PackChecker&) = delete;
    PackChecker& operator=(const PackChecker&) = delete;

    // Also reports every file of the pack that neither the table nor a file of the pack names.
    void setStrict(bool strict) { strict_ = strict; }

    // Runs every check; the problems come in table order, grouped by file.
    std::vector<Problem> check();

    // Number of distinct files looked at by the last check().
    size_t filesChecked() const { return named_.size(); }

  private:
    static constexpr size_t kHeadBytes = 16;
    static constexpr int kMaxDepth = 128;  // the studio loader's cut-off of a tree
    static constexpr int kMaxFolderDepth = 32;

    // Lists every regular file of the pack (a link to one counts) once, for resolve().
    void indexPack();
    // Finds name through the search folders (and first in folder, when given); empty when it is
    // not there or when the name could leave the pack (absolute, "..", backslash).
    std::optional<std::filesystem::path> resolve(const std::string& name,
                                                 const std::string& folder = "");
    std::optional<std::string> read(const std::filesystem::path& path) const;
    // The first `limit` bytes at most: enough to tell a picture or a sound by its signature.
    std::optional<std::string> read(const std::filesystem::path& path, size_t limit) const;
    void report(const std::string& file, const std::string& what);
    // Reports `file` when the game would refuse it unread for its size
    // (engine/files/AssetLimits.h).
    bool tooLarge(const std::string& file, const std::filesystem::path& path, size_t limit);

    void checkStudio(const StudioNeed& need);
    void checkNodeFiles(const std::string& file, const nlohmann::json& node,
                        const std::string& path, int depth);
    void checkPicture(const std::string& owner, const std::string& name, const std::string& folder);
    void checkParticle(const std::string& owner, const std::string& name);
    void checkFont(const std::string& owner, const std::string& name);
    void checkLanguage(const std::string& name);
    void checkSound(const std::string& name);
    void checkExtras();

    std::filesystem::path root_;
    const AssetTable& table_;
    bool strict_ = false;
    std::vector<Problem> problems_;
    std::unordered_set<std::string> files_;  // pack-relative paths of every file of the pack
    std::set<std::string> named_;            // pack-relative paths of the files named so far
    std::set<std::string> checked_;          // names (with kind) already checked once
};

}  // namespace assets
