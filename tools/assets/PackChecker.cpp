/*
 * Lists the pack's files once into files_, then takes the needs of the asset table one by one and
 * turns each fault it meets into a Problem. A studio file leads on through its node tree and
 * timeline to pictures, fonts and particles, and these lead on to their page and texture pictures.
 * Each lookup goes through resolve(), which works from files_ and notes every hit in named_; so
 * the index must be built before the first lookup, and the search for extra files must come after
 * the last. checked_ keeps a picture, font or particle shared by many owners from being examined
 * and reported again.
 */
#include "tools/assets/PackChecker.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "engine/files/AssetLimits.h"
#include "tools/assets/NodePath.h"

namespace assets {

namespace {

using nlohmann::json;

// checkParticle() looks for each of these and lists the absent ones in this order. Only the
// presence of a key counts; its value is not examined here.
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

// Builds the quoted names in the problem messages; the text goes in unescaped.
std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// A member of an object as text; "" when the object has no such member or it is no string (a
// hostile pack must not make the check throw).
std::string textOf(const json& object, const char* key) {
    if (!object.is_object()) {
        return "";
    }
    const auto it = object.find(key);
    return (it != object.end() && it->is_string()) ? it->get<std::string>() : std::string();
}

// A member of an object, null when it has none (or is no object).
json memberOf(const json& object, const char* key) {
    // A missing member and one that is literally null give the same result, so a key frame without
    // "value" compares equal to one whose value is null.
    if (!object.is_object()) {
        return json();
    }
    const auto it = object.find(key);
    return it != object.end() ? *it : json();
}

// A type that is missing, empty or no string reads as "node", so a message about a wrong type has
// a name to show.
std::string typeOf(const json& node) {
    const std::string type = textOf(node, "type");
    return type.empty() ? "node" : type;
}

std::string joinTags(const std::vector<int>& tags) {
    std::string out;
    for (int tag : tags) {
        out += (out.empty() ? "" : ", ") + std::to_string(tag);
    }
    return out;
}

// compare() clips the range to the length of text, so a text shorter than the prefix is simply
// unequal and needs no length test.
bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The signature is eight bytes long, so the head of kHeadBytes that checkPicture() reads is enough
// for it.
bool isPng(const std::string& bytes) {
    return startsWith(bytes, "\x89PNG\r\n\x1a\n");
}

// A name that could reach outside the pack is never looked up.
bool isSafeName(const std::string& name) {
    // Refusing the empty name here also matters to normalName(), which calls front() on the joined
    // name. A NUL would end the path early when it is handed to open() as a C string.
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos) {
        return false;
    }
    // Compares whole segments, so "a..b" passes while "a/.." is refused: the first turn sees "a",
    // the second starts at 2 and sees "..". When a name ends in "/", start equals the size and the
    // last segment is empty, which compare() still accepts.
    for (size_t start = 0; start <= name.size();) {
        const size_t end = std::min(name.find('/', start), name.size());
        if (name.compare(start, end - start, "..") == 0) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

// The path of a name inside the pack as a walk of the pack spells it ("a/./b" and "a//b" are
// "a/b").
std::string normalName(const std::string& name) {
    // Most names need no rewriting and skip the path object. The test is deliberately wide: a name
    // such as ".x/y" also takes the slow way and comes back unchanged. The result must match the
    // spelling in files_ exactly, or resolve() misses a file that is there.
    if (name.front() != '.' && name.find("/.") == std::string::npos &&
        name.find("//") == std::string::npos) {
        return name;
    }
    return std::filesystem::path(name).lexically_normal().generic_string();
}

// The text of a property-list <string> that follows `key` in `text`, "" when there is none.
std::string plistString(const std::string& text, const std::string& key) {
    size_t at = text.find("<key>" + key + "</key>");
    if (at == std::string::npos) {
        return "";
    }
    // 11 is the length of "<key>" plus "</key>", so the search goes on right behind the closing
    // tag. Only white space may stand between the key and its <string>; a value of another type
    // gives "".
    at = text.find_first_not_of(" \t\r\n", at + key.size() + 11);
    if (at == std::string::npos || text.compare(at, 8, "<string>") != 0) {
        return "";
    }
    at += 8;
    // The value runs to the next "<", which must open "</string>". An empty string element
    // therefore gives the same "" as a missing key.
    const size_t end = text.find('<', at);
    if (end == std::string::npos || text.compare(end, 9, "</string>") != 0) {
        return "";
    }
    return text.substr(at, end - at);
}

// The page files of a BMFont text: the file="..." of every line "page id=N file=...".
std::vector<std::string> fontPages(const std::string& text) {
    std::vector<std::string> pages;
    // The leading newline ties the match to the start of a line, so the same words inside another
    // line are not taken for a page.
    const std::string mark = "\npage id=";
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1)) {
        const size_t digits = at + mark.size();
        const size_t end = text.find_first_not_of("0123456789", digits);
        // Needs at least one digit and then exactly ` file="`, which is 7 characters. For `page
        // id=0 file="a.png"` end is the blank after 0, end + 7 is the "a", and the text up to the
        // next quote is a.png. An empty file name is dropped, so it counts as no page in
        // checkFont().
        if (end == std::string::npos || end == digits || text.compare(end, 7, " file=\"") != 0) {
            continue;
        }
        const size_t close = text.find('"', end + 7);
        if (close != std::string::npos && close > end + 7) {
            pages.push_back(text.substr(end + 7, close - end - 7));
        }
    }
    return pages;
}

// Keeps the slash, because resolve() joins folder and name with nothing between them:
// "fx/star.plist" gives "fx/". A name without a slash gives "", which resolve() takes as no extra
// folder.
std::string folderOf(const std::string& name) {
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? "" : name.substr(0, slash + 1);
}

// Two key frame values differ (numbers compared as numbers).
bool sameValue(const json& a, const json& b) {
    // Both sides go through double, so 1 and 1.0 are the same value. Everything else is compared
    // as whole JSON values, arrays and objects included.
    if (a.is_number() && b.is_number()) {
        return a.get<double>() == b.get<double>();
    }
    return a == b;
}

}  // namespace

// The table is held by reference, so it must outlive the checker.
PackChecker::PackChecker(std::filesystem::path root, const AssetTable& table)
    : root_(std::move(root)), table_(table) {}

std::optional<std::filesystem::path> PackChecker::resolve(const std::string& name,
                                                          const std::string& folder) {
    if (!isSafeName(name)) {
        return std::nullopt;
    }
    // The order of this list decides which file wins: the caller's own folder first, then the
    // search folders as given. The first hit ends the search, and a file of the same name in a
    // later folder is not marked as named by this lookup.
    std::vector<std::string> folders;
    if (!folder.empty()) {
        folders.push_back(folder);
    }
    for (const std::string& search : searchFolders()) {
        folders.push_back(search);
    }
    for (const std::string& search : folders) {
        const std::string relative = normalName(search + name);
        if (files_.count(relative) != 0) {
            // Marking the hit feeds both filesChecked() and checkExtras(), so even a bare test for
            // existence through resolve() counts as naming the file.
            named_.insert(relative);
            return root_ / relative;
        }
    }
    return std::nullopt;
}

void PackChecker::indexPack() {
    files_.clear();
    namespace fs = std::filesystem;
    // The walk spells each path as the root followed by the path inside the pack.
    const size_t prefix = (root_ / "").native().size();
    // With an error code the walk does not throw on a folder it cannot read; it stops and keeps
    // what it has listed. A root that cannot be opened leaves files_ empty, so every later lookup
    // misses.
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(
             root_, fs::directory_options::follow_directory_symlink, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        // Linked folders are followed as a lookup by name would, but not round a loop for ever.
        if (it.depth() >= kMaxFolderDepth) {
            // Entries at this depth are still listed, only not entered. The setting lasts for one
            // increment, so it is made again for each such entry.
            it.disable_recursion_pending();
        }
        // Kept apart from the error of the walk: a dangling link fails this one test and is passed
        // over, where the shared code would end the loop.
        std::error_code kind;
        if (it->is_regular_file(kind)) {
            files_.insert(it->path().native().substr(prefix));
        }
    }
}

std::optional<std::string> PackChecker::read(const std::filesystem::path& path,
                                             size_t limit) const {
    // Plain descriptors: the check opens every file of the pack and reads only the head of
    // most of them. O_NONBLOCK: a named pipe put in a file's place cannot stall the check.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // Empty means only that the file could not be opened; a file that opens but yields nothing
    // gives an empty string. The callers turn both into "" and let their content test fail.
    if (fd < 0) {
        return std::nullopt;
    }
    std::string bytes;
    char buffer[1 << 16];
    // One read() may return less than asked for, hence the loop. Each request is cut to what is
    // left of the limit, so a limit of 16 never yields more than 16 bytes.
    while (bytes.size() < limit) {
        const ssize_t got = ::read(fd, buffer, std::min(sizeof buffer, limit - bytes.size()));
        // Zero is the end of the file and a negative value an error; either way the bytes gathered
        // so far are returned.
        if (got <= 0) {
            break;
        }
        bytes.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return bytes;
}

std::optional<std::string> PackChecker::read(const std::filesystem::path& path) const {
    return read(path, std::numeric_limits<size_t>::max());
}

bool PackChecker::tooLarge(const std::string& file, const std::filesystem::path& path,
                           size_t limit) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // A file of exactly the limit is accepted. When the size cannot be found the file passes here,
    // and the content check that follows has to judge it.
    if (error || size <= limit) {
        return false;
    }
    report(file, "larger than the game reads (" + std::to_string(limit) + " bytes)");
    return true;
}

void PackChecker::report(const std::string& file, const std::string& what) {
    problems_.push_back(Problem{file, what});
}

std::vector<PackChecker::Problem> PackChecker::check() {
    // Cleared so that check() can be called again: names left in checked_ would make the second
    // run skip those files and lose their problems.
    problems_.clear();
    named_.clear();
    checked_.clear();
    indexPack();
    // Studio files go first, and that decides whom a fault is laid to. A missing font first met in
    // a studio file is reported against that studio file, and its own entry in the fonts list then
    // adds nothing, as checked_ already holds it.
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
        // Must stay last: any file that a later check would name would be listed as extra.
        checkExtras();
    }
    return problems_;
}

void PackChecker::checkStudio(const StudioNeed& need) {
    const std::string& file = need.file;
    const auto path = resolve(file);
    if (!path) {
        report(file, "missing studio file");
        return;
    }
    if (tooLarge(file, *path, engine::AssetLimits::kStudioBytes)) {
        return;
    }
    const auto text = read(*path);
    // The false turns parse errors into a discarded value instead of an exception. An unreadable
    // file becomes "", which is no valid JSON and ends in the same report.
    const json doc = json::parse(text.value_or(""), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        report(file, "not a JSON studio document");
        return;
    }
    // A wrong format or version is reported but does not stop the check, so the faults of the
    // nodes still show in the same run.
    if (textOf(doc, "format") != "donut-studio") {
        report(file, "\"format\" is not \"donut-studio\"");
    }
    // contains() has to come first, since operator[] on a const object must not be used with an
    // absent key. A version written as 1.0 is refused because it is not an integer.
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
            // The lookup gives only the index of the failed step, so the path is parsed again to
            // get its name and tag. A path that does not parse leaves steps empty, and the size
            // test below sends it to the plain "missing node" message.
            std::vector<NodePath::Step> steps;
            NodePath::parse(node.path, &steps);
            const std::string under =
                lookup.parentPath.empty() ? "the root" : quoted(lookup.parentPath);
            // Tags are listed only for a tagged step, which is why *step.tag may be read. If
            // "menu#3" is wanted and the root has menus tagged 1 and 2, the message says that no
            // "menu" is tagged 3 under the root and that the tags found are 1, 2.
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
        // Zero asks for nothing. As the number is positive here, the cast to size_t below cannot
        // wrap; a node without a children array counts as having 0.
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

    // Covers the whole tree, not just the nodes the table asks for, so a broken reference in any
    // node down to the depth limit is found.
    checkNodeFiles(file, root, "", 0);

    const auto timelineIt = doc.find("timeline");
    // Stays null when the timeline or its tracks are absent or of the wrong type. Otherwise it
    // points into doc, which lives to the end of this method.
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
            const std::string path = textOf(track, "path");
            if (NodePath::find(root, path).node == nullptr) {
                report(file, "timeline track " + quoted(path) + " matches no node");
            }
            const auto frames = track.find("frames");
            // Pictures swapped in by key frames appear in no node, so checkNodeFiles() cannot see
            // them. One repeated over many frames is examined once, thanks to checked_.
            if (textOf(track, "property") == "picture" && frames != track.end() &&
                frames->is_array()) {
                for (const json& frame : *frames) {
                    const std::string picture = textOf(frame, "value");
                    if (!picture.empty()) {
                        checkPicture(file, picture, "");
                    }
                }
            }
        }
    }
    // Several tracks may share a path and property; one of them with a changing value is enough.
    // Without tracks the loop runs over an empty array and the need is reported as not animated.
    for (const TrackNeed& want : need.tracks) {
        bool animated = false;
        for (const json& track : tracks != nullptr ? *tracks : json::array()) {
            if (!track.is_object() || textOf(track, "path") != want.path ||
                textOf(track, "property") != want.property) {
                continue;
            }
            const auto frames = track.find("frames");
            // An empty frame list must be passed over before the first element is taken below.
            if (frames == track.end() || !frames->is_array() || frames->empty()) {
                continue;
            }
            // Every frame is compared with the first, not with its neighbour: 0, 0, 5 is animated,
            // while 5, 5, 5 or a single frame is not.
            const json first = memberOf((*frames)[0], "value");
            for (const json& frame : *frames) {
                if (frame.is_object() && !sameValue(memberOf(frame, "value"), first)) {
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

// Visits a node before its children and carries the path along for the messages: "" for the root,
// then "a", then "a/b". Tags are left out, so siblings of the same name read alike. The root has
// depth 0, so nodes at depth 128 are still checked and deeper ones are not.
void PackChecker::checkNodeFiles(const std::string& file, const json& node, const std::string& path,
                                 int depth) {
    // The game builds no deeper trees than the studio loader does.
    if (!node.is_object() || depth > kMaxDepth) {
        return;
    }
    const std::string type = typeOf(node);
    auto member = [&node](const char* key) {
        const auto it = node.find(key);
        return (it != node.end() && it->is_string()) ? it->get<std::string>() : std::string();
    };
    const std::string where = path.empty() ? "the root" : "node " + quoted(path);
    if (type == "sprite" || type == "loadingbar") {
        const std::string picture = member("picture");
        if (!picture.empty()) {
            // Resolved here first so that each node showing a missing picture gets its own message
            // with its place in the tree; checkPicture() would report the name just once and
            // without the node.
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
        // A label's font only has to exist; its contents are not examined, unlike those of a
        // bmfont node.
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
            checkNodeFiles(file, child, path.empty() ? name : path + "/" + name, depth + 1);
        }
    }
}

void PackChecker::checkPicture(const std::string& owner, const std::string& name,
                               const std::string& folder) {
    // The folder is part of the key because it is searched first, so the same name asked for from
    // two folders can mean two different files.
    if (!checked_.insert("picture:" + folder + name).second) {
        return;
    }
    const auto path = resolve(name, folder);
    if (!path) {
        // Owner and name are equal when the table itself asks for the picture; naming it a second
        // time in the message would add nothing.
        report(owner, (owner == name ? std::string("missing picture")
                                     : "missing picture " + quoted(name)));
        return;
    }
    if (!isPng(read(*path, kHeadBytes).value_or(""))) {
        report(owner, "picture " + quoted(name) + " is not a PNG file");
    }
}

void PackChecker::checkParticle(const std::string& owner, const std::string& name) {
    if (!checked_.insert("particle:" + name).second) {
        return;
    }
    const auto path = resolve(name);
    if (!path) {
        report(owner, owner == name ? "missing particle file" : "missing particle " + quoted(name));
        return;
    }
    // From here on faults are reported against the particle file itself rather than its owner,
    // since they lie in its contents and hold for everyone who uses it.
    if (tooLarge(name, *path, engine::AssetLimits::kParticleBytes)) {
        return;
    }
    const std::string text = read(*path).value_or("");
    if (text.find("<plist") == std::string::npos || text.find("<dict>") == std::string::npos) {
        report(name, "not a property list");
        return;
    }
    std::string missing;
    for (const char* key : kParticleKeys) {
        // Matches the complete element, so "speedVariance" in the file does not pass for "speed".
        // All absent keys are gathered into one problem instead of one each.
        if (text.find(std::string("<key>") + key + "</key>") == std::string::npos) {
            missing += (missing.empty() ? "" : ", ") + std::string(key);
        }
    }
    if (!missing.empty()) {
        report(name, "particle keys missing: " + missing);
    }
    // The texture is looked for beside the particle file first: "fx/star.plist" naming "star.png"
    // tries "fx/star.png" before the search folders. An absent key has already been reported with
    // the missing keys.
    const std::string picture = plistString(text, "textureFileName");
    if (!picture.empty()) {
        checkPicture(name, picture, folderOf(name));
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
    if (tooLarge(name, *path, engine::AssetLimits::kBitmapFontBytes)) {
        return;
    }
    const std::string text = read(*path).value_or("");
    // The newline ties "char id=" to the start of a line, so at least one character line after the
    // first line is needed. There is no return here: the pages are still checked, and a file that
    // is no font at all may also get the message about pages.
    if (!startsWith(text, "info ") || text.find("\nchar id=") == std::string::npos) {
        report(name, "not a BMFont text file with characters");
    }
    const std::vector<std::string> pages = fontPages(text);
    const bool anyPage = !pages.empty();
    for (const std::string& page : pages) {
        checkPicture(name, page, folderOf(name));
    }
    if (!anyPage) {
        report(name, "names no page picture");
    }
}

// Needs no entry in checked_, as only the table's language list leads here. The test looks for
// markers in the text and does not parse the list, so single entries are not verified.
void PackChecker::checkLanguage(const std::string& name) {
    const auto path = resolve(name);
    if (!path) {
        report(name, "missing language file");
        return;
    }
    if (tooLarge(name, *path, engine::AssetLimits::kPropertyListBytes)) {
        return;
    }
    const std::string text = read(*path).value_or("");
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
    const std::string bytes = read(*path, kHeadBytes).value_or("");
    // Either an ID3 tag or a bare audio frame may open the file. A frame starts with eleven set
    // bits: 0xFF, then a byte whose top three bits are set, so 0xFB passes (0xFB & 0xE0 is 0xE0)
    // and 0x1B fails. The casts matter where char is signed, as 0xFF would otherwise read as -1
    // and never match.
    const bool id3 = startsWith(bytes, "ID3");
    const bool frame = bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
                       (static_cast<unsigned char>(bytes[1]) & 0xE0) == 0xE0;
    if (!id3 && !frame) {
        report(name, "not an MP3 file");
    }
}

void PackChecker::checkExtras() {
    std::vector<std::string> extras;
    for (const std::string& file : files_) {
        if (named_.count(file) == 0) {
            extras.push_back(file);
        }
    }
    // files_ has no fixed order; sorting makes two runs over the same pack report alike.
    std::sort(extras.begin(), extras.end());
    for (const std::string& extra : extras) {
        report(extra, "extra file: neither the game nor any file of the pack names it");
    }
}

}  // namespace assets
