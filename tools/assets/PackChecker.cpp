/*
 * Tests an asset pack by finding each name of the table in the pack's folders, reading the file,
 * looking for the marks of its format and following the names written inside it. All checks share
 * three records, which check clears at the start: the problems in the order found, the files that
 * some name led to, and the pictures, particles and fonts already handled. The search for extra
 * files relies on the second record and so must come last.
 */
#include "tools/assets/PackChecker.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <utility>

#include "tools/assets/NodePath.h"

namespace assets {

namespace {

using nlohmann::json;

// A particle file has to contain each of these keys; checkParticle looks for their presence and
// does not read their values.
const char* const kParticleKeys[] = {"maxParticles",
                                     "duration",
                                     "particleLifespan",
                                     "particleLifespanVariance",
                                     "angle",
                                     "angleVariance",
                                     "speed",
                                     "speedVariance",
                                     "gravityx",
                                     "gravityy",
                                     "sourcePositionVariancex",
                                     "sourcePositionVariancey",
                                     "startParticleSize",
                                     "startParticleSizeVariance",
                                     "finishParticleSize",
                                     "finishParticleSizeVariance",
                                     "startColorRed",
                                     "startColorGreen",
                                     "startColorBlue",
                                     "startColorAlpha",
                                     "finishColorRed",
                                     "finishColorGreen",
                                     "finishColorBlue",
                                     "finishColorAlpha",
                                     "rotationStart",
                                     "rotationEnd",
                                     "textureFileName",
                                     "blendFuncSource",
                                     "blendFuncDestination",
                                     "emitterType"};

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// A node whose type is absent or not a string counts as a plain "node".
std::string typeOf(const json& node) {
    const auto it = node.find("type");
    if (it == node.end() || !it->is_string()) {
        return "node";
    }
    return it->get<std::string>();
}

std::string joinTags(const std::vector<int>& tags) {
    std::string out;
    for (int tag : tags) {
        out += (out.empty() ? "" : ", ") + std::to_string(tag);
    }
    return out;
}

// A text shorter than the prefix compares as different, so empty and cut-off files need no test of
// their own.
bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool isPng(const std::string& bytes) {
    // These are the eight signature bytes at the start of every PNG file; nothing after them is
    // examined.
    return startsWith(bytes, "\x89PNG\r\n\x1a\n");
}

// A name that could reach outside the pack is never looked up.
bool isSafeName(const std::string& name) {
    // A leading slash would make the joined path absolute and drop the pack's root, and a
    // backslash separates folders on some platforms.
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos) {
        return false;
    }
    std::stringstream parts(name);
    std::string part;
    while (std::getline(parts, part, '/')) {
        // Only a whole part counts, so "a/../b" is refused and "a..b" is accepted.
        if (part == "..") {
            return false;
        }
    }
    return true;
}

std::string folderOf(const std::string& name) {
    const size_t slash = name.rfind('/');
    // The slash is kept so that the result can be put straight in front of a name:
    // "particle/x.plist" gives "particle/".
    return slash == std::string::npos ? "" : name.substr(0, slash + 1);
}

// Two key frame values differ (numbers compared as numbers).
bool sameValue(const json& a, const json& b) {
    // The result is true for equal values, and 1 equals 1.0 here. Anything else, such as strings
    // and arrays, is left to the JSON library's comparison.
    if (a.is_number() && b.is_number()) {
        return a.get<double>() == b.get<double>();
    }
    return a == b;
}

}  // namespace

PackChecker::PackChecker(std::filesystem::path root, const AssetTable& table)
    : root_(std::move(root)), table_(table) {}

// Tries the given folder first, then the search folders, and returns the first regular file. A
// picture "a.png" named by "particle/x.plist" is thus sought as "particle/a.png" before anywhere
// else. A refused name and a name not found both give an empty result.
std::optional<std::filesystem::path> PackChecker::resolve(const std::string& name,
                                                          const std::string& folder) {
    if (!isSafeName(name)) {
        return std::nullopt;
    }
    std::vector<std::string> folders;
    if (!folder.empty()) {
        folders.push_back(folder);
    }
    for (const std::string& search : searchFolders()) {
        folders.push_back(search);
    }
    for (const std::string& search : folders) {
        // Folder and name are joined as plain text, so every folder must be empty or end in a
        // slash.
        const std::filesystem::path candidate = root_ / (search + name);
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error)) {
            // Only the copy that wins is marked. A file of the same name in a later folder stays
            // unmarked and shows up as extra in a strict run.
            markNamed(candidate);
            return candidate;
        }
    }
    return std::nullopt;
}

void PackChecker::markNamed(const std::filesystem::path& path) {
    // checkExtras builds its keys in the same way, relative to the root with forward slashes; if
    // the two differed, used files would be listed as extra.
    named_.insert(path.lexically_relative(root_).generic_string());
}

std::optional<std::string> PackChecker::read(const std::filesystem::path& path) const {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream bytes;
    // An empty file yields an empty string here, not an empty optional, which is kept for files
    // that cannot be opened.
    bytes << in.rdbuf();
    return bytes.str();
}

void PackChecker::report(const std::string& file, const std::string& what) {
    problems_.push_back(Problem{file, what});
}

std::vector<PackChecker::Problem> PackChecker::check() {
    // Clearing all three records lets the same checker run again without carrying over old
    // results.
    problems_.clear();
    named_.clear();
    checked_.clear();
    // Studio files go first, so a missing picture named by a timeline is reported under the studio
    // file, and the table's own entry for it is then skipped as already handled.
    for (const StudioNeed& need : table_.studioFiles) {
        checkStudio(need);
    }
    for (const FileNeed& need : table_.pictures) {
        checkPicture(need.name, need.name, "");
    }
    for (const FileNeed& need : table_.particles) {
        checkParticle(need.name, need.name);
    }
    for (const FileNeed& need : table_.fonts) {
        checkFont(need.name, need.name);
    }
    for (const FileNeed& need : table_.languages) {
        checkLanguage(need.name);
    }
    for (const FileNeed& need : table_.sounds) {
        checkSound(need.name);
    }
    if (strict_) {
        checkExtras();
    }
    return problems_;
}

// A missing file, broken JSON or a missing root ends the check of this file, since nothing below
// could be looked up. A wrong format or version is reported and the check goes on.
void PackChecker::checkStudio(const StudioNeed& need) {
    const std::string& file = need.file;
    const auto path = resolve(file);
    if (!path) {
        report(file, "missing studio file");
        return;
    }
    const auto text = read(*path);
    // With exceptions turned off, the parser marks bad input as discarded. An unreadable file
    // becomes empty text and ends the same way.
    const json doc = json::parse(text.value_or(""), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        report(file, "not a JSON studio document");
        return;
    }
    if (doc.value("format", std::string()) != "donut-studio") {
        report(file, "\"format\" is not \"donut-studio\"");
    }
    // The key must be known to exist before it is read, because the index operator on a constant
    // JSON object requires it. A version written as "1" or 1.0 is not accepted.
    if (!doc.contains("version") || !doc["version"].is_number_integer() || doc["version"] != 1) {
        report(file, "\"version\" is not 1");
    }
    const auto rootIt = doc.find("root");
    if (rootIt == doc.end() || !rootIt->is_object()) {
        report(file, "no \"root\" node");
        return;
    }
    const json& root = *rootIt;

    for (const NodeNeed& node : need.nodes) {
        const NodePath::Lookup lookup = NodePath::find(root, node.path);
        if (lookup.node == nullptr) {
            std::vector<NodePath::Step> steps;
            // The lookup gives only the index of the failed step, so the path is parsed again to
            // get that step's name and tag.
            NodePath::parse(node.path, &steps);
            const std::string under =
                lookup.parentPath.empty() ? "the root" : quoted(lookup.parentPath);
            // Tags are filled in only when a tagged step failed, so the step's tag can be read
            // below. If "zhuangshi/jiang#3" is wanted and only tags 1 and 2 exist, the message
            // says that no "jiang" is tagged 3 under "zhuangshi" and lists 1, 2.
            if (!lookup.tagsOfName.empty() && lookup.failedStep < steps.size()) {
                const NodePath::Step& step = steps[lookup.failedStep];
                report(file, "mistagged node " + quoted(node.path) + ": no " + quoted(step.name) +
                                 " tagged " + std::to_string(*step.tag) + " under " + under +
                                 " (tags found: " + joinTags(lookup.tagsOfName) + ")");
            } else {
                report(file, "missing node " + quoted(node.path));
            }
            continue;
        }
        if (node.type != NodeType::Any && typeOf(*lookup.node) != nodeTypeName(node.type)) {
            report(file, "node " + quoted(node.path) + " is a " + quoted(typeOf(*lookup.node)) +
                             ", the game needs a " + quoted(nodeTypeName(node.type)));
        }
        // Zero means no demand. A node without a list of children counts as having none.
        if (node.minChildren > 0) {
            const auto children = lookup.node->find("children");
            const size_t count =
                (children != lookup.node->end() && children->is_array()) ? children->size() : 0;
            if (count < static_cast<size_t>(node.minChildren)) {
                report(file, "node " + quoted(node.path) + " has " + std::to_string(count) +
                                 " children, the game needs at least " +
                                 std::to_string(node.minChildren));
            }
        }
    }

    // This walks every node of the file, including those the table does not ask for, because their
    // files have to be in the pack too.
    checkNodeFiles(file, root, "");

    const auto timelineIt = doc.find("timeline");
    // Stays null when the timeline or its track list is absent or of the wrong kind; the steps
    // below treat that like a file without tracks.
    const json* tracks = nullptr;
    if (timelineIt != doc.end() && timelineIt->is_object()) {
        const auto tracksIt = timelineIt->find("tracks");
        if (tracksIt != timelineIt->end() && tracksIt->is_array()) {
            tracks = &*tracksIt;
        }
    }
    if (need.timeline && (tracks == nullptr || tracks->empty())) {
        report(file, "no timeline tracks (the game plays its timeline)");
    }
    if (tracks != nullptr) {
        for (const json& track : *tracks) {
            if (!track.is_object()) {
                continue;
            }
            const std::string path = track.value("path", std::string());
            if (NodePath::find(root, path).node == nullptr) {
                report(file, "timeline track " + quoted(path) + " matches no node");
            }
            const auto frames = track.find("frames");
            // The frames of a picture track hold picture names. Checking them also marks these
            // files as named, so a strict run does not list them as extra.
            if (track.value("property", std::string()) == "picture" && frames != track.end() &&
                frames->is_array()) {
                for (const json& frame : *frames) {
                    if (frame.is_object() && frame.contains("value") &&
                        frame["value"].is_string()) {
                        checkPicture(file, frame["value"].get<std::string>(), "");
                    }
                }
            }
        }
    }
    // More than one track may fit the same path and property; one that changes is enough. The path
    // is compared as text, so it must be spelled exactly as in the table.
    for (const TrackNeed& want : need.tracks) {
        bool animated = false;
        // Without tracks the loop runs over an empty array, and the wanted track is reported as
        // not animated.
        for (const json& track : tracks != nullptr ? *tracks : json::array()) {
            if (!track.is_object() || track.value("path", std::string()) != want.path ||
                track.value("property", std::string()) != want.property) {
                continue;
            }
            const auto frames = track.find("frames");
            if (frames == track.end() || !frames->is_array() || frames->empty()) {
                continue;
            }
            const json& first = (*frames)[0].value("value", json());
            for (const json& frame : *frames) {
                // Each frame is compared with the first, so 0, 10, 0 counts as animated although
                // it ends where it began. A single frame never does.
                if (frame.is_object() && !sameValue(frame.value("value", json()), first)) {
                    animated = true;
                }
            }
        }
        if (!animated) {
            report(file,
                   "timeline does not animate the " + want.property + " of " + quoted(want.path));
        }
    }
}

// Visits the node and then its children, depth first. The path serves only the messages and leaves
// out tags, so siblings of the same name look alike there.
void PackChecker::checkNodeFiles(const std::string& file, const json& node,
                                 const std::string& path) {
    if (!node.is_object()) {
        return;
    }
    const std::string type = typeOf(node);
    // An absent entry and one that is not a string both come back empty, and the branches below
    // then treat the node as naming no file.
    auto member = [&node](const char* key) {
        const auto it = node.find(key);
        return (it != node.end() && it->is_string()) ? it->get<std::string>() : std::string();
    };
    const std::string where = path.empty() ? "the root" : "node " + quoted(path);
    if (type == "sprite" || type == "loadingbar") {
        const std::string picture = member("picture");
        if (!picture.empty()) {
            // Looking the picture up here first lets the message name the node. Unlike
            // checkPicture, this reports a missing picture for each node that shows it.
            if (!resolve(picture)) {
                report(file, where + " shows picture " + quoted(picture) + ", not in the pack");
            } else {
                checkPicture(file, picture, "");
            }
        }
    } else if (type == "bmfont") {
        const std::string fnt = member("fnt");
        if (!fnt.empty()) {
            checkFont(file, fnt);
        }
    } else if (type == "particle") {
        const std::string plist = member("plist");
        if (!plist.empty()) {
            checkParticle(file, plist);
        }
    } else if (type == "label") {
        const std::string font = member("font");
        // For a label font only presence is tested; the lookup also marks the file as named.
        if (!font.empty() && !resolve(font)) {
            report(file, where + " uses font " + quoted(font) + ", not in the pack");
        }
    }
    const auto children = node.find("children");
    if (children == node.end() || !children->is_array()) {
        return;
    }
    for (const json& child : *children) {
        if (child.is_object()) {
            const std::string name = NodePath::nameOf(child);
            // The root adds no part of its own, so its children start the path without a slash.
            checkNodeFiles(file, child, path.empty() ? name : path + "/" + name);
        }
    }
}

void PackChecker::checkPicture(const std::string& owner, const std::string& name,
                               const std::string& folder) {
    // The folder is part of the key because the same name can lead to different files from
    // different folders. The first owner to name a picture gets the report, and later ones are
    // skipped.
    if (!checked_.insert("picture:" + folder + name).second) {
        return;
    }
    const auto path = resolve(name, folder);
    if (!path) {
        // Owner and name are equal when the entry comes straight from the table; repeating the
        // name would then say nothing new.
        report(owner, (owner == name ? std::string("missing picture")
                                     : "missing picture " + quoted(name)));
        return;
    }
    if (!isPng(read(*path).value_or(""))) {
        report(owner, "picture " + quoted(name) + " is not a PNG file");
    }
}

// A missing file is reported under the owner that named it, while faults in its content are
// reported under the particle file itself.
void PackChecker::checkParticle(const std::string& owner, const std::string& name) {
    if (!checked_.insert("particle:" + name).second) {
        return;
    }
    const auto path = resolve(name);
    if (!path) {
        report(owner, owner == name ? "missing particle file" : "missing particle " + quoted(name));
        return;
    }
    const std::string text = read(*path).value_or("");
    if (text.find("<plist") == std::string::npos || text.find("<dict>") == std::string::npos) {
        report(name, "not a property list");
        return;
    }
    std::string missing;
    for (const char* key : kParticleKeys) {
        // Including the tags makes the match exact: without them "speed" would also be found
        // inside "speedVariance".
        if (text.find(std::string("<key>") + key + "</key>") == std::string::npos) {
            missing += (missing.empty() ? "" : ", ") + std::string(key);
        }
    }
    if (!missing.empty()) {
        report(name, "particle keys missing: " + missing);
    }
    // The expression is compiled once and kept for later calls. It also matches an empty name,
    // which is filtered out below instead of being looked up.
    static const std::regex texture("<key>textureFileName</key>\\s*<string>([^<]*)</string>");
    std::smatch match;
    if (std::regex_search(text, match, texture)) {
        const std::string picture = match[1].str();
        if (!picture.empty()) {
            // The texture is sought next to the particle file first. A bare particle name has no
            // folder, so only the search folders apply then.
            checkPicture(name, picture, folderOf(name));
        }
    }
}

void PackChecker::checkFont(const std::string& owner, const std::string& name) {
    if (!checked_.insert("font:" + name).second) {
        return;
    }
    const auto path = resolve(name);
    if (!path) {
        report(owner, owner == name ? "missing font" : "missing font " + quoted(name));
        return;
    }
    const std::string text = read(*path).value_or("");
    // There is no return after this report, so the page pictures are still checked and marked as
    // named.
    if (!startsWith(text, "info ") || text.find("\nchar id=") == std::string::npos) {
        report(name, "not a BMFont text file with characters");
    }
    // The leading line break ties the match to the start of a line. A font may have several pages,
    // and each one's picture is checked.
    static const std::regex page("\npage id=\\d+ file=\"([^\"]+)\"");
    bool anyPage = false;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), page);
         it != std::sregex_iterator(); ++it) {
        anyPage = true;
        checkPicture(name, (*it)[1].str(), folderOf(name));
    }
    if (!anyPage) {
        report(name, "names no page picture");
    }
}

void PackChecker::checkLanguage(const std::string& name) {
    const auto path = resolve(name);
    if (!path) {
        report(name, "missing language file");
        return;
    }
    const std::string text = read(*path).value_or("");
    // All four marks must be present somewhere in the text; their order and nesting are not
    // examined.
    if (text.find("<plist") == std::string::npos || text.find("<array>") == std::string::npos ||
        text.find("<key>id</key>") == std::string::npos ||
        text.find("<key>info</key>") == std::string::npos) {
        report(name, "not a property-list array of \"id\"/\"info\" entries");
    }
}

void PackChecker::checkSound(const std::string& name) {
    const auto path = resolve(name);
    if (!path) {
        report(name, "missing sound");
        return;
    }
    const std::string bytes = read(*path).value_or("");
    const bool id3 = startsWith(bytes, "ID3");
    // An MPEG audio frame starts with eleven set bits: 0xFF, then a byte whose top three bits are
    // set, such as 0xFB, where 0xFB & 0xE0 is 0xE0. The casts are needed because char may be
    // signed, and 0xFF would then compare as -1. Files that begin with an ID3 tag are accepted
    // without looking for a frame.
    const bool frame = bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
                       (static_cast<unsigned char>(bytes[1]) & 0xE0) == 0xE0;
    if (!id3 && !frame) {
        report(name, "not an MP3 file");
    }
}

void PackChecker::checkExtras() {
    std::error_code error;
    std::vector<std::string> extras;
    // With the error code, a folder that cannot be read ends the walk instead of throwing; what
    // was collected up to then is still reported.
    for (auto it = std::filesystem::recursive_directory_iterator(root_, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file()) {
            continue;
        }
        const std::string relative = it->path().lexically_relative(root_).generic_string();
        if (named_.count(relative) == 0) {
            extras.push_back(relative);
        }
    }
    // The order of a folder walk is unspecified, so sorting keeps the report the same from run to
    // run.
    std::sort(extras.begin(), extras.end());
    for (const std::string& extra : extras) {
        report(extra, "extra file: neither the game nor any file of the pack names it");
    }
}

}  // namespace assets
