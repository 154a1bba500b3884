#pragma once

#include <string>
#include <vector>

namespace service {

// The maker's other apps (all fictional: a donut game studio called Quorvel) and the three
// lists the game asks for: type 1 (exit dialog, 6 apps), type 2 (new apps, 12) and type 5
// (hot apps, 20, the game itself among them).
class AppCatalog {
  public:
    struct App {
        int id = 0;
        std::string name;
        std::string packageId;
        bool recommended = false;
    };

    AppCatalog() = delete;

    // Every app of the studio, ids 1 and up.
    static const std::vector<App>& allApps();
    // The apps of list `type`; false for a type the service does not know.
    static bool list(int type, std::vector<App>* out);
    // The list as the JSON answer: {"code":0,"msg":"success","data":{"apps":[...]}}, with
    // picture addresses under `baseUrl` ("http://127.0.0.1:PORT"). With `nameLength` > 0 every
    // app_name is `longName(name, nameLength)`.
    static std::string listJson(int type, const std::string& baseUrl, int nameLength = 0);
    // `name` continued with words until it is `length` characters (UTF-8 code points) long,
    // for labels that must cope with long names; a name already that long stays as it is. The
    // words include accented letters, so a cut by bytes can fall inside a character.
    static std::string longName(const std::string& name, int length);
    // The store link of an app; the package id follows its "=".
    static std::string storeLink(const App& app);
};

}  // namespace service
