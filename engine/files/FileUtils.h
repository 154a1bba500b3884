#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// Finding and reading the game's files. Asset names ("dount/JQ/x.png", "language/x.xml") are
// resolved through the search paths in order: the first path under which the name is a regular
// file wins. The search paths start as one empty path (the asset root itself); paths that are
// not absolute are taken relative to the asset root. An absolute name is used as it stands.
//
// A name once found is remembered with its full path until the asset root or the search paths
// change, so that the pictures of a screen's nodes are not looked up on the disk again every time
// a node is made (a remembered file removed later fails at its read, with that read's log line).
// Names found nowhere and absolute names are looked up every time.
//
// The writable folder is where the game may write its own files (the settings file,
// screenshots); the window program sets it from its data folder.
class FileUtils {
  public:
    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

    static FileUtils* getInstance();
    // Restores the defaults (asset root ".", search paths {""}, writable folder ""): for tests.
    void reset();

    // The folder that holds the assets ("." by default).
    void setAssetRoot(const std::string& folder);
    const std::string& getAssetRoot() const { return assetRoot_; }

    // Appends `path` after the existing search paths (a path already present is not added
    // twice).
    void addSearchPath(const std::string& path);
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // The full path of the first regular file that `name` resolves to, or "" when none does.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

    // What became of a read.
    enum class ReadStatus { Read, NotFound, NotAFile, TooLarge, Unreadable };

    // Reads the whole file that `name` resolves to into `out`. A missing or unreadable file
    // (or one larger than `maxBytes`) gives false, an empty `out` and one log line.
    bool getContents(const std::string& name, std::string* out,
                     size_t maxBytes = kDefaultMaxFileBytes) const;
    // Reads the file at exactly `path` (no search), with the same rules and log line.
    static bool readFile(const std::string& path, std::string* out,
                         size_t maxBytes = kDefaultMaxFileBytes);
    // The same without a log line: `why` (when given) says in a few words what went wrong. The
    // file is opened without blocking and read only when it is a regular file of at most
    // `maxBytes` (a named pipe, a device or a folder gives NotAFile and is never read from).
    static ReadStatus readFileQuietly(const std::string& path, std::string* out, size_t maxBytes,
                                      std::string* why = nullptr);
    static ReadStatus readFileQuietly(const std::string& path, std::vector<uint8_t>* out,
                                      size_t maxBytes, std::string* why = nullptr);
    // Checks, without reading, that `path` is a regular file of at most `maxBytes` (for files that
    // a library opens by name itself: fonts, sounds).
    static ReadStatus checkFile(const std::string& path, size_t maxBytes,
                                std::string* why = nullptr);
    // The same, returning the text ("" on failure).
    std::string getStringFromFile(const std::string& name) const;

    // The folder the game may write to, with a trailing "/" ("" means the working folder).
    std::string getWritablePath() const;
    void setWritablePath(const std::string& folder) { writablePath_ = folder; }

    // Reads an asset file larger than this only when asked with a larger limit (bytes).
    static constexpr size_t kDefaultMaxFileBytes = 64u << 20;
    // Names remembered with their full paths at most (the asset pack holds a few hundred files);
    // past it the memory starts again from none.
    static constexpr size_t kMaxFoundNames = 4096;
    // Names remembered now.
    size_t foundNameCount() const;

  private:
    FileUtils() = default;
    void forgetFoundNames();

    std::string assetRoot_ = ".";
    std::vector<std::string> searchPaths_{""};
    std::string writablePath_;
    // Name → full path of the names found since the paths last changed. Lookups may come from
    // more than one thread.
    mutable std::mutex foundMutex_;
    mutable std::unordered_map<std::string, std::string> found_;
};

}  // namespace engine
