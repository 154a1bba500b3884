#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/json/JsonDocument.h"
#include "engine/math/Size.h"
#include "engine/studio/StudioNodeType.h"

namespace engine {

class Action;
class Node;
struct StudioFile;

// Loads the project's studio scene files (".csb": JSON text, see docs/studio-format.md) into
// node trees and makes their timeline actions. Files are found through the FileUtils search
// paths, read and checked once and then kept parsed in a cache under the name asked for, so
// later loads of the same name build the tree without touching the disk (call `clearCache()`
// after changing the search paths).
//
// Node types are made by registered factories: "node" and "sprite" are built in; other types
// ("label", "bmfont", "loadingbar", "particle") are registered by the modules that make those
// nodes. A type that no factory makes loads as a plain node (with its children), logged once
// per file.
class StudioLoader {
  public:
    StudioLoader() = delete;

    // A fresh, autoreleased node tree of `file`, attached nowhere, its root marked with the file
    // (Node::getSourceFile). A missing or malformed file gives an empty plain node (marked too)
    // and one log line. Never null.
    static Node* load(const std::string& file);
    // The timeline of `file` as an autoreleased action that plays from frame 0, once or looping;
    // run it on a root loaded from the same file. A file without timeline (or a bad file) gives
    // an empty timeline of length 0. Never null.
    static Action* createTimeline(const std::string& file, bool loop);
    // The canvas size the file was laid out on (680 × 1024 when it says none or is bad).
    static Size getDesignSize(const std::string& file);
    // The names of the pictures the nodes of `files` draw and their timelines switch to, each
    // once, in the order first met, found without making nodes: what a decode-ahead needs
    // before a screen made of these files is built. The files are read and kept parsed as by
    // load(), so a build soon after reuses them; a missing or bad file adds nothing (and logs as
    // load() does). Nodes of a type without a picture lister add nothing.
    static std::vector<std::string> listPictures(const std::vector<std::string>& files);

    // Reads and parses `files` ahead on a worker, so that their first load (or listing) does not
    // read or parse them on the frame loop: what the worker has parsed is checked and kept as by
    // a load, at most kAheadFilesPerFrame files a frame (a frame hook of the frame driver). A file
    // kept already is not read again; one found nowhere, or one the worker cannot read or parse,
    // is left to its load, which reads it as ever and logs why. A load of a file the worker is
    // parsing now waits for it; one still queued is taken back and read by the load. Files are
    // matched by the full path their name has when they are given and when they are loaded. The
    // trees built are the same.
    static void parseAhead(const std::vector<std::string>& files);
    // Keeps at most `budget` files the worker has parsed; returns how many were kept.
    static size_t keepParsedAhead(size_t budget = kAheadFilesPerFrame);
    // Files given to parseAhead() and not kept or dropped yet.
    static size_t aheadCount();
    // Blocks until the worker has nothing queued or in flight: for tests, never the frame loop.
    static void waitAheadIdle();
    static constexpr size_t kAheadFilesPerFrame = 2;
    static constexpr const char* kAheadHookKey = "engine.studioAhead";

    // Makes `factory` the maker of nodes of `type` (replacing an earlier one).
    static void registerNodeType(const std::string& type, StudioNodeType nodeType);
    static bool isNodeTypeRegistered(const std::string& type);
    // Back to the built-in types only: for tests.
    static void resetNodeTypes();
    // Forgets every parsed file, and those being parsed ahead (the next load reads the disk again).
    static void clearCache();
    // Number of parsed files in the cache.
    static size_t cachedFileCount();
    // Whether `file` is parsed in the cache (its next load reads nothing).
    static bool isCached(const std::string& file);
    // Forgets every parsed file that nothing outside the cache holds (a timeline still playing
    // keeps its own data); returns how many were dropped.
    static size_t purgeUnused();
    // Makes the frame driver's purge of cached data (Director::purgeCachedData) call
    // purgeUnused(), as the screen changes behind the loading view do.
    static void installPurgeHook();
    static constexpr const char* kPurgeHookKey = "engine.studioCache";

  private:
    static std::shared_ptr<const StudioFile> getFile(const std::string& file);
    // Checks the parsed text of `file` (logging its faults once) and keeps it in the cache; null
    // for a text the loader refuses.
    static std::shared_ptr<const StudioFile> keep(const std::string& file, std::string path,
                                                  JsonDocument document);
};

}  // namespace engine
