/*
 * Holds a fixed table of fictional apps and turns parts of it into lists, JSON answers and store
 * links. The table is built once and shared; a list type picks a contiguous slice, which is copied
 * to the caller or rendered as one JSON item per app. Ids run from 1 without gaps in table order,
 * and the slice bounds rely on that. Names can be lengthened on the way into the JSON without
 * changing the table.
 */
#include "tools/service/AppCatalog.h"

#include <nlohmann/json.hpp>

#include <iterator>

namespace service {

const std::vector<AppCatalog::App>& AppCatalog::allApps() {
    // Built on the first call and constant afterwards. A function-local static is initialised once
    // even when several threads arrive together, so callers may keep the reference.
    static const std::vector<App> apps = [] {
        const char* names[][2] = {
            {"Sprinkle Stack", "sprinklestack"},
            {"Glaze Garden", "glazegarden"},
            {"Cruller Quest", "crullerquest"},
            {"Boba Bakery", "bobabakery"},
            {"Cupcake Carousel", "cupcakecarousel"},
            {"Maple Mornings", "maplemornings"},
            {"Churro Chase", "churrochase"},
            {"Pretzel Parade", "pretzelparade"},
            {"Jelly Roll Jam", "jellyrolljam"},
            {"Cocoa Comet", "cocoacomet"},
            {"Waffle Workshop", "waffleworkshop"},
            {"Macaron Market", "macaronmarket"},
            {"Crepe Corner", "crepecorner"},
            {"Bagel Bounce", "bagelbounce"},
            {"Taffy Town", "taffytown"},
            {"Sundae Studio", "sundaestudio"},
            {"Lollipop Lane", "lollipoplane"},
            {"Pie Pilot", "piepilot"},
            {"Fudge Factory", "fudgefactory"},
            {"Cookie Castle", "cookiecastle"},
            {"Muffin Meadow", "muffinmeadow"},
            {"Honey Hive Cafe", "honeyhivecafe"},
            {"Candy Kitchen", "candykitchen"},
        };
        std::vector<App> out;
        int id = 1;
        for (const auto& n : names) {
            App app;
            app.id = id;
            app.name = n[0];
            app.packageId = std::string("com.quorvel.") + n[1];
            // Every third app is recommended: ids 3, 6 and so on up to 21 among the 23 names
            // above.
            app.recommended = id % 3 == 0;
            out.push_back(app);
            ++id;
        }
        // The game itself: the game recognises it by its package id.
        out.push_back({id, "Glimbake Donuts", "com.quorvel.Glimbake.durudo", true});
        return out;
    }();
    return apps;
}

bool AppCatalog::list(int type, std::vector<App>* out) {
    const std::vector<App>& all = allApps();
    // Cleared before the type is checked, so an unknown type leaves the caller with an empty list,
    // not with old entries.
    out->clear();
    size_t first = 0, count = 0;
    switch (type) {
        case 1:
            first = 0, count = 6;  // ids 1-6
            break;
        case 2:
            first = 6, count = 12;  // ids 7-18
            break;
        case 5:
            first = 4, count = 20;  // ids 5-24, the game last
            break;
        default:
            return false;
    }
    // The slice must lie inside the table: type 5 ends at 4 + 20 = 24, exactly its size, so
    // removing an app means adjusting the cases above.
    out->assign(all.begin() + static_cast<long>(first),
                all.begin() + static_cast<long>(first + count));
    return true;
}

std::string AppCatalog::storeLink(const App& app) {
    return "https://play.example.com/store/apps/details?id=" + app.packageId;
}

namespace {

// Code points of UTF-8 text (continuation bytes are not counted).
int characters(const std::string& text) {
    int n = 0;
    for (const char c : text)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

}  // namespace

std::string AppCatalog::longName(const std::string& name, int length) {
    static const char* const kWords[] = {"Deluxe", "Cr\xC3\xA8me",
                                         // Two literals: "\xA9e" would be one escape.
                                         ("Br\xC3\xBBl\xC3\xA9"
                                          "e"),
                                         "Edition", "with", "Extra", "Sprinkles", "and", "Glaze"};
    std::string out = name;
    int count = characters(out);
    // "Pie Pilot" has 9 characters, so a length of 12 adds a space, "D" and "e". The words start
    // over when they run out, and each pass adds at least the space, so the loop ends.
    for (size_t w = 0; count < length; ++w) {
        const std::string word = std::string(" ") + kWords[w % std::size(kWords)];
        // Whole characters of the word, as many as are still wanted.
        for (size_t i = 0; i < word.size() && count < length;) {
            size_t next = i + 1;
            // Continuation bytes go along with their lead byte: the two bytes of "è" are appended
            // together and count once. That keeps the name valid UTF-8, without which dump() would
            // throw.
            while (next < word.size() && (static_cast<unsigned char>(word[next]) & 0xC0) == 0x80)
                ++next;
            out.append(word, i, next - i);
            ++count;
            i = next;
        }
    }
    return out;
}

std::string AppCatalog::listJson(int type, const std::string& baseUrl, int nameLength) {
    std::vector<App> apps;
    nlohmann::json answer;
    if (!list(type, &apps)) {
        answer = {{"code", 404}, {"msg", "unknown list type"}, {"data", nlohmann::json::object()}};
        return answer.dump();
    }
    nlohmann::json items = nlohmann::json::array();
    for (const App& app : apps) {
        const std::string picture = baseUrl + "/port/images/app_" + std::to_string(app.id);
        items.push_back({
            {"app_id", app.id},
            {"app_name", nameLength > 0 ? longName(app.name, nameLength) : app.name},
            {"app_link", storeLink(app)},
            {"app_image", picture + ".png"},
            {"ac_image1", picture + "_ac1.png"},
            {"ac_image2", picture + "_ac2.png"},
            {"is_recommend", app.recommended ? 1 : 0},
        });
    }
    // The double braces make "data" an object with the key "apps"; a single pair would be read as
    // a two-element array.
    answer = {{"code", 0}, {"msg", "success"}, {"data", {{"apps", items}}}};
    return answer.dump(2);
}

}  // namespace service
