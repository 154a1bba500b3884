/*
 * Checks the scene and the settings file after a monkey event and answers with the first fault
 * found, as text for a message, or "" when there is none. The scene check counts nodes by name.
 * The settings check goes from the file to its parsed text to the store, one key at a time, and
 * the caller's `seen` flag carries over from one call to the next whether the file has existed.
 */
#include "app/donut/monkey/MonkeyChecks.h"

#include "app/donut/monkey/MonkeyScreen.h"
#include "engine/files/FileUtils.h"
#include "engine/json/JsonDocument.h"
#include "engine/settings/SettingsStore.h"

namespace donut {

namespace {

std::string atMostOne(const std::vector<BotNode>& all, const std::string& name,
                      const std::string& what) {
    const int n = MonkeyScreen::countNamed(all, name);
    if (n <= 1)
        return "";
    return std::to_string(n) + " " + what + " (\"" + name + "\") on the scene, at most 1 may be";
}

}  // namespace

std::string MonkeyChecks::sceneProblem(const std::vector<BotNode>& all) {
    std::string problem = atMostOne(all, "tuichu_view", "exit dialogs");
    if (problem.empty())
        problem = atMostOne(all, "drop_view", "dragged copies");
    return problem;
}

std::string MonkeyChecks::settingsProblem(const std::string& text,
                                          const engine::SettingsStore& store) {
    const engine::JsonDocument doc = engine::JsonDocument::parse(text);
    if (!doc.ok())
        return "the settings file is no JSON: " + doc.error();
    const engine::JsonValue root = doc.root();
    if (!root.isObject())
        return std::string("the settings file holds ") + root.typeName() + ", not an object";
    // Only keys the file has are compared; a setting held by the store alone is not reported.
    for (const std::string& key : root.keys()) {
        const engine::JsonValue v = root[key];
        if (v.isBool()) {
            const bool stored = v.asBool();
            // The fallback is the opposite of the file's value, so a key the store lacks shows up
            // as a mismatch instead of passing by chance.
            if (store.getBoolForKey(key, !stored) != stored)
                return "the settings file's \"" + key + "\" is " + (stored ? "true" : "false") +
                       ", the game holds another value";
        } else if (v.isInteger()) {
            const int stored = v.asInt();
            if (store.getIntegerForKey(key, stored + 1) != stored)
                return "the settings file's \"" + key + "\" is " + std::to_string(stored) +
                       ", the game holds " +
                       std::to_string(store.getIntegerForKey(key, stored + 1));
        } else {
            return "the settings file's \"" + key + "\" is " + v.typeName() +
                   ", neither true/false nor a whole number";
        }
    }
    return "";
}

std::string MonkeyChecks::settingsFileProblem(const std::string& path,
                                              const engine::SettingsStore& store, bool* seen) {
    std::string text, why;
    const auto status =
        engine::FileUtils::readFileQuietly(path, &text, engine::SettingsStore::kMaxFileBytes, &why);
    // A missing file passes only before the first successful read; after that it falls through to
    // the error below.
    if (status == engine::FileUtils::ReadStatus::NotFound && !*seen)
        return "";
    if (status != engine::FileUtils::ReadStatus::Read)
        return "the settings file \"" + path + "\" cannot be read (" + why + ")";
    *seen = true;
    // `seen` is set by now, so even a file with bad content counts as seen.
    return settingsProblem(text, store);
}

}  // namespace donut
