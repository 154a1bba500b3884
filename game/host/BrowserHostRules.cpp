/*
 * Answers that need no browser: language numbers, link checks and screenshot names.
 */
#include "game/host/BrowserHostRules.h"

#include <cctype>
#include <cstring>
#include <map>

#include "engine/net/WebAddress.h"

int BrowserHostRules::languageForTag(const std::string& tag) {
    static const std::map<std::string, int> kLanguages = {
        {"zh", 1}, {"en", 2}, {"ar", 3}, {"pt", 4},  {"es", 5},  {"vi", 6}, {"id", 7},
        {"in", 7}, {"ru", 8}, {"fr", 9}, {"ko", 10}, {"ja", 11}, {"th", 12}};
    // Keeps the part before the first separator: "pt_BR" gives "pt". Without one, the whole tag
    // stays.
    std::string code = tag.substr(0, tag.find_first_of("-_.@"));
    for (char& c : code)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // An empty or unlisted code falls back to 2.
    auto it = kLanguages.find(code);
    return it == kLanguages.end() ? 2 : it->second;
}

bool BrowserHostRules::isWebLink(const std::string& link) {
    return engine::isWebAddress(link);
}

std::string BrowserHostRules::pictureName(int number) {
    return "donut-" + std::to_string(number) + ".png";
}
